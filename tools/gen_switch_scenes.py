#!/usr/bin/env python3
"""Writes the scenes whose story runs on the world switches: "Rose" (the rose garden where
the second title's story begins) and "Class" (the school's club room), the Mall's café, and
the dates who are not companions (templates/cast/, their portraits in textures/cast/). Edit this and run it again:  python3 tools/gen_switch_scenes.py
(the two scenes' sounds come from tools/gen_ambience.py's table, written here too).

Rose: a walled rose garden at golden hour. Talking with Rose raises "LoveRose" (a shown
object carrying SetPref); her bouquet waits in the gazebo on later visits (SetActivePref);
the hero's sibling waits by the fountain (SetActivePlayerID); the gazebo lantern burns
while the hero stands under it (Muncul); butterflies leave the gate after a while
(HilangOtomatis).
Class: the art and music club room at dusk. Reaching it raises "School"; opening the stage
curtains raises "Q5" and the club's trophy stands on its plinth from then on
(Hilangmunculterus, SetPref, SetObjectPref); the piano opens while the hero stands at it
(Hilangmuncul); the cat leaves its desk while the hero is near (Menghilang); Erica's talk
befriends her ("LoveErica"), and her portrait of the hero replaces the blank canvas on the
next visit (SetActivePref, SetNotActivePref); each hero finds a name card on their desk
(SetNotActivePlayerID); the board gets a drawing once the hero walks in (SetActive), and
the dust sheet comes off the easel (SetNotActive).
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from gen_city_people import model, pages, part, STYLE  # noqa: E402
from gen_talk_art import portrait  # noqa: E402
from scene_block import write_block  # noqa: E402
from scene_parts import mesh  # noqa: E402
import gen_ambience  # noqa: E402
import gen_companions  # noqa: E402
import gen_talk_art  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")

# The date cast who are not companions, dressed as the party's companions are and fighting
# in the style of one of them (tools/gen_companions.py builds their rig and template); the
# others are the party's own.
FIGHTS_LIKE = {"Sara": "Cassie", "Erica": "Rose", "Nadia": "Elise"}
CAST = {
    "Sara": {"tag": "Ally", "blurb": "Rin's little sister, who raced her to the fountain: quick punches",
             "skin": "#f2c8a8", "hair": "#7a3a1e", "hairStyle": "bob", "top": "#e8b040", "trim": "#fff4d0",
             "legs": "#4a3a5a", "weapon": "Knuckles", "skirt": "#e07a3a", "scale": 0.86,
             "headwear": [("ribbon", "#e0405a")], "stats": (2, 9, 4, 3, 3, 240)},
    "Erica": {"tag": "Ally", "blurb": "the club room's painter: a bow, from well back",
              "skin": "#f0caa8", "hair": "#e0c060", "hairStyle": "long", "top": "#6a9a6a", "trim": "#f2ece0",
              "legs": "#3a3a4a", "weapon": "Bow", "skirt": None, "scale": 0.96,
              "headwear": [("beret", "#c04a4a")], "stats": (3, 10, 4, 6, 5, 260)},
    "Nadia": {"tag": "Ally", "blurb": "the teacher: a staff and a stern look",
              "skin": "#c8906a", "hair": "#2a1a14", "hairStyle": "bun", "top": "#c05a2a", "trim": "#e8c060",
              "legs": "#4a2a1a", "weapon": "Staff", "skirt": "#5a3a2a", "scale": 1.0,
              "headwear": [("glasses", "#2a2230")], "stats": (5, 6, 5, 14, 9, 300)},
}
for _name, _model in FIGHTS_LIKE.items():
    CAST[_name]["style"] = gen_companions.CAST[_model]["style"]
# Elise's counter is "LoveEliza".


def dress(name):
    """The character's dress, from this cast or the party's."""
    return CAST[name] if name in CAST else gen_companions.CAST[name]


def figure(name):
    """The character standing in a scene: their own rig and dress, empty-handed, solid."""
    c = dress(name)
    m = gen_companions.model(dict(c, weapon=None))
    m["transform"] = {"scale": [c["scale"]] * 3}
    m["components"].append({"type": "CapsuleCollider", "fields": {"center": [0, 0.95, 0], "radius": 0.35, "height": 1.9}})
    return m


def folder_of(name):
    return "cast" if name in CAST else "companions"


def template_of(name):
    return "template:%s/%s" % (folder_of(name), name)


def portrait_of(name):
    return "texture:%s/portrait_%s" % (folder_of(name), name.lower())


def solid(name, pos, size, children, tag="Wall"):
    """A static box collider of `size` centred at `pos`, drawn by `children`."""
    o = {"name": name, "transform": {"position": pos},
         "components": [{"type": "BoxCollider", "fields": {"size": size}}], "children": children}
    if tag:
        o["tag"] = tag
    return o


def volume(name, pos, size, switch, fields, children=()):
    """A trigger volume at floor level carrying the world switch `switch`."""
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1, 0], "size": size}},
                           {"type": switch, "fields": fields}],
            "children": list(children)}


def light(name, pos, color, intensity, rng, active=True):
    o = {"name": name, "transform": {"position": pos},
         "components": [{"type": "Light", "fields": {"type": "Point", "color": color, "intensity": intensity, "range": rng}}]}
    if not active:
        o["active"] = False
    return o


def talker(name, pos, yaw, msg, extra=None, children=(), active=True):
    fields = {"speakerName": name, "mainModel": "obj:%s/Model" % name, "npcLookPlayer": True, "lookAtNpc": True,
              "textWindow": "texture:talk/box", "portrait": portrait_of(name),
              "letterSound": "audio:sfx/click", "message": msg}
    fields.update(STYLE)
    fields.update(extra or {})
    o = {"name": name, "transform": {"position": pos, "rotation": [0, yaw, 0]},
         "components": [{"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 2.4, "isTrigger": True}},
                        {"type": "AudioSource", "fields": {"volume": 0.3}},
                        {"type": "DialogueC", "fields": fields}],
         "children": [figure(name)] + list(children)}
    if not active:
        o["active"] = False
    return o


def raiser(name, key):
    """Shown by a talk's end or a switch: its first frame raises `key` by one."""
    return {"name": name, "active": False, "components": [{"type": "SetPref", "fields": {"prefs": key}}]}


