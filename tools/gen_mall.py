#!/usr/bin/env python3
"""Writes content/scenes/Mall.json: a bright shopping hall reached from the south end of the
city's south street. Edit this and run it again:  python3 tools/gen_mall.py

The hall runs north from the entrance (z = -20) to the gacha stage (z = 12). Blocks other
tools or people add at the end of "objects" (between "// ---- <name> ----" and
"// ---- end of <name> ----") are kept as they are; the north-east corner (x 5.5..13,
z 6..19) is left free for them.
"""
import json
import os
import re

SCENE = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "Mall.json")
GACHA = "gacha (tools/gen_mall.py)"
X, Z0, Z1, WALL_H = 14, -20, 20, 6.5
STAGE_H = 0.2
WALL = "#f4e6d8"


def renderer(mesh, colour, material="part", shadows=True):
    f = {"mesh": "mesh:" + mesh, "material": "material:" + material, "color": colour}
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def part(name, pos, scale, colour, mesh="Cube", material="part", rot=None, shadows=True):
    t = {"position": pos, "scale": scale}
    if rot:
        t["rotation"] = rot
    return {"name": name, "transform": t, "components": [renderer(mesh, colour, material, shadows)]}


def solid(name, pos, size, children, rot_y=0, tag=None):
    o = {"name": name, "transform": {"position": pos, "rotation": [0, rot_y, 0]},
         "components": [{"type": "BoxCollider", "fields": {"center": [0, size[1] / 2, 0], "size": size}}],
         "children": children}
    if tag:
        o["tag"] = tag
    return o


def light(name, pos, colour, intensity, rng):
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "Light", "fields": {"type": "Point", "color": colour, "intensity": intensity, "range": rng}}]}


# ---- the hall -----------------------------------------------------------------------------------

