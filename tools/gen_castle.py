#!/usr/bin/env python3
"""Writes content/scenes/Castle.json: the castle dungeon, laid out in code so its walls,
doorways and hazards stay in line. Edit this and run it again:  python3 tools/gen_castle.py

The hero enters at the south (z = -3) and crosses five halls to the north:
  gatehouse (z -8..12)  arrow corridor (12..34)  fire hall (34..58)
  poison cistern (58..82)  throne room (82..108), where the Warden waits.
"""
import json
import os
import re

import scene_parts

WALL_H = 4.2
objects = []


def mesh(name, pos, scale, mesh_name="Cube", material="castle_stone", color=None, rot=None, shadows=True):
    return scene_parts.mesh(name, pos, scale, mesh_name, material, color, rot, shadows)


def place(template, name, pos, rot_y=0, **extra):
    o = {"template": template, "name": name, "transform": {"position": pos, "rotation": [0, rot_y, 0]}}
    o.update(extra)
    objects.append(o)
    return o


wall_count = 0


def wall(x0, z0, x1, z1, thick=1.0):
    """A straight wall from (x0, z0) to (x1, z1) along one axis, tagged Wall."""
    global wall_count
    wall_count += 1
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    along_x = abs(x1 - x0) > abs(z1 - z0)
    length = abs(x1 - x0) if along_x else abs(z1 - z0)
    # Walls along x reach over the corners; walls along z stop at them, and the trims of
    # walls along x sit a centimetre higher, so no two faces ever lie in one plane.
    if along_x:
        size = [length + thick, WALL_H, thick]
        plinth, cap, lift = [size[0] + 0.12, 0.5, thick + 0.12], [size[0] + 0.1, 0.3, thick + 0.2], 0.01
    else:
        size = [thick, WALL_H, length]
        plinth, cap, lift = [thick + 0.12, 0.5, length], [thick + 0.2, 0.3, length], 0.0
    objects.append({
        "name": "Wall %d" % wall_count, "tag": "Wall",
        "transform": {"position": [cx, 0, cz]},
        "components": [{"type": "BoxCollider", "fields": {"center": [0, WALL_H / 2, 0], "size": size}}],
        "children": [
            mesh("Body", [0, WALL_H / 2, 0], size),
            mesh("Plinth", [0, 0.25 + lift, 0], plinth, color="#5a5e6e"),
            mesh("Cap", [0, WALL_H + 0.15 + lift, 0], cap, color="#8a8fa2"),
        ]})


SHARED = "shared"  # an end wall the neighbouring hall builds


def hall_walls(x_half, z0, z1, door_south=None, door_north=None):
    """East and west walls of a hall; south and north walls with a doorway `door` metres wide
    (None: no doorway; SHARED: the neighbour's wall closes this end)."""
    wall(-x_half, z0, -x_half, z1)
    wall(x_half, z0, x_half, z1)
    for z, door in ((z0, door_south), (z1, door_north)):
        if door == SHARED:
            continue
        if door is None:
            wall(-x_half, z, x_half, z)
        else:  # walls along x reach half their thickness past their ends
            wall(-x_half, z, -door / 2 - 0.5, z)
            wall(door / 2 + 0.5, z, x_half, z)


def floor(name, x_half, z0, z1, color="#ffffff"):
    # The plane mesh is 10 m square.
    objects.append(mesh(name, [0, 0.001, (z0 + z1) / 2], [x_half * 0.2, 1, (z1 - z0) * 0.1], "Plane", "castle_floor", color,
                        shadows=False))


def point_light(name, pos, color, intensity, rng):
    objects.append({"name": name, "transform": {"position": pos},
                    "components": [{"type": "Light", "fields": {"type": "Point", "color": color, "intensity": intensity, "range": rng}}]})


def skill(prefab, cast, delay, anim=None, effect="CastGlow"):
    """One entry of a monster's skill set."""
    s = {"skillPrefab": "template:monsters/attacks/" + prefab, "castTime": cast, "delayTime": delay}
    if anim:
        s["skillAnimation"] = "clip:" + anim
    if effect:
        s["castEffect"] = "template:monsters/attacks/" + effect
    return s


# ---- Sky, light and the hero ----------------------------------------------------------------
objects.append({"name": "Moon", "transform": {"rotation": [48, 150, 0]},
                "components": [{"type": "Light", "fields": {"type": "Directional", "color": "#9fb0ff", "intensity": 0.7,
                                                             "shadows": "Soft", "shadowStrength": 0.6}}]})