def common(spawn_at, help_lines, music):
    return [
        {"template": "heroes/HeroControls", "name": "HeroControls"},
        {"name": "PlayerSpawnPointC", "transform": {"position": spawn_at, "rotation": [0, 0, 0]},
         "components": [{"type": "SpawnPlayerC", "fields": {"player": "template:heroes/HeroStick"}}]},
        {"template": "cameras/Minimap", "name": "Minimap"},
        {"name": "Help", "components": [{"type": "HelpOverlayC", "fields": {"lines": help_lines}}]},
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {
            "clip": "audio:music/" + music, "loop": True, "playOnAwake": True, "music": True, "volume": 0.4}}]},
    ]


def door(name, pos, yaw, kind, to, spawn, color="#8a8f99"):
    """A rune ring like the shipped teleporter, with the teleporter variant `kind`."""
    ring = [mesh("Base", [0, 0.06, 0], [3, 0.12, 3], "Cylinder", "stone", color),
            mesh("Glow", [0, 0.25, 0], [2.3, 0.02, 2.3], "Cylinder", "portal", shadows=False),
            mesh("PillarL", [-1.3, 1.3, 0], [0.28, 1.3, 0.28], "Cylinder", "stone", "#9aa0aa"),
            mesh("PillarR", [1.3, 1.3, 0], [0.28, 1.3, 0.28], "Cylinder", "stone", "#9aa0aa"),
            mesh("Lintel", [0, 2.7, 0], [3, 0.3, 0.4], "Cube", "stone", color),
            mesh("Crystal", [0, 3.15, 0], [0.35, 0.35, 0.35], "Cube", "portal", rot=[45, 0, 45])]
    return {"name": name, "transform": {"position": pos, "rotation": [0, yaw, 0]},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1, 0], "size": [2.2, 2, 2.2]}},
                           {"type": kind, "fields": {"teleportToMap": to, "spawnPointName": spawn}}],
            "children": ring}


def scene(settings, objects, header, file):
    path = os.path.join(ROOT, "scenes", file)
    with open(path, "w") as f:
        f.write(header + json.dumps({"settings": settings, "objects": objects}, indent=1) + "\n")


NAV = {"agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.4, "agentSlope": 45, "cellSize": 0.25, "cellHeight": 0.1}


# ---- Rose: the rose garden -------------------------------------------------------------------

def rose_bush(name, pos, bloom, scale=1.0):
    k = scale
    blooms = [mesh("Bloom %d" % i, [dx * k, (0.75 + dy) * k, dz * k], [0.2 * k, 0.2 * k, 0.2 * k], "Sphere", "part", bloom)
              for i, (dx, dy, dz) in enumerate(((0.3, 0.1, 0.25), (-0.3, 0.15, 0.2), (0.1, 0.3, -0.3), (-0.2, -0.05, -0.3),
                                                (0.38, -0.1, -0.1), (0, 0.35, 0.1)))]
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 0.5 * k, 0], "radius": 0.5 * k, "height": 1.2 * k}}],
            "children": [mesh("Leaves", [0, 0.6 * k, 0], [1.1 * k, 0.95 * k, 1.1 * k], "Sphere", "foliage", "#3f7a3a")] + blooms}