def hall():
    objs = [
        {"name": "Sun", "transform": {"rotation": [62, -25, 0]}, "components": [{"type": "Light", "fields": {
            "type": "Directional", "color": "#fff4e0", "intensity": 0.85, "shadows": "Soft", "shadowStrength": 0.55,
            "bounceIntensity": 1}}]},
        {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [2 * X, 1, Z1 - Z0]}}],
         "children": [part("Tiles", [0, 0, 0], [2 * X / 10, 1, (Z1 - Z0) / 10], "#ffffff", "Plane", "mall_tile", shadows=False)]},
    ]
    # Walls: west, east and north whole; south with the entrance in the middle.
    def wall(name, pos, size):
        return {"name": name, "tag": "Wall", "transform": {"position": pos},
                "components": [{"type": "BoxCollider", "fields": {"size": size}}],
                "children": [part("Mesh", [0, 0, 0], size, WALL)]}
    objs += [wall("Wall West", [-X - 0.5, WALL_H / 2, 0], [1, WALL_H, Z1 - Z0 + 2]),
             wall("Wall East", [X + 0.5, WALL_H / 2, 0], [1, WALL_H, Z1 - Z0 + 2]),
             wall("Wall North", [0, WALL_H / 2, Z1 + 0.5], [2 * X + 2, WALL_H, 1]),
             wall("Wall South W", [-(X + 3) / 2 - 0.5, WALL_H / 2, Z0 - 0.5], [X - 2, WALL_H, 1]),
             wall("Wall South E", [(X + 3) / 2 + 0.5, WALL_H / 2, Z0 - 0.5], [X - 2, WALL_H, 1]),
             part("Entrance Lintel", [0, WALL_H - 1, Z0 - 0.5], [6, 2, 1], WALL)]
    # A skirting and a gallery rail: the hall's trim.
    for side in (-1, 1):
        objs.append(part("Skirting %s" % ("W" if side < 0 else "E"), [side * (X - 0.02), 0.15, 0], [0.06, 0.3, Z1 - Z0], "#c9a27a"))
        objs.append(part("Gallery %s" % ("W" if side < 0 else "E"), [side * (X - 0.6), 4.2, 0], [1.2, 0.25, Z1 - Z0], "#e8d2bc"))
        objs.append(part("Gallery Rail %s" % ("W" if side < 0 else "E"), [side * (X - 1.2), 4.75, 0], [0.08, 0.8, Z1 - Z0], "#d9b45a"))
    # Shopfronts along both walls: a glowing sign, an awning, a window and a door.
    shops = [("Sweets", -1, -10, "#ff8fb1"), ("Books", -1, 0, "#7fb7ff"), ("Toys", -1, 10, "#ffd25a"),
             ("Flowers", 1, -10, "#8fe39a"), ("Music", 1, 0, "#c59bff")]
    for name, side, z, colour in shops:
        x = side * (X - 0.1)
        kids = [part("Sign", [0, 3.3, 0], [0.12, 0.7, 3.2], colour, material="unlit", shadows=False),
                part("Awning", [-side * 0.6, 2.6, 0], [1.2, 0.12, 4.2], colour, rot=[0, 0, side * 12]),
                part("Window", [-side * 0.03, 1.3, -0.9], [0.06, 1.8, 2.2], "#ffffff", material="glass", shadows=False),
                part("Window Frame", [-side * 0.01, 1.3, -0.9], [0.04, 2.0, 2.4], "#b08a62"),
                part("Door", [-side * 0.03, 1.1, 1.3], [0.06, 2.2, 1.1], "#8a5a3a"),
                part("Display", [-side * 0.5, 0.45, -0.9], [0.7, 0.9, 1.8], colour)]
        objs.append({"name": "Shop " + name, "transform": {"position": [x, 0, z]}, "children": kids})
    # Planters with round bushes and benches down the middle walk.
    for i, (x, z) in enumerate(((-5, -8), (5, -8), (-5, 2), (5, 2))):
        objs.append(solid("Planter %d" % (i + 1), [x, 0, z], [1.6, 0.7, 1.6], [
            part("Box", [0, 0.35, 0], [1.6, 0.7, 1.6], "#c9a27a"),
            part("Soil", [0, 0.71, 0], [1.4, 0.02, 1.4], "#5a3d2a", shadows=False),
            part("Bush", [0, 1.3, 0], [1.5, 1.3, 1.5], "#4fae5a", "Sphere"),
            part("Blossom A", [0.45, 1.75, 0.3], [0.3, 0.3, 0.3], "#ff9fc4", "Sphere"),
            part("Blossom B", [-0.4, 1.6, -0.35], [0.28, 0.28, 0.28], "#fff08a", "Sphere")]))
    for i, (x, z, rot) in enumerate(((-5, -4.5, 90), (5, -4.5, -90), (-5, 5.5, 90), (5, 5.5, -90))):
        objs.append(solid("Bench %d" % (i + 1), [x, 0, z], [0.6, 0.5, 2.0], [
            part("Seat", [0, 0.45, 0], [0.6, 0.1, 2.0], "#b07a4a"),
            part("Leg A", [0, 0.2, -0.8], [0.5, 0.4, 0.1], "#6a6a72"),
            part("Leg B", [0, 0.2, 0.8], [0.5, 0.4, 0.1], "#6a6a72")], rot))
    # A fountain in the atrium.
    objs.append({"name": "Fountain", "transform": {"position": [0, 0, -2]},
                 "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 0.5, 0], "radius": 1.6, "height": 1}}],
                 "children": [part("Basin", [0, 0.3, 0], [3.2, 0.3, 3.2], "#e8e2d6", "Cylinder"),
                              part("Water", [0, 0.58, 0], [2.9, 0.02, 2.9], "#ffffff", "Cylinder", "water", shadows=False),
                              part("Column", [0, 1.1, 0], [0.35, 0.6, 0.35], "#e8e2d6", "Cylinder"),
                              part("Bowl", [0, 1.75, 0], [1.2, 0.12, 1.2], "#e8e2d6", "Cylinder"),
                              part("Spout", [0, 2.1, 0], [0.25, 0.35, 0.25], "#bfe8ff", "Sphere", "water")]})
    # Hanging lamps and pennants.
    for i, z in enumerate((-14, -6, 2, 10)):
        for side in (-1, 1):
            objs.append(part("Lamp %d%s" % (i + 1, "W" if side < 0 else "E"), [side * 4, 5.2, z], [0.6, 0.35, 0.6],
                             "#ffffff", "Sphere", "lamp", shadows=False))
        objs.append(light("Hall Light %d" % (i + 1), [0, 4.5, z], "#fff0d8", 0.9, 12))
        # The lamps hang from a wire across the hall, not from the open sky.
        wire = [part("Wire", [0, 0, 0], [2 * X - 2, 0.03, 0.03], "#5a5048", shadows=False)]
        wire += [part("Drop %s" % ("W" if side < 0 else "E"), [side * 4, -0.19, 0], [0.03, 0.38, 0.03], "#5a5048",
                      shadows=False) for side in (-1, 1)]
        objs.append({"name": "Lamp Wire %d" % (i + 1), "transform": {"position": [0, 5.75, z]}, "children": wire})
    # Strings of little pennants across the hall.
    colours = ["#ff8fb1", "#7fb7ff", "#ffd25a", "#8fe39a", "#c59bff"]
    for i, z in enumerate((-12, -4, 6)):
        flags = [part("Cord", [0, 0.3, 0], [2 * X - 2, 0.03, 0.03], "#8a7a6a", shadows=False)]
        for k in range(13):
            flags.append(part("Flag %d" % (k + 1), [-X + 2 + k * (2 * X - 4) / 12, 0, 0], [0.5, 0.5, 0.03],
                              colours[(k + i) % 5], rot=[0, 0, 45], material="cloth", shadows=False))
        objs.append({"name": "Pennants %d" % (i + 1), "transform": {"position": [0, 5.4, z]}, "children": flags})
    # Flow: the door back to the city, the hero's arrival and the scene's usual kit.
    objs += [
        {"template": "heroes/HeroControls", "name": "HeroControls"},
        {"name": "PlayerSpawnPointC", "transform": {"position": [0, 0, -15], "rotation": [0, 0, 0]},
         "components": [{"type": "SpawnPlayerC", "fields": {"player": "template:heroes/HeroStick"}}]},
        {"template": "cameras/Minimap", "name": "Minimap"},
        {"name": "FromCity", "transform": {"position": [0, 0, -15.5], "rotation": [0, 0, 0]}},
        {"template": "flow/Teleporter", "name": "Door To City", "transform": {"position": [0, 0, -18.6], "rotation": [0, 0, 0]},
         "override": {"TeleporterC": {"teleportToMap": "City", "spawnPointName": "FromMall"}}},
        {"name": "Help", "components": [{"type": "HelpOverlayC", "fields": {"lines": [
            "WASD / arrows   move", "Mouse   turn the camera", "E   draw from the gacha machine",
            "A full advert wins a better prize", "E   at the cafe counter: ask a friend out",
            "The south door leads back to the city"]}}]},
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {
            "clip": "audio:music/mall", "loop": True, "playOnAwake": True, "music": True, "volume": 0.4}}]},
    ]
    return objs