objects.append({"name": "Ground", "transform": {"position": [0, 0, 50]},
                "components": [{"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [40, 1, 130]}}]})
objects.append({"name": "Music", "components": [{"type": "AudioSource", "fields": {
    "clip": "audio:music/battle", "loop": True, "playOnAwake": True, "music": True, "volume": 0.55}}]})
place("heroes/HeroControls", "HeroControls", [0, 0, 0])
objects[-1].pop("transform")
objects.append({"name": "PlayerSpawnPointC", "transform": {"position": [0, 0, -3], "rotation": [0, 0, 0]},
                "components": [{"type": "SpawnPlayerC", "fields": {"player": "template:heroes/HeroStick"}}]})
objects.append({"template": "cameras/Minimap", "name": "Minimap"})
objects.append({"name": "Help", "components": [{"type": "HelpOverlayC", "fields": {"lines": [
    "WASD / arrows   move", "Mouse   turn the camera", "J / left click   attack", "1 - 3   skills",
    "Space   jump", "K   skill window", "C   status window", "M   minimap",
    "Mind the arrow slits, the ember grates", "and the green water"]}}]})

# ---- Gatehouse -------------------------------------------------------------------------------
floor("Gatehouse Floor", 7, -8, 12)
hall_walls(7, -8, 12, None, 5)
place("castle/Torch", "Gate Torch W", [-6.5, 0, 6], 90)
place("castle/Torch", "Gate Torch E", [6.5, 0, 6], -90)
point_light("Gate Light", [0, 3.2, 5], "#ffb060", 1.8, 14)
place("world/Sign", "Warning Sign", [2.6, 0, 4], 0)
place("world/FloatingCrystal", "Gate Crystal W", [-4.5, 0, 9])
place("world/FloatingCrystal", "Gate Crystal E", [4.5, 0, 9])
for i, x in enumerate((-5.5, 5.5)):
    objects.append(mesh("Gate Banner %d" % (i + 1), [x, 2.6, -7.4], [1.4, 2.6, 0.06], "Cube", "cloth", "#6a1f2e"))

# ---- Arrow corridor: slits in both walls, on offset timers -----------------------------------
floor("Corridor Floor", 4, 12, 34, "#d8d8e0")
wall(-4, 12, -4, 34)
wall(4, 12, 4, 34)
# The slits stand 0.05 m proud of the walls' inner faces (x = +-3.5); arrows start 0.2 m out.
for i, (z, wait) in enumerate(((16, 0.0), (22, 1.0), (28, 0.5))):
    place("castle/ArrowTrap", "Arrow Trap E%d" % (i + 1), [3.25, 1.1, z], -90, override={"TrapShotC": {"wait": wait}})
for i, (z, wait) in enumerate(((19, 1.5), (25, 0.2), (31, 1.2))):
    place("castle/ArrowTrap", "Arrow Trap W%d" % (i + 1), [-3.25, 1.1, z], 90, override={"TrapShotC": {"wait": wait}})
place("castle/Torch", "Corridor Torch", [-3.5, 0, 13.5], 90)

# ---- Fire hall: ember grates with a winding safe way between them -----------------------------
floor("Fire Hall Floor", 9, 34, 58, "#e0d0c8")
hall_walls(9, 34, 58, 5, 5)
for i, (x, z) in enumerate(((-6, 38), (-3, 38), (3, 41), (6, 41), (0, 44), (-6, 47), (-3, 47), (3, 50),
                            (6, 50), (0, 53), (-3, 53), (6, 56))):
    place("castle/FireFloor", "Fire Floor %d" % (i + 1), [x, 0, z])
point_light("Fire Hall Glow", [0, 2.5, 46], "#ff6a28", 2.2, 16)
place("world/Sign", "Fire Sign", [-7.5, 0, 36], 0)
pyro = [skill("FireBurst", 0.6, 0.6, "humanoid/skill")]
for i, (x, z) in enumerate(((-6, 44), (6, 54))):
    place("monsters/Shade", "Pyromancer %d" % (i + 1), [x, 0, z], 180,
          override={"StatusC": {"characterName": "Pyromancer", "maxHealth": 90, "health": 90, "matk": 14}},
          components=[{"type": "MonsterSkillC", "fields": {"skillDistance": 5, "delay": 3, "skillSet": pyro}}])

# ---- Poison cistern: pools, venom slimes and two turrets -------------------------------------
floor("Cistern Floor", 9, 58, 82, "#c8d8c0")
hall_walls(9, 58, 82, SHARED, SHARED)
for i, (x, z) in enumerate(((-4.5, 63), (4.5, 68), (-4.5, 73), (4.5, 78), (0, 61))):
    place("castle/PoisonPool", "Poison Pool %d" % (i + 1), [x, 0, z], 0 if i < 4 else 90)
place("castle/Turret", "Turret W", [-7.5, 0, 68], 90)
place("castle/Turret", "Turret E", [7.5, 0, 74], -90)
point_light("Cistern Glow", [0, 2.8, 70], "#7dff6a", 1.6, 16)
spit = [skill("PoisonCloud", 0.5, 0.8, None)]
for i, (x, z) in enumerate(((3, 63), (-3, 70), (2, 76))):
    place("monsters/Slime", "Venom Slime %d" % (i + 1), [x, 0, z], 180,
          override={"StatusC": {"characterName": "Venom Slime"}},
          components=[{"type": "MonsterSkillC", "fields": {"skillDistance": 6, "delay": 4, "skillSet": spit}}])

# ---- Throne room: the Warden casts its four skills in turn ------------------------------------
floor("Throne Floor", 11, 82, 108, "#d0c8e0")
hall_walls(11, 82, 108, 5, None)
# Crossing into the throne room, the Warden's own music takes over from the castle's.
objects.append({"name": "Boss Music Start", "transform": {"position": [0, 0, 84]},
                "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1, 0], "size": [10, 2, 1]}},
                               {"type": "EventActivator", "fields": {"startCondition": "TriggerEnter"}},
                               {"type": "EventSetting", "fields": {"type": "PlayBGM", "target": "obj:Music",
                                                                   "audiClip": "audio:music/boss", "boolVar2": True}},
                               {"type": "EventSetting", "fields": {"type": "Wait", "floatVar": 1.0}}]})
objects.append(mesh("Carpet", [0, 0.01, 95], [3, 0.02, 24], "Cube", "cloth", "#5a1624", shadows=False))
objects.append({"name": "Dais", "transform": {"position": [0, 0, 104]},
                "components": [{"type": "BoxCollider", "fields": {"center": [0, 0.2, 0], "size": [8, 0.4, 4]}}],
                "children": [mesh("Step", [0, 0.2, 0], [8, 0.4, 4], color="#8088a0")]})
objects.append({"name": "Throne", "tag": "Wall", "transform": {"position": [0, 0.4, 105.5]},
                "components": [{"type": "BoxCollider", "fields": {"center": [0, 1.4, 0], "size": [2.2, 2.8, 1]}}],
                "children": [mesh("Seat", [0, 0.5, 0], [2, 1, 1.2], color="#3a3446"),
                             mesh("Back", [0, 1.8, 0.45], [2.2, 2.6, 0.3], color="#3a3446"),
                             mesh("Gem", [0, 2.7, 0.28], [0.4, 0.4, 0.1], "Sphere", "crystal")]})
for i, (x, z) in enumerate(((-7, 87), (7, 87), (-7, 95), (7, 95), (-7, 103), (7, 103))):
    objects.append({"name": "Pillar %d" % (i + 1), "tag": "Wall", "transform": {"position": [x, 0, z]},
                    "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 2.1, 0], "radius": 0.7, "height": 4.2}}],
                    "children": [mesh("Shaft", [0, 2.1, 0], [1.2, 2.1, 1.2], "Cylinder"),
                                 mesh("Base", [0, 0.2, 0], [1.6, 0.4, 1.6], "Cylinder", color="#5a5e6e")]})
for i, (x, z) in enumerate(((-9.5, 85), (9.5, 85), (-9.5, 106), (9.5, 106))):
    place("castle/FireFloor", "Brazier Grate %d" % (i + 1), [x, 0, z])
place("world/FloatingCrystal", "Throne Crystal W", [-3.5, 0.4, 104.5])
place("world/FloatingCrystal", "Throne Crystal E", [3.5, 0.4, 104.5])
place("castle/Torch", "Throne Torch W", [-10.5, 0, 98], 90)
place("castle/Torch", "Throne Torch E", [10.5, 0, 98], -90)
point_light("Throne Light W", [-6, 3, 96], "#c08cff", 1.8, 14)
point_light("Throne Light E", [6, 3, 96], "#ffb060", 1.6, 14)
place("monsters/Warden", "Warden", [0, 0, 99], 180)
objects[-1]["transform"]["scale"] = [1.7, 1.7, 1.7]  # a placed transform replaces the template's

scene = {
    "settings": {
        "render": {"ambientLight": "#3a3650", "fog": True, "fogMode": "ExponentialSquared", "fogColor": "#1c1626",
                   "fogDensity": 0.018, "skybox": "material:sky_castle"},
        "nav": {"agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.4, "agentSlope": 45, "cellSize": 0.25,
                "cellHeight": 0.1},
    },
    "objects": objects,
}
header = ("// Generated by tools/gen_castle.py: edit that and run it again.\n"
          "// The castle: a night-time dungeon of five halls from the gatehouse in the south to the\n"
          "// Warden's throne in the north, with arrow slits, ember grates, poison water, turrets,\n"
          "// casting monsters, and the Warden, who casts four skills in turn.\n")
path = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "Castle.json")
# Blocks other tools write at the end of "objects" (between "// ---- <name> ----" markers) are kept.
kept = ""
if os.path.exists(path):
    kept = "".join(re.findall(r",\n  // ---- (?!end of ).+? ----\n.*?  // ---- end of .+? ----\n", open(path).read(), flags=re.S))
text = json.dumps(scene, indent=1)
close = text.rindex("]")
with open(path, "w") as f:
    f.write(header + text[:close].rstrip(" \n") + (kept or "\n") + " " + text[close:] + "\n")