def rose():
    objs = []
    objs.append({"name": "Sun", "transform": {"rotation": [22, 60, 0]},
                 "components": [{"type": "Light", "fields": {"type": "Directional", "color": "#ffc890", "intensity": 1.15,
                                                              "shadows": "Soft", "shadowStrength": 0.7}}]})
    objs.append(solid("Ground", [0, -0.5, 0], [40, 1, 40], [mesh("Lawn", [0, 0.5, 0], [4, 1, 4], "Plane", "grass", "#9ccf7a", shadows=False)], tag=None))
    # Gravel paths: a cross from the gate to the gazebo and between the side beds.
    objs.append(mesh("Path North", [0, 0.01, 0], [2.4, 0.02, 28], "Cube", "path", "#d8c8a8", shadows=False))
    objs.append(mesh("Path East West", [0, 0.012, 0], [24, 0.02, 2.4], "Cube", "path", "#d8c8a8", shadows=False))
    # Hedge walls all round, the gate gap in the south.
    hedge = lambda n, pos, size: solid(n, [pos[0], 0.9, pos[1]], size, [mesh("Hedge", [0, 0, 0], size, "Cube", "foliage", "#2f6a34")])
    objs += [hedge("Hedge North", (0, 15), [31, 1.8, 1]), hedge("Hedge East", (15, 0), [1, 1.8, 29]),
             hedge("Hedge West", (-15, 0), [1, 1.8, 29]), hedge("Hedge South W", (-8.75, -15), [13.5, 1.8, 1]),
             hedge("Hedge South E", (8.75, -15), [13.5, 1.8, 1])]
    for i, x in enumerate((-2, 2)):
        objs.append(solid("Gate Post %d" % (i + 1), [x * 1.05, 1.2, -15], [0.6, 2.4, 0.6],
                          [mesh("Post", [0, 0, 0], [0.6, 2.4, 0.6], "Cube", "stone", "#e8e0d0"),
                           mesh("Cap", [0, 1.3, 0], [0.5, 0.5, 0.5], "Sphere", "stone", "#f0e8d8")]))
    objs.append(mesh("Gate Arch", [0, 2.7, -15], [4.8, 0.25, 0.35], "Cube", "wood", "#f2ece0"))
    for i, x in enumerate((-1.6, -0.8, 0, 0.8, 1.6)):
        objs.append(mesh("Arch Rose %d" % (i + 1), [x, 2.9, -15], [0.3, 0.3, 0.3], "Sphere", "part", "#e0405a"))
    # The fountain in the middle.
    objs.append({"name": "Fountain", "tag": "Wall", "transform": {"position": [0, 0, 0]},
                 "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 0.5, 0], "radius": 2.1, "height": 1}}],
                 "children": [mesh("Basin", [0, 0.3, 0], [4.4, 0.3, 4.4], "Cylinder", "stone", "#e6ddd0"),
                              mesh("Water", [0, 0.58, 0], [4, 0.02, 4], "Cylinder", "water", shadows=False),
                              mesh("Column", [0, 1.1, 0], [0.5, 0.8, 0.5], "Cylinder", "stone", "#efe7da"),
                              mesh("Bowl", [0, 1.9, 0], [1.6, 0.12, 1.6], "Cylinder", "stone", "#e6ddd0"),
                              mesh("Top Water", [0, 2.03, 0], [1.4, 0.02, 1.4], "Cylinder", "water", shadows=False),
                              mesh("Jet", [0, 2.35, 0], [0.16, 0.4, 0.16], "Sphere", "water", shadows=False)]})
    # Rose beds along the paths.
    colours = ["#e0405a", "#f29ab0", "#fff4f0", "#c21e3a", "#f7c0cf", "#e86a3a"]
    n = 0
    for z in (-11, -7, 5, 9):
        for x in (-3.2, 3.2):
            n += 1
            objs.append(rose_bush("Rose Bush %d" % n, [x, 0, z], colours[n % len(colours)]))
    for x in (-11, -7.5, 7.5, 11):
        for z in (-3.2, 3.2):
            n += 1
            objs.append(rose_bush("Rose Bush %d" % n, [x, 0, z], colours[n % len(colours)], 0.9))
    for i, (x, z) in enumerate(((-12, -12), (12, -12), (-12, 12), (12, 12))):
        objs.append({"template": "props/TreeRound", "name": "Garden Tree %d" % (i + 1), "transform": {"position": [x, 0, z]}})
    for i, (x, z, yaw) in enumerate(((-5.5, -1.9, 0), (5.5, 1.9, 180))):
        objs.append({"template": "props/LogBench", "name": "Bench %d" % (i + 1), "transform": {"position": [x, 0, z], "rotation": [0, yaw, 0]}})
    for i, (x, z) in enumerate(((-1.9, -8), (1.9, -8), (-1.9, 6.5), (1.9, 6.5))):
        objs.append({"template": "props/LanternPost", "name": "Lantern %d" % (i + 1), "transform": {"position": [x, 0, z], "rotation": [0, 0 if x > 0 else 180, 0]}})
    # The gazebo in the north: its lantern burns while the hero stands under the roof.
    pillars = [mesh("Pillar %d" % (i + 1), [2.2 * dx, 1.3, 2.2 * dz], [0.22, 1.2, 0.22], "Cylinder", "stone", "#f4efe6")
               for i, (dx, dz) in enumerate(((1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87)))]
    objs.append({"name": "Gazebo", "transform": {"position": [0, 0, 10.5]},
                 "components": [{"type": "BoxCollider", "fields": {"center": [0, 0.1, 0], "size": [5, 0.2, 5]}}],
                 "children": [mesh("Floor", [0, 0.1, 0], [5.2, 0.1, 5.2], "Cylinder", "stone", "#ddd2c2"),
                              mesh("Roof", [0, 3.3, 0], [5.6, 1.1, 5.6], "Cone", "part", "#b8485a"),
                              mesh("Roof Rim", [0, 2.6, 0], [5.4, 0.08, 5.4], "Cylinder", "wood", "#f2ece0"),
                              mesh("Table", [0, 0.7, 0], [1.2, 0.05, 1.2], "Cylinder", "wood", "#8a5d36"),
                              mesh("Table Leg", [0, 0.4, 0], [0.12, 0.3, 0.12], "Cylinder", "wood", "#6b4a2e")] + pillars})
    glow = light("Gazebo Lantern", [0, 2.3, 10.5], "#ffd28a", 2.4, 9, active=False)
    glow["children"] = [mesh("Flame", [0, 0, 0], [0.3, 0.36, 0.3], "Sphere", "halo", shadows=False)]
    objs.append(glow)
    objs.append(volume("Under The Gazebo", [0, 0, 10.5], [4, 2, 4], "Muncul", {"Ngetok": "obj:Gazebo Lantern"}))
    # Rose's bouquet waits on the gazebo table once she counts the hero a friend.
    objs.append({"name": "Bouquet", "active": False, "transform": {"position": [0, 0.75, 10.5]},
                 "children": [mesh("Wrap", [0, 0.15, 0], [0.22, 0.2, 0.22], "Cone", "part", "#f4efe0", rot=[180, 0, 0]),
                              mesh("Bloom A", [-0.08, 0.38, 0], [0.14, 0.14, 0.14], "Sphere", "part", "#e0405a"),
                              mesh("Bloom B", [0.08, 0.4, 0.04], [0.14, 0.14, 0.14], "Sphere", "part", "#c21e3a"),
                              mesh("Bloom C", [0, 0.44, -0.07], [0.14, 0.14, 0.14], "Sphere", "part", "#f29ab0")]})
    objs.append({"name": "Bouquet Switch", "components": [{"type": "SetActivePref", "fields": {"muncul": "obj:Bouquet", "prefs": "LoveRose"}}]})
    # Rose tends the east bed; finishing her talk counts her a friend.
    objs.append(raiser("Rose's Friendship", "LoveRose"))
    objs.append(talker("Rose", [5.2, 0, -6.5], 240, pages(
        ["Oh! A visitor. Welcome to my garden.", "I am Rose. Yes, like the flowers."],
        ["Grandmother planted the first bush by the", "fountain. Now there are twenty-four."],
        ["The red ones open at dusk, the white ones", "at dawn. I come for both."],
        ["Come back whenever you like. And if you", "ever go to the mall... I would not say no", "to a cake."]),
        {"muncul": "obj:Rose's Friendship"}))
    # The hero's sibling waits by the fountain: Ken for the first hero, Sara for the second.
    objs.append(talker("Ken", [-2.6, 0, -2.8], 140, pages(
        ["There you are. Mother said you would be", "here, smelling the roses again."],
        ["Rose is nice. Just... do not forget your", "big brother when you are famous."])))
    objs.append(talker("Sara", [-2.6, 0, -2.8], 140, pages(
        ["Sis! I raced you here and I won.", "The fountain has fish, did you see?"],
        ["Rose gave me a petal. I am keeping it", "in my book forever."])))
    objs.append({"name": "Sibling Switch", "components": [{"type": "SetActivePlayerID", "fields": {"psatu": "obj:Sara", "pdua": "obj:Ken"}}]})
    # Butterflies over the roses by the gate fly off after a while: each two wings in a V,
    # beside the path, so none hangs between the arriving hero and the camera.
    def butterfly(i, dx, dy, dz, color):
        wings = [mesh("Wing %s" % side, [0.05 * sign, 0, 0], [0.1, 0.012, 0.09], "Cube", "part", color,
                      rot=[0, 0, 35 * sign], shadows=False) for side, sign in (("L", -1), ("R", 1))]
        return {"name": "Butterfly %d" % (i + 1), "transform": {"position": [dx, 1.2 + dy, dz], "rotation": [0, 40 * i, 0]},
                "children": wings}
    flock = [butterfly(i, *b) for i, b in enumerate(((0, 0, 0, "#ffd24a"), (0.6, 0.3, 0.4, "#9fd0ff"),
                                                     (-0.5, 0.5, -0.2, "#ffffff"), (0.2, 0.8, -0.5, "#f29ab0")))]
    objs.append({"name": "Butterflies", "transform": {"position": [-3.0, 0, -8.6]},
                 "components": [{"type": "UpDownObjectC", "fields": {"moveY": 0.3}}], "children": flock})
    objs.append({"name": "Butterflies Leave", "components": [{"type": "HilangOtomatis", "fields": {"hilang": "obj:Butterflies", "tunggu": 12}}]})
    objs += common([0, 0, -10.5], ["WASD / arrows   move", "Mouse   turn the camera", "E   talk",
                                   "Talk with Rose among her roses", "The gate leads into the city"], "garden")
    objs.append(door("Gate To City", [0, 0, -17.5], 0, "TeleporterC", "City", "FromRose", "#c8b8a0"))
    objs.append(solid("Gate Floor", [0, -0.5, -18], [6, 1, 5], [], tag=None))
    settings = {"render": {"ambientLight": "#a08070", "fog": True, "fogMode": "Exponential", "fogColor": "#f0c8a0",
                           "fogDensity": 0.012, "skybox": "material:sky_dusk"}, "nav": NAV}
    header = ("// Generated by tools/gen_switch_scenes.py: edit that and run it again.\n"
              "// Rose's garden: a walled rose garden at golden hour, with a fountain, a gazebo and Rose.\n")
    scene(settings, objs, header, "Rose.json")