# ---- the gacha stage ----------------------------------------------------------------------------

def mannequin():
    """The costume display: a faceless figure on a turning pedestal, wearing the prize."""
    costumes = [{"template": "heroes/costumes/C%d" % k, "name": "C%d" % k} for k in range(1, 11)]
    return {"name": "Costume Display", "active": False, "transform": {"position": [-3.2, STAGE_H + 0.5, 12.2]},
            "components": [{"type": "AudioSource", "fields": {"clip": "audio:sfx/gacha", "playOnAwake": True}}],
            "children": [
                part("Pedestal", [0, -0.25, 0], [1.4, 0.5, 1.4], "#e8e0f0", "Cylinder"),
                part("Glow", [0, 0.02, 0], [1.7, 0.02, 1.7], "#ffe08a", "Cylinder", "glow_gold", shadows=False),
                {"name": "Figure", "transform": {"rotation": [0, 180, 0]}, "components": [{"type": "RotateObjectC", "fields": {"rotateX": 0, "rotateY": 40}}],
                 "children": [
                     {"name": "Body", "transform": {"position": [0, 1.08, 0], "scale": [0.46, 0.34, 0.3]}, "children": costumes},
                     part("Head", [0, 1.6, 0], [0.34, 0.36, 0.34], "#f2f0ec", "Sphere"),
                     part("Leg L", [-0.12, 0.39, 0], [0.16, 0.39, 0.16], "#d8d4cc", "Cylinder"),
                     part("Leg R", [0.12, 0.39, 0], [0.16, 0.39, 0.16], "#d8d4cc", "Cylinder"),
                     part("Arm L", [-0.3, 1.08, 0], [0.13, 0.27, 0.13], "#f2f0ec", "Capsule"),
                     part("Arm R", [0.3, 1.08, 0], [0.13, 0.27, 0.13], "#f2f0ec", "Capsule")]},
                light("Spot", [0, 2.6, -0.8], "#fff2c8", 2.2, 5)]}