# ---- Class: the club room ----------------------------------------------------------------------

def desk(name, pos):
    return solid(name, [pos[0], 0.38, pos[1]], [1.2, 0.76, 0.7], [
        mesh("Top", [0, 0.36, 0], [1.2, 0.05, 0.7], "Cube", "wood", "#b07a48"),
        mesh("Leg L", [-0.5, -0.02, 0], [0.06, 0.72, 0.6], "Cube", "wood", "#6b4a2e"),
        mesh("Leg R", [0.5, -0.02, 0], [0.06, 0.72, 0.6], "Cube", "wood", "#6b4a2e")], tag=None)


def easel(name, pos, yaw):
    return {"name": name, "transform": {"position": pos, "rotation": [0, yaw, 0]},
            "components": [{"type": "BoxCollider", "fields": {"center": [0, 0.8, 0], "size": [0.9, 1.6, 0.6]}}],
            "children": [mesh("Leg F", [0, 0.8, 0.12], [0.05, 1.6, 0.05], "Cube", "wood", "#7a5030", rot=[-8, 0, 0]),
                         mesh("Leg L", [-0.35, 0.78, -0.05], [0.05, 1.56, 0.05], "Cube", "wood", "#7a5030", rot=[8, 0, 8]),
                         mesh("Leg R", [0.35, 0.78, -0.05], [0.05, 1.56, 0.05], "Cube", "wood", "#7a5030", rot=[8, 0, -8]),
                         mesh("Ledge", [0, 0.75, 0.08], [0.8, 0.05, 0.1], "Cube", "wood", "#7a5030")]}


def canvas_on(name, pos, yaw, color, active=True, children=()):
    o = {"name": name, "transform": {"position": pos, "rotation": [-8, yaw, 0]},
         "children": [mesh("Board", [0, 0, 0], [0.75, 0.6, 0.03], "Cube", "canvas", color)] + list(children)}
    if not active:
        o["active"] = False
    return o


def club_room():
    objs = []
    W, D, H = 8, 7.5, 3.4  # half width, half depth, height
    objs.append({"name": "Evening Light", "transform": {"rotation": [18, 80, 0]},
                 "components": [{"type": "Light", "fields": {"type": "Directional", "color": "#ffb070", "intensity": 0.9,
                                                              "shadows": "Soft", "shadowStrength": 0.6}}]})
    objs.append(solid("Ground", [0, -0.5, 0], [2 * W + 2, 1, 2 * D + 2],
                      [mesh("Floor", [0, 0.5, 0], [0.2 * W, 1, 0.2 * D], "Plane", "floorboards", shadows=False)], tag=None))
    wall_col = "#e8dcc8"
    objs += [solid("Wall North", [0, H / 2, D + 0.15], [2 * W + 0.6, H, 0.3], [mesh("Mesh", [0, 0, 0], [2 * W + 0.6, H, 0.3], "Cube", "part", wall_col)]),
             solid("Wall South", [0, H / 2, -D - 0.15], [2 * W + 0.6, H, 0.3], [mesh("Mesh", [0, 0, 0], [2 * W + 0.6, H, 0.3], "Cube", "part", wall_col)]),
             solid("Wall West", [-W - 0.15, H / 2, 0], [0.3, H, 2 * D], [mesh("Mesh", [0, 0, 0], [0.3, H, 2 * D], "Cube", "part", "#dccfb8")]),
             solid("Wall East", [W + 0.15, H / 2, 0], [0.3, H, 2 * D], [mesh("Mesh", [0, 0, 0], [0.3, H, 2 * D], "Cube", "part", "#dccfb8")])]
    objs.append(mesh("Skirting", [0, 0.08, D - 0.02], [2 * W, 0.16, 0.04], "Cube", "wood", "#6b4a2e"))
    # Sunset windows along the west wall.
    for i, z in enumerate((-3, 0.5, 4)):
        objs.append(mesh("Window %d" % (i + 1), [-W + 0.02, 1.9, z], [0.04, 1.4, 1.6], "Cube", "lamp", "#ffc890", shadows=False))
        objs.append(mesh("Window Bar %d" % (i + 1), [-W + 0.05, 1.9, z], [0.03, 1.4, 0.06], "Cube", "wood", "#f2ece0"))
    objs.append(light("Sunset Glow", [-W + 1.5, 2.2, 0.5], "#ff9a50", 1.6, 10))
    objs.append(light("Room Lamp", [1.5, 3.0, 0.5], "#fff0d0", 1.4, 12))
    # The stage in the north-east: its curtains open for good once the hero steps onto the mark.
    objs.append(solid("Stage", [3.5, 0.15, 6.2], [7, 0.3, 2.4], [mesh("Boards", [0, 0, 0], [7, 0.3, 2.4], "Cube", "wood", "#8a5a36")], tag=None))
    objs.append({"name": "Curtain Closed", "transform": {"position": [3.5, 0, 7.2]},
                 "children": [mesh("Drape", [0, 1.8, 0], [7, 3.1, 0.12], "Cube", "cloth", "#8a1f2e")]})
    objs.append({"name": "Curtain Open", "active": False, "transform": {"position": [3.5, 0, 7.2]},
                 "components": [{"type": "SetPref", "fields": {"prefs": "Q5"}}],
                 "children": [mesh("Drape L", [-3.1, 1.8, 0], [0.9, 3.1, 0.25], "Cube", "cloth", "#8a1f2e"),
                              mesh("Drape R", [3.1, 1.8, 0], [0.9, 3.1, 0.25], "Cube", "cloth", "#8a1f2e"),
                              mesh("Backdrop", [0, 1.8, 0.05], [5.4, 3.1, 0.05], "Cube", "part", "#2a3556"),
                              mesh("Star 1", [-1.2, 2.4, -0.01], [0.2, 0.2, 0.02], "Sphere", "lamp", "#ffe08a", shadows=False),
                              mesh("Star 2", [0.6, 2.8, -0.01], [0.16, 0.16, 0.02], "Sphere", "lamp", "#ffe08a", shadows=False),
                              mesh("Moon", [1.6, 2.2, -0.01], [0.5, 0.5, 0.02], "Sphere", "lamp", "#fff4d0", shadows=False)]})
    objs.append(mesh("Stage Mark", [3.5, 0.31, 5.6], [0.8, 0.01, 0.8], "Cylinder", "lamp", "#ffd24a", shadows=False))
    objs.append(volume("Stage Mark Volume", [3.5, 0.3, 5.6], [1.2, 2, 1.2], "Hilangmunculterus",
                       {"Ngetok": "obj:Curtain Open", "Ngilang": "obj:Curtain Closed"}))
    # The club's trophy: on its plinth from the first performance on.
    objs.append(solid("Plinth", [7.2, 0.5, -6.2], [0.8, 1, 0.8], [mesh("Block", [0, 0, 0], [0.8, 1, 0.8], "Cube", "stone", "#e6ddd0")], tag=None))
    objs.append({"name": "Plinth Card", "transform": {"position": [7.2, 1.02, -6.2]},
                 "children": [mesh("Card", [0, 0, 0], [0.4, 0.02, 0.25], "Cube", "part", "#f4efe0")]})
    objs.append({"name": "Trophy", "active": False, "transform": {"position": [7.2, 1.0, -6.2]},
                 "children": [mesh("Cup", [0, 0.35, 0], [0.35, 0.22, 0.35], "Cylinder", "glow_gold"),
                              mesh("Stem", [0, 0.12, 0], [0.08, 0.1, 0.08], "Cylinder", "glow_gold"),
                              mesh("Foot", [0, 0.03, 0], [0.3, 0.03, 0.3], "Cylinder", "glow_gold")]})
    objs.append({"name": "Trophy Switch", "components": [{"type": "SetObjectPref", "fields": {
        "muncul": "obj:Trophy", "hilang": "obj:Plinth Card", "prefs": "Q5"}}]})
    # The piano in the north-west: its lid opens while the hero stands at the keys.
    objs.append(solid("Piano", [-6.3, 0.6, 6.6], [2, 1.2, 1], [
        mesh("Body", [0, 0, 0], [2, 1.2, 1], "Cube", "part", "#1e1a22"),
        mesh("Keys", [0, 0.12, -0.55], [1.8, 0.06, 0.2], "Cube", "part", "#f4f0e8")], tag=None))
    objs.append({"name": "Piano Lid Closed", "transform": {"position": [-6.3, 1.23, 6.6]},
                 "children": [mesh("Lid", [0, 0, 0], [2, 0.06, 1], "Cube", "part", "#2a2430")]})
    objs.append({"name": "Piano Lid Open", "active": False, "transform": {"position": [-6.3, 1.23, 6.6]},
                 "children": [mesh("Lid", [0, 0.45, 0.3], [2, 0.06, 1], "Cube", "part", "#2a2430", rot=[-60, 0, 0]),
                              mesh("Note 1", [-0.4, 0.9, -0.4], [0.14, 0.14, 0.04], "Sphere", "lamp", "#ffc857", shadows=False),
                              mesh("Note 2", [0.3, 1.2, -0.4], [0.14, 0.14, 0.04], "Sphere", "lamp", "#9fd0ff", shadows=False)]})
    objs.append(volume("At The Piano", [-6.3, 0, 5.4], [2.4, 2, 1.4], "Hilangmuncul",
                       {"Ngetok": "obj:Piano Lid Open", "Ngilang": "obj:Piano Lid Closed"}))
    # Desks, with a name card for whichever hero plays.
    for i, (x, z) in enumerate(((-3, 2.5), (-0.5, 2.5), (2, 2.5), (-3, 0), (-0.5, 0), (2, 0))):
        objs.append(desk("Desk %d" % (i + 1), (x, z)))
    objs.append({"name": "Card Kaito", "transform": {"position": [-0.5, 0.82, 0]},
                 "children": [mesh("Card", [0, 0, 0], [0.3, 0.12, 0.02], "Cube", "part", "#3a6ab0", rot=[-20, 0, 0])]})
    objs.append({"name": "Card Rin", "transform": {"position": [-0.5, 0.82, 0]},
                 "children": [mesh("Card", [0, 0, 0], [0.3, 0.12, 0.02], "Cube", "part", "#e05a4a", rot=[-20, 0, 0])]})
    objs.append({"name": "Card Switch", "components": [{"type": "SetNotActivePlayerID", "fields": {"psatu": "obj:Card Rin", "pdua": "obj:Card Kaito"}}]})
    # The cat on the back desk slips away while the hero is near and comes back after.
    objs.append({"name": "Sleeping Cat", "transform": {"position": [2, 0.78, 0], "rotation": [0, 30, 0]},
                 "children": [mesh("Body", [0, 0.12, 0], [0.45, 0.22, 0.3], "Sphere", "part", "#e0904a"),
                              mesh("Head", [0.22, 0.18, 0], [0.2, 0.18, 0.2], "Sphere", "part", "#e0904a"),
                              mesh("Tail", [-0.26, 0.08, 0.1], [0.3, 0.06, 0.06], "Cube", "part", "#c07030", rot=[0, 30, 0])]})
    objs.append(volume("Near The Cat", [2, 0, 0], [2.6, 2, 2.6], "Menghilang", {"Ngilang": "obj:Sleeping Cat"}))
    # Erica paints by the windows; her talk befriends her, and her portrait of the hero
    # takes the blank canvas's place on the next visit.
    objs.append(easel("Erica's Easel", [-6.2, 0, -0.5], 70))
    objs.append(canvas_on("Erica's Work", [-6.15, 1.2, -0.45], 70, "#cfe0f0"))
    objs.append(raiser("Erica's Friendship", "LoveErica"))
    objs.append(talker("Erica", [-5.3, 0, -1.6], 60, pages(
        ["Shh, the light is perfect. Ten more minutes", "and the sky on my canvas will be done."],
        ["You want to see? ...Fine. It is the view", "from the roof. Nobody goes up there."],
        ["Sit for me one day. I will paint you", "properly. Bring snacks."]),
        {"muncul": "obj:Erica's Friendship", "sendMsgWhenFinish": "StartEvent", "sendMsgTarget": "obj:Sketch Chooser"}))
    objs.append(easel("Portrait Easel", [5.8, 0, 2.0], -110))
    objs.append(canvas_on("Blank Canvas", [5.75, 1.2, 1.98], -110, "#f8f4ea"))
    figure = [mesh("Figure", [0, -0.05, -0.02], [0.22, 0.3, 0.01], "Sphere", "part", "#3a6ab0"),
              mesh("Face", [0, 0.14, -0.02], [0.12, 0.12, 0.01], "Sphere", "part", "#f0c8a0")]
    objs.append(canvas_on("Hero Portrait", [5.75, 1.2, 1.98], -110, "#9fd0e8", active=False, children=figure))
    objs.append({"name": "Portrait Switches", "components": [
        {"type": "SetActivePref", "fields": {"muncul": "obj:Hero Portrait", "prefs": "LoveErica"}},
        {"type": "SetNotActivePref", "fields": {"hilang": "obj:Blank Canvas"}}]})
    # A dust sheet over the spare easel comes off as the hero reaches it; the board gets a
    # drawing once the hero walks into the room.
    objs.append(easel("Spare Easel", [6.5, 0, -3.5], -100))
    objs.append({"name": "Dust Sheet", "transform": {"position": [6.5, 0, -3.5]},
                 "children": [mesh("Sheet", [0, 0.85, 0], [1.0, 1.7, 0.8], "Cube", "cloth", "#e8e4dc")]})
    objs.append(volume("At The Spare Easel", [6.0, 0, -3.5], [2, 2, 2], "SetNotActive", {"hilang": "obj:Dust Sheet"}))
    objs.append(mesh("Board", [-2.5, 1.8, D - 0.05], [3, 1.2, 0.06], "Cube", "part", "#27402e"))
    objs.append({"name": "Board Drawing", "active": False, "transform": {"position": [-2.5, 1.8, D - 0.09]},
                 "children": [mesh("Sun", [-1.1, 0.3, 0], [0.35, 0.35, 0.01], "Sphere", "part", "#f4e6b0"),
                              mesh("Hill", [0.3, -0.3, 0], [1.6, 0.45, 0.01], "Sphere", "part", "#cfe8d0"),
                              mesh("Word", [0.6, 0.3, 0], [1.0, 0.08, 0.01], "Cube", "part", "#f4f0e8")]})
    objs.append(volume("Into The Room", [0.5, 0, -1.6], [5, 2, 1.2], "SetActive", {"muncul": "obj:Board Drawing"}))
    # The club's noticeboard on the east wall: reading it (the hero's probe, "[e] Check")
    # counts a reading, finds the storeroom key and shows Kaoru's note, whose first frame
    # befriends her ("LoveKaoru"). The storeroom door opens by the key's switch, and the
    # third reading brings a crystal out of the storeroom.
    step = lambda t, f: {"type": "EventSetting", "fields": dict(f, type=t)}
    objs.append({"name": "Club Noticeboard", "tag": "TriggerEvent", "transform": {"position": [-1.75, 1.3, 5.0]},
                 "components": [{"type": "BoxCollider", "fields": {"size": [1.6, 1.1, 0.2]}},
                                {"type": "EventActivator"},
                                step("ControlVariable", {"intVar": 20, "math": "Plus", "intVar2": 1}),
                                step("ControlBoolean", {"intVar": 21, "boolVar": True}),
                                step("EnableObject", {"target": "obj:Kaoru's Note"}),
                                step("Wait", {"floatVar": 0.6})],  # a moment to see the note appear
                 "children": [mesh("Cork", [0, 0, 0], [1.6, 1.0, 0.06], "Cube", "wood", "#b0804a"),
                              mesh("Frame", [0, 0, 0.01], [1.7, 1.1, 0.04], "Cube", "wood", "#6b4a2e"),
                              mesh("Leg L", [-0.7, -0.7, 0.05], [0.06, 1.3, 0.06], "Cube", "wood", "#6b4a2e"),
                              mesh("Leg R", [0.7, -0.7, 0.05], [0.06, 1.3, 0.06], "Cube", "wood", "#6b4a2e"),
                              mesh("Poster", [-0.35, 0.1, -0.04], [0.45, 0.55, 0.02], "Cube", "part", "#f4e6b0"),
                              mesh("Flyer", [0.35, -0.15, -0.04], [0.5, 0.35, 0.02], "Cube", "part", "#9fd0e8")]})
    objs.append({"name": "Kaoru's Note", "active": False, "transform": {"position": [-1.45, 1.5, 4.94]},
                 "components": [{"type": "SetPref", "fields": {"prefs": "LoveKaoru"}}],
                 "children": [mesh("Paper", [0, 0, 0], [0.25, 0.3, 0.02], "Cube", "part", "#ffd0e0"),
                              mesh("Pin", [0, 0.1, -0.02], [0.04, 0.04, 0.04], "Sphere", "part", "#e0405a")]})
    objs.append(mesh("Storeroom Doorway", [W - 0.02, 1.1, -5], [0.04, 2.2, 1.4], "Cube", "part", "#2a2430"))
    objs.append(mesh("Storeroom Shelf", [W - 0.05, 1.3, -5], [0.06, 0.05, 1.2], "Cube", "wood", "#6b4a2e"))
    objs.append(solid("Storeroom Door", [W - 0.1, 1.1, -5], [0.2, 2.2, 1.4],
                      [mesh("Door", [0, 0, 0], [0.12, 2.2, 1.4], "Cube", "wood", "#7a5030"),
                       mesh("Knob", [-0.1, 0, 0.5], [0.08, 0.08, 0.08], "Sphere", "glow_gold")], tag=None))
    objs.append({"name": "Storeroom Key Switch", "components": [{"type": "SpawnConditionBool", "fields": {
        "boolId": 21, "targetObject": "obj:Storeroom Door", "eventAction": "Disable", "keepUpdate": True}}]})
    objs.append({"name": "Third Reading", "transform": {"position": [W - 1.2, 0, -5]},
                 "components": [{"type": "SpawnCondition", "fields": {
                     "varId": 20, "conditionValue": 3, "targetTemplate": "template:world/FloatingCrystal", "keepUpdate": True}}]})
    # Erica's closing words start the chooser: her easel shows the day's sketch, or, once
    # the board was read, the night's.
    objs.append({"name": "Sketch Of The Day", "active": False, "transform": {"position": [-6.1, 1.25, -0.42], "rotation": [-8, 70, 0]},
                 "children": [mesh("Sun", [0.1, 0.1, -0.02], [0.18, 0.18, 0.01], "Sphere", "part", "#ffd24a")]})
    objs.append({"name": "Sketch Of The Night", "active": False, "transform": {"position": [-6.1, 1.25, -0.42], "rotation": [-8, 70, 0]},
                 "children": [mesh("Moon", [0.1, 0.1, -0.02], [0.16, 0.16, 0.01], "Sphere", "part", "#f4f0e8"),
                              mesh("Star", [-0.15, 0.15, -0.02], [0.06, 0.06, 0.01], "Sphere", "part", "#ffe08a")]})
    sketch = lambda n, show, hide: {"name": n, "components": [
        {"type": "EventActivator", "fields": {"startCondition": "None"}},
        step("DisableObject", {"target": "obj:" + hide}), step("EnableObject", {"target": "obj:" + show})]}
    objs.append(sketch("Day Sketch", "Sketch Of The Day", "Sketch Of The Night"))
    objs.append(sketch("Night Sketch", "Sketch Of The Night", "Sketch Of The Day"))
    objs.append({"name": "Sketch Chooser", "components": [{"type": "ConditionActivateEvent", "fields": {
        "varId": 20, "eventStep": [{"events": "obj:Day Sketch", "progress": 0}, {"events": "obj:Night Sketch", "progress": 1}]}}]})
    # The evening lamp over the stage is lit as the room loads (the old watcher passes at 0).
    objs.append(light("Stage Lamp", [3.5, 3.0, 5.2], "#ffd6a0", 1.4, 8, active=False))
    objs.append({"name": "Stage Lamp Switch", "components": [{"type": "GlobalConditionC", "fields": {
        "conditionValue": 0, "targetObject": "obj:Stage Lamp", "eventAction": "Enable"}}]})
    # Reaching the club room counts the school as reached.
    objs.append({"name": "School Reached", "components": [{"type": "SetPref", "fields": {"prefs": "School"}}]})
    objs += common([0.75, 0, -3.2], ["WASD / arrows   move", "Mouse   turn the camera", "E   talk, or read what you face",
                                  "Step onto the stage's gold mark", "The ring leads back to the classroom"], "club")
    objs.append({"name": "FromClassroom", "transform": {"position": [0.75, 0, -3.2], "rotation": [0, 0, 0]}})
    objs.append(door("Door To Classroom", [-5.6, 0, -5.8], 90, "TeleporterC", "Classroom", "FromClass"))
    settings = {"render": {"ambientLight": "#8a7468", "fog": False, "skybox": "material:sky_dusk"}, "nav": NAV}
    header = ("// Generated by tools/gen_switch_scenes.py: edit that and run it again.\n"
              "// The club room: the school's art and music room at dusk, with a stage, a piano and Erica.\n")
    scene(settings, objs, header, "Class.json")