def coin_pile():
    """The cash display: a heap of gold coins under a glow."""
    coins = []
    for i, (x, y, z, tilt) in enumerate(((0, 0.05, 0, 0), (0.25, 0.12, 0.1, 8), (-0.2, 0.12, -0.1, -6), (0.05, 0.2, 0.05, 12),
                                         (-0.1, 0.28, 0.15, -10), (0.15, 0.36, -0.05, 5), (0, 0.44, 0, 0))):
        coins.append(part("Coin %d" % (i + 1), [x, y, z], [0.55, 0.05, 0.55], "#ffc640", "Cylinder", "glow_gold", rot=[tilt, 0, tilt / 2]))
    return {"name": "Cash Display", "active": False, "transform": {"position": [3.2, STAGE_H + 0.5, 12.2]},
            "components": [{"type": "AudioSource", "fields": {"clip": "audio:sfx/coin", "playOnAwake": True}}],
            "children": [part("Pedestal", [0, -0.25, 0], [1.4, 0.5, 1.4], "#e8e0f0", "Cylinder"),
                         {"name": "Heap", "components": [{"type": "RotateObjectC", "fields": {"rotateX": 0, "rotateY": 60}}], "children": coins},
                         light("Spot", [0, 2.2, -0.8], "#ffd870", 2.4, 5)]}