# ---- The rest of the cast as companions (templates/cast/) -----------------------------------------------

def companion(name):
    """A date who is not a companion, following the hero as the party's companions do."""
    path = os.path.join(ROOT, "templates", "cast", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("// Generated by tools/gen_switch_scenes.py: %s, %s (a date, a party member).\n" % (name, CAST[name]["blurb"]))
        f.write(json.dumps(gen_companions.companion(name, CAST[name]), indent=1) + "\n")


# ---- Blocks in shared scenes ----------------------------------------------------------------

BEGIN = "  // ---- switches (tools/gen_switch_scenes.py) ----\n"
END = "  // ---- end of switches ----\n"


def block(file, objects):
    """Writes `objects` between the switches markers at the end of scene `file`'s objects."""
    write_block(os.path.join(ROOT, "scenes", file), BEGIN, END, objects)


def classroom():
    """The classroom's way up to the club room (its north-east corner, clear of the
    supply cupboard's ambush in the north-west), and where the hero comes back down."""
    block("Classroom.json", [
        door("Door To Club Room", [6.8, 0, 5.4], -90, "TeleporterAds", "Class", "FromClassroom", "#b89a6a"),
        {"name": "FromClass", "transform": {"position": [4.4, 0, 5.0], "rotation": [0, 240, 0]}},
    ])


# The dating window's cast, in entry order, with their level and fee.
DATES = [("Kaoru", 5, 400), ("Elise", 6, 450), ("Rose", 4, 300), ("Erica", 5, 350), ("Nadia", 7, 500),
         ("Ken", 4, 100), ("Sara", 4, 100), ("Cassie", 6, 400)]


def mall():
    """The mall's café in the free north-east corner: the dating spot behind its counter,
    the date's table, and places that change with the counters."""
    entries = [{"className": n, "mercenaryPrefab": template_of(n), "level": lv, "atk": 10 + 3 * lv,
                "def": 4 + 2 * lv, "matk": 8 + 2 * lv, "mdef": 4 + 2 * lv, "hp": 400 + 80 * lv, "price": fee}
               for n, lv, fee in DATES]
    # Eight entries: the empty-slot buttons of entries 8 and 9 are not drawn.
    portraits_of = {"kaoru": "Kaoru", "elise": "Elise", "erica": "Erica", "rose": "Rose", "cassie": "Cassie",
                    "nadia": "Nadia", "bro": "Ken", "sis": "Sara"}
    spot = {k: portrait_of(v) for k, v in portraits_of.items()}
    # The window's art and skin, as at the camp's tent and the city's party spot.
    spot.update({"startAfterTalk": True, "textWindow": "texture:talk/box", "x": "texture:menu/close",
                 "notyet": "texture:talk/box", "noone": "texture:companions/portrait_noone",
                 "skin": "skin:recruit", "mercenariesInfo": entries})
    host_talk = {"speakerName": "Mika", "mainModel": "obj:Cafe Counter/Model", "npcLookPlayer": True,
                 "textWindow": "texture:talk/box", "letterSound": "audio:sfx/click", "message": pages(
                     ["Welcome to the Rose Cafe! Table for two?"],
                     ["Tell me who you are meeting. Friends", "only: I do not seat strangers."])}
    host_talk.update(STYLE)
    host = {"name": "Cafe Counter", "transform": {"position": [10.5, 0, 13.5], "rotation": [0, 200, 0]},
            "components": [{"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 2.6, "isTrigger": True}},
                           {"type": "AudioSource", "fields": {"volume": 0.3}},
                           {"type": "DialogueC", "fields": host_talk},
                           {"type": "Dating", "fields": spot}],
            "children": [model(("#f0c8a8", "#3a2418", "#ffffff", None, None, "#2a2a3a", 1.0))]}
    counter = solid("Cafe Bar", [11, 0.55, 15.2], [4, 1.1, 1], [
        mesh("Bar", [0, 0, 0], [4, 1.1, 1], "Cube", "wood", "#a0603a"),
        mesh("Bar Top", [0, 0.58, 0], [4.2, 0.06, 1.1], "Cube", "stone", "#f4efe6"),
        mesh("Cake Stand", [1.2, 0.7, 0], [0.4, 0.15, 0.4], "Cylinder", "part", "#ffd0e0")], tag=None)
    awning = {"name": "Cafe Awning", "transform": {"position": [10, 3.2, 16]},
              "children": [mesh("Canopy", [0, 0, 0], [6.5, 0.15, 2.5], "Cube", "cloth", "#e0405a", rot=[12, 0, 0]),
                           mesh("Sign", [0, 0.7, 0.9], [3, 0.7, 0.1], "Cube", "unlit", "#fff0f4", shadows=False),
                           mesh("Heart", [0, 0.7, 0.83], [0.4, 0.4, 0.04], "Sphere", "unlit", "#e0405a", shadows=False),
                           mesh("Post L", [-3.1, -1.6, -1.1], [0.1, 1.6, 0.1], "Cylinder", "wood", "#f2ece0"),
                           mesh("Post R", [3.1, -1.6, -1.1], [0.1, 1.6, 0.1], "Cylinder", "wood", "#f2ece0")]}

    def table(name, pos):
        return solid(name, [pos[0], 0.4, pos[1]], [1.2, 0.8, 1.2], [
            mesh("Top", [0, 0.38, 0], [1.3, 0.05, 1.3], "Cylinder", "stone", "#f4efe6"),
            mesh("Leg", [0, 0, 0], [0.12, 0.38, 0.12], "Cylinder", "part", "#3a3a44"),
            mesh("Chair A", [0.95, -0.1, 0], [0.5, 0.5, 0.5], "Cylinder", "part", "#e0405a"),
            mesh("Chair B", [-0.95, -0.1, 0], [0.5, 0.5, 0.5], "Cylinder", "part", "#e0405a")], tag=None)
    date_talk = {"speakerName": "Your date", "textWindow": "texture:talk/box", "letterSound": "audio:sfx/click",
                 "muncul": "obj:Shared Dessert", "message": pages(
                     ["This place is lovely. Shall we share", "the strawberry cake?"],
                     ["...Thank you for today. Let us come", "back again some time."])}
    date_talk.update(STYLE)
    # The volume takes in the café floor: the date stands a few steps behind the hero.
    date_table = {"name": "Date Table", "transform": {"position": [7.5, 0, 9]},
                  "components": [{"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 4, "isTrigger": True}},
                                 {"type": "AudioSource", "fields": {"volume": 0.3}},
                                 {"type": "DialogueDating", "fields": date_talk}],
                  "children": [table("Table", (0, 0))]}
    dessert = {"name": "Shared Dessert", "active": False, "transform": {"position": [7.5, 0.84, 9]},
               "children": [mesh("Plate", [0, 0, 0], [0.5, 0.02, 0.5], "Cylinder", "part", "#ffffff"),
                            mesh("Cake", [0, 0.1, 0], [0.3, 0.1, 0.3], "Cylinder", "part", "#ffd0e0"),
                            mesh("Strawberry", [0, 0.24, 0], [0.1, 0.1, 0.1], "Sphere", "part", "#e0203a")]}
    # Places that change with the counters: Rose waits at a table once befriended, the
    # "Reserved" card goes once Kaoru is, and Erica's painting hangs by the café while
    # she counts the hero a friend.
    rose_seat = {"name": "Rose At The Cafe", "active": False, "transform": {"position": [12, 0, 9.5], "rotation": [0, 250, 0]},
                 "children": [figure("Rose")]}
    reserved = {"name": "Reserved Card", "transform": {"position": [10.5, 0.84, 7]},
                "children": [mesh("Card", [0, 0.08, 0], [0.3, 0.16, 0.03], "Cube", "part", "#fff4d0", rot=[-15, 0, 0])]}
    painting = {"name": "Erica's Painting", "active": False, "transform": {"position": [13.85, 2.4, 10.5], "rotation": [0, 90, 0]},
                "children": [mesh("Frame", [0, 0, 0], [1.6, 1.1, 0.06], "Cube", "wood", "#c8a050"),
                             mesh("Sky", [0, 0.1, -0.04], [1.4, 0.6, 0.02], "Cube", "part", "#9fd0e8"),
                             mesh("Hills", [0, -0.3, -0.04], [1.4, 0.3, 0.02], "Cube", "part", "#6a9a6a")]}
    bare = {"name": "Bare Wall Hook", "transform": {"position": [13.85, 2.9, 10.5]},
            "children": [mesh("Hook", [0, 0, 0], [0.08, 0.08, 0.08], "Sphere", "stone", "#8a8f99")]}
    switches = {"name": "Cafe Switches", "components": [
        {"type": "SetActivePref", "fields": {"muncul": "obj:Rose At The Cafe", "prefs": "LoveRose"}},
        {"type": "SetNotActivePref", "fields": {"hilang": "obj:Reserved Card", "prefs": "LoveKaoru"}},
        {"type": "SetObjectPref", "fields": {"muncul": "obj:Erica's Painting", "hilang": "obj:Bare Wall Hook", "prefs": "LoveErica"}}]}
    return [host, counter, awning, date_table, dessert, table("Rose's Table", (12.5, 8)), table("Corner Table", (10.5, 7)),
            rose_seat, reserved, painting, bare, switches,
            light("Cafe Light", [10, 3, 11], "#ffd0c0", 1.6, 9)]


def portraits():
    gen_talk_art.OUT = os.path.join(ROOT, "textures", "cast")
    os.makedirs(gen_talk_art.OUT, exist_ok=True)
    for name, c in CAST.items():
        portrait(name.lower(), c["skin"], c["hair"], c["top"])


def ambience(name):
    """The scene's sounds from gen_ambience's table, after this tool wrote the whole scene."""
    write_block(os.path.join(ROOT, "scenes", name + ".json"), gen_ambience.BEGIN, gen_ambience.END,
                gen_ambience.AMBIENCE[name])


if __name__ == "__main__":
    rose()
    club_room()
    ambience("Rose")
    import gen_story  # the way in from the city (it imports this file)
    gen_story.write_scene("Rose")
    ambience("Class")
    classroom()
    block("Mall.json", mall())
    portraits()
    for who in CAST:
        companion(who)