def gacha():
    capsules = []
    colours = ["#ff5a7a", "#5ab0ff", "#ffd23a", "#6ae08a", "#c07aff", "#ff9a3a", "#ffffff"]
    spots = [(-0.35, 1.75, -0.1), (0.3, 1.7, 0.2), (0.0, 1.65, 0.38), (-0.2, 2.05, 0.25), (0.35, 2.05, -0.2),
             (0.05, 2.1, -0.35), (-0.42, 2.0, -0.3), (0.1, 2.4, 0.05), (-0.15, 1.7, 0.3), (0.4, 1.7, -0.3)]
    for i, (x, y, z) in enumerate(spots):
        capsules.append(part("Capsule %d" % (i + 1), [x, y, z], [0.34, 0.34, 0.34], colours[i % len(colours)], "Sphere"))
    machine = {"name": "Gacha Machine", "transform": {"position": [0, STAGE_H, 12.5], "rotation": [0, 180, 0]},
               "components": [
                   {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.2, 0], "size": [3.2, 2.4, 3.2]}},
                   {"type": "Gacha", "fields": {
                       "waktu": 4, "Costume": "obj:Costume Display", "Exp": "obj:Cash Display",
                       "costumeModels": ["obj:Costume Display/Figure/Body/C%d" % k for k in range(1, 11)]}}],
               "children": [
                   solid("Cabinet", [0, 0, 0], [1.5, 3.0, 1.5], [
                       part("Base", [0, 0.6, 0], [1.5, 1.2, 1.5], "#e8425a"),
                       part("Trim", [0, 1.22, 0], [1.6, 0.08, 1.6], "#ffd23a"),
                       part("Panel", [0, 0.75, 0.76], [1.0, 0.7, 0.04], "#ffffff"),
                       part("Handle Hub", [0, 0.85, 0.82], [0.4, 0.08, 0.4], "#ffd23a", "Cylinder", rot=[90, 0, 0]),
                       part("Handle", [0, 0.85, 0.88], [0.5, 0.1, 0.1], "#ffd23a"),
                       part("Chute", [0, 0.3, 0.76], [0.5, 0.3, 0.06], "#2a2230"),
                       part("Coin Slot", [0.32, 1.02, 0.78], [0.06, 0.14, 0.02], "#2a2230")] + capsules + [
                       part("Dome", [0, 2.0, 0], [1.45, 1.45, 1.45], "#ffffff", "Sphere", "glass", shadows=False),
                       part("Cap", [0, 2.75, 0], [0.8, 0.12, 0.8], "#e8425a", "Cylinder"),
                       part("Knob", [0, 2.86, 0], [0.22, 0.22, 0.22], "#ffd23a", "Sphere")])]}
    # Low enough to step onto.
    stage = solid("Gacha Stage", [0, 0, 12.5], [10, STAGE_H, 5], [
        part("Top", [0, STAGE_H / 2, 0], [10, STAGE_H, 5], "#d97a9c"),
        part("Edge", [0, STAGE_H, -2.5], [10.1, 0.04, 0.1], "#ffd23a")])
    sign = {"name": "Gacha Sign", "transform": {"position": [0, 0, 15.2]}, "children": [
        part("Post L", [-2.2, 2.4, 0], [0.15, 2.4, 0.15], "#ffd23a", "Cylinder"),
        part("Post R", [2.2, 2.4, 0], [0.15, 2.4, 0.15], "#ffd23a", "Cylinder"),
        part("Board", [0, 4.3, 0], [5.0, 1.3, 0.12], "#ff6f9c", material="unlit", shadows=False),
        part("Star L", [-1.6, 4.3, -0.08], [0.5, 0.5, 0.04], "#fff36a", material="unlit", rot=[0, 0, 45], shadows=False),
        part("Star M", [0, 4.3, -0.08], [0.6, 0.6, 0.04], "#ffffff", material="unlit", rot=[0, 0, 45], shadows=False),
        part("Star R", [1.6, 4.3, -0.08], [0.5, 0.5, 0.04], "#fff36a", material="unlit", rot=[0, 0, 45], shadows=False)]}
    return [stage, machine, mannequin(), coin_pile(), sign,
            light("Stage Light", [0, 4, 10], "#ffd6f0", 1.2, 10)]


def dump(objs):
    return ",\n".join("  " + json.dumps(o, indent=1).replace("\n", "\n  ") for o in objs)


def main():
    kept = []
    if os.path.exists(SCENE):
        old = open(SCENE).read()
        for m in re.finditer(r",\n  // ---- (?!end of )(.+?) ----\n.*?  // ---- end of (.+?) ----\n", old, flags=re.S):
            if not m.group(1).startswith("gacha"):
                kept.append(m.group(0))
    header = ("// Generated by tools/gen_mall.py: edit that and run it again (blocks between \"// ---- <name> ----\"\n"
              "// markers at the end of \"objects\" are kept). The mall: a bright shopping hall off the city's south\n"
              "// street, with shopfronts, a fountain and, on a stage at the north end, the gacha machine.\n")
    settings = {"render": {"ambientLight": "#8e8780", "fog": False, "skybox": "material:sky"},
                "nav": {"agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.4, "agentSlope": 45, "cellSize": 0.25,
                        "cellHeight": 0.1}}
    text = (header + "{\n \"settings\": " + json.dumps(settings, indent=1).replace("\n", "\n ") + ",\n \"objects\": [\n" +
            dump(hall()) + ",\n  // ---- " + GACHA + " ----\n" + dump(gacha()) + "\n  // ---- end of gacha ----\n" +
            "".join(kept) + " ]\n}\n")
    open(SCENE, "w").write(text)


if __name__ == "__main__":
    main()
