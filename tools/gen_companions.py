#!/usr/bin/env python3
"""Writes the companions: one template per character (templates/companions/), their
portraits (textures/companions/), the mercenary tent in scenes/BaseCamp.json and the
party spot in scenes/City.json (each between its own markers at the end of the scene's
objects). Run it again after editing; the rest of each scene is left as it is. The dates
who are companions (tools/gen_switch_scenes.py) take their templates, portraits and dress
from here.

Every companion is the humanoid rig of the hero (the humanoid clips key its parts'
rest pose, so the parts keep the hero's places) dressed in its own colours, hair and
weapon, with its own fighting style."""
import json
import os
import sys

HERE = os.path.dirname(__file__)
CONTENT = os.path.join(HERE, "..", "content")
sys.path.insert(0, HERE)
import gen_talk_art  # noqa: E402  (the portrait painter of the talk box)
from scene_block import write_block  # noqa: E402


def part(name, pos, scale, colour, mesh="mesh:Capsule", rot=None, children=()):
    t = {"position": pos, "scale": scale}
    if rot:
        t["rotation"] = rot
    o = {"name": name, "transform": t,
         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": "material:part", "color": colour}}]}
    if children:
        o["children"] = list(children)
    return o


def pivot(name, pos, children):
    return {"name": name, "transform": {"position": pos}, "children": list(children)}


HAIR = {  # extra hair parts under Head (head-local units: the head is about 1 across)
    "bob": lambda c: [part("Hair", [0, 0.18, -0.06], [1.08, 0.72, 1.08], c, "mesh:Sphere"),
                      part("Bangs", [0, 0.3, 0.3], [0.9, 0.28, 0.4], c, "mesh:Sphere")],
    "ponytail": lambda c: [part("Hair", [0, 0.18, -0.06], [1.05, 0.7, 1.05], c, "mesh:Sphere"),
                           part("Tail", [0, -0.3, -0.55], [0.3, 0.75, 0.3], c, "mesh:Capsule", [15, 0, 0])],
    "long": lambda c: [part("Hair", [0, 0.16, -0.06], [1.1, 0.74, 1.1], c, "mesh:Sphere"),
                       part("Back", [0, -0.45, -0.38], [0.95, 0.9, 0.35], c, "mesh:Capsule")],
    "buns": lambda c: [part("Hair", [0, 0.18, -0.06], [1.05, 0.7, 1.05], c, "mesh:Sphere"),
                       part("Bun L", [-0.46, 0.42, -0.05], [0.38, 0.38, 0.38], c, "mesh:Sphere"),
                       part("Bun R", [0.46, 0.42, -0.05], [0.38, 0.38, 0.38], c, "mesh:Sphere")],
    "spiky": lambda c: [part("Hair", [0, 0.2, -0.04], [1.05, 0.66, 1.05], c, "mesh:Sphere"),
                        part("Spike 1", [0, 0.55, 0.05], [0.3, 0.45, 0.3], c, "mesh:Cone"),
                        part("Spike 2", [-0.3, 0.45, -0.1], [0.26, 0.4, 0.26], c, "mesh:Cone", [0, 0, 30]),
                        part("Spike 3", [0.3, 0.45, -0.1], [0.26, 0.4, 0.26], c, "mesh:Cone", [0, 0, -30])],
    "braid": lambda c: [part("Hair", [0, 0.18, -0.06], [1.06, 0.7, 1.06], c, "mesh:Sphere"),
                        part("Braid", [0.45, -0.55, 0.05], [0.24, 0.8, 0.24], c, "mesh:Capsule")],
    "bun": lambda c: [part("Hair", [0, 0.16, -0.08], [1.05, 0.68, 1.05], c, "mesh:Sphere"),
                      part("Bun", [0, 0.5, -0.42], [0.46, 0.46, 0.46], c, "mesh:Sphere")],
}

# Things worn on the head (head-local units), for characters who have them.
HEADWEAR = {
    "glasses": lambda c: [part("Lens L", [-0.2, 0.04, 0.5], [0.24, 0.22, 0.04], c, "mesh:Cylinder", [90, 0, 0]),
                          part("Lens R", [0.2, 0.04, 0.5], [0.24, 0.22, 0.04], c, "mesh:Cylinder", [90, 0, 0]),
                          part("Bridge", [0, 0.06, 0.52], [0.16, 0.03, 0.03], c, "mesh:Cube")],
    "beret": lambda c: [part("Beret", [0.08, 0.5, -0.02], [1.08, 0.3, 1.08], c, "mesh:Sphere", [0, 0, -12]),
                        part("Stalk", [0.08, 0.68, 0], [0.08, 0.1, 0.08], c, "mesh:Cylinder")],
    "ribbon": lambda c: [part("Ribbon L", [-0.18, 0.62, -0.1], [0.3, 0.2, 0.12], c, "mesh:Sphere", [0, 0, 25]),
                         part("Ribbon R", [0.18, 0.62, -0.1], [0.3, 0.2, 0.12], c, "mesh:Sphere", [0, 0, -25]),
                         part("Knot", [0, 0.6, -0.08], [0.12, 0.12, 0.12], c, "mesh:Sphere")],
}


def model(look):
    """The humanoid rig (Body, Belt, Head, ArmL, ArmR, LegL, LegR) in the character's dress."""
    skin, hair, hairStyle, top, trim, legs, weapon, skirt = (look[k] for k in (
        "skin", "hair", "hairStyle", "top", "trim", "legs", "weapon", "skirt"))
    body_children = [part("Collar", [0, 0.75, 0.1], [0.7, 0.18, 0.7], trim, "mesh:Cylinder")]
    if skirt:
        body_children.append(part("Skirt", [0, -0.85, 0], [1.25, 0.6, 1.4], skirt, "mesh:Cone", [180, 0, 0]))
    head_children = HAIR[hairStyle](hair) + [
        part("Eye L", [-0.2, 0.02, 0.45], [0.14, 0.16, 0.08], "#1a1a22", "mesh:Sphere"),
        part("Eye R", [0.2, 0.02, 0.45], [0.14, 0.16, 0.08], "#1a1a22", "mesh:Sphere")]
    for kind, colour in look.get("headwear", ()):
        head_children += HEADWEAR[kind](colour)
    arm = lambda side, x, extra: pivot(side, [x, 1.34, 0], [
        part("Mesh", [0, -0.26, 0], [0.13, 0.27, 0.13], top),
        part("Hand", [0, -0.52, 0], [0.11, 0.11, 0.11], skin, "mesh:Sphere")] + extra)
    leg = lambda side, x: pivot(side, [x, 0.78, 0], [
        part("Mesh", [0, -0.39, 0], [0.16, 0.39, 0.16], legs, "mesh:Cylinder"),
        part("Boot", [0, -0.74, 0.04], [0.18, 0.08, 0.24], trim, "mesh:Cube")])
    weapon_child = [{"template": "weapons/" + weapon, "name": "Weapon", "transform": {"position": [0, -0.5, 0]}}
                    ] if weapon else []
    parts = [
        part("Body", [0, 1.08, 0], [0.46, 0.34, 0.3], top, children=body_children),
        part("Belt", [0, 0.86, 0], [0.44, 0.04, 0.3], trim, "mesh:Cylinder"),
        part("Head", [0, 1.6, 0], [0.34, 0.36, 0.34], skin, "mesh:Sphere", children=head_children),
        arm("ArmL", -0.3, []), arm("ArmR", 0.3, weapon_child), leg("LegL", -0.12), leg("LegR", 0.12)]
    clips = ["clip:humanoid/" + c for c in ("idle", "run", "hurt", "attack1", "attack2", "attack3", "skill")]
    return {"name": "Model",
            "components": [{"type": "Animation", "fields": {"clip": "clip:humanoid/idle", "clips": clips}}],
            "children": parts}


# Each: tag, dress, statistics of its template, and fighting style.
CAST = {
    "Kaoru": {"tag": "Ally", "blurb": "a swordswoman: a three-cut combo, lunging into each cut",
              "skin": "#f2cfb0", "hair": "#1f1a2e", "hairStyle": "ponytail", "top": "#b8323a", "trim": "#f0e0c0",
              "legs": "#2a2030", "weapon": "Sword", "skirt": "#7a1e26", "scale": 1.0,
              "stats": (3, 13, 6, 4, 4, 320), "style": {
                  "attackType": "MeleeDash", "approachDistance": 2.2, "attackCast": 0.3, "continueAttackDelay": 0.45,
                  "attackDelay": 0.8, "attackAnimation": ["attack1", "attack2", "attack3"],
                  "attackPrefab": "attacks/hero/SwordSwing"}},
    "Elise": {"tag": "Ally2", "blurb": "a mage: fire bolts from well back",
              "skin": "#f6dcc6", "hair": "#e8d27a", "hairStyle": "long", "top": "#3b4fa8", "trim": "#d8c27a",
              "legs": "#1e2440", "weapon": "Staff", "skirt": "#2c3a80", "scale": 0.97,
              "stats": (3, 4, 4, 14, 8, 240), "style": {
                  "attackType": "Immobile", "approachDistance": 8, "attackCast": 0.45, "continueAttackDelay": 0.7,
                  "attackDelay": 1.2, "attackAnimation": ["attack1", "attack2"], "attackPrefab": "attacks/hero/StaffBolt"}},
    "Rose": {"tag": "Ally3", "blurb": "an archer: single arrows from far away",
             "skin": "#e8b896", "hair": "#c0304a", "hairStyle": "braid", "top": "#3f7a3a", "trim": "#8a5a2e",
             "legs": "#4a3a24", "weapon": "Bow", "skirt": None, "scale": 0.98,
             "stats": (3, 11, 4, 3, 4, 260), "style": {
                 "attackType": "Immobile", "approachDistance": 10, "attackCast": 0.4, "continueAttackDelay": 0.6,
                 "attackDelay": 0.9, "attackAnimation": ["attack2", "attack2"], "attackPrefab": "attacks/hero/BowArrow"}},
    "Cassie": {"tag": "Ally2", "blurb": "a brawler: quick three-punch flurries, dashing in",
               "skin": "#c98e66", "hair": "#f07a2a", "hairStyle": "buns", "top": "#e8a21c", "trim": "#2a2a2a",
               "legs": "#3a3a44", "weapon": "Knuckles", "skirt": None, "scale": 0.92,
               "stats": (3, 12, 5, 2, 3, 280), "style": {
                   "attackType": "MeleeDash", "approachDistance": 1.8, "attackCast": 0.2, "continueAttackDelay": 0.3,
                   "attackDelay": 0.7, "attackAnimation": ["attack1", "attack2", "attack3"],
                   "attackPrefab": "attacks/hero/FistPunch"}},
    "Ken": {"tag": "Ally", "blurb": "Kaito's big brother: slow, heavy axe blows",
            "skin": "#e0b090", "hair": "#3a2a1e", "hairStyle": "spiky", "top": "#5a6a7a", "trim": "#8a6a3a",
            "legs": "#2a2a30", "weapon": "Axe", "skirt": None, "scale": 1.08,
            "stats": (4, 16, 9, 2, 4, 380), "style": {
                "attackType": "Immobile", "approachDistance": 2.4, "attackCast": 0.55, "continueAttackDelay": 0.9,
                "attackDelay": 1.1, "attackAnimation": ["attack3", "attack1"], "attackPrefab": "attacks/hero/AxeCleave"}},
    "Stella": {"tag": "Ally3", "blurb": "a lancer: spear thrusts that pierce a line of foes",
               "skin": "#f0c8a8", "hair": "#8a5a2a", "hairStyle": "bob", "top": "#7a3a8c", "trim": "#e0d0f0",
               "legs": "#2e2038", "weapon": "Spear", "skirt": "#5a2a6a", "scale": 1.0,
               "stats": (4, 13, 6, 6, 5, 320), "style": {
                   "attackType": "MeleeDash", "approachDistance": 3.0, "attackCast": 0.35, "continueAttackDelay": 0.55,
                   "attackDelay": 0.9, "attackAnimation": ["attack1", "attack2"],
                   "attackPrefab": "attacks/hero/SpearThrust"}},
}


def companion(name, c):
    level, atk, df, matk, mdef, hp = c["stats"]
    style = dict(c["style"])
    style["attackAnimation"] = ["clip:humanoid/" + a for a in style["attackAnimation"]]
    style["attackPrefab"] = "template:" + style["attackPrefab"]
    brain = {"nametag": c["tag"], "movingAnimation": "clip:humanoid/run", "idleAnimation": "clip:humanoid/idle",
             "hurtAnimation": "clip:humanoid/hurt", "attackPoint": "obj:%s/AttackPoint" % name,
             "hurtVoice": "audio:voice/hero_hurt", "speed": 4.5,
             "attackVoice": ["audio:voice/hero_attack1", "audio:voice/hero_attack2", "audio:voice/hero_attack3"]}
    brain.update(style)
    return {
        "name": name, "tag": c["tag"], "transform": {"scale": [c["scale"]] * 3},
        "components": [
            {"type": "StatusC", "fields": {
                "characterName": name, "mainModel": "obj:%s/Model" % name, "level": level, "atk": atk, "def": df,
                "matk": matk, "mdef": mdef, "maxHealth": hp, "health": hp, "maxMana": 100, "mana": 100,
                "deathBody": "template:companions/Fallen"}},
            {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.35}},
            {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1, "maxDistance": 30}},
            {"type": "AIfriendC", "fields": brain},
            {"type": "AllyNameplateC", "fields": {"bar": "texture:ui/white", "nameStyle": "style:recruit/allyName",
                                                  "fill": c["top"]}}],
        "children": [{"name": "AttackPoint", "transform": {"position": [0, 1.0, 0.6]}}, model(c)]}


# Where a companion fell: a ring of light on the ground that fades after a moment.
FALLEN = {"name": "Fallen", "components": [{"type": "DestroyObjectC", "fields": {"duration": 2.5}}],
          "children": [part("Ring", [0, 0.03, 0], [1.2, 0.02, 1.2], "#ffe9a0", "mesh:Cylinder"),
                       part("Glow", [0, 0.5, 0], [0.35, 0.35, 0.35], "#fff6d0", "mesh:Sphere")]}


def write_templates():
    folder = os.path.join(CONTENT, "templates", "companions")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Fallen.json"), "w") as f:
        f.write("// Generated by tools/gen_companions.py: edit that and run it again.\n")
        f.write("// Left where a companion fell in battle; it fades after 2.5 s.\n")
        json.dump(FALLEN, f, indent=1)
        f.write("\n")
    for name, c in CAST.items():
        with open(os.path.join(folder, name + ".json"), "w") as f:
            f.write("// Generated by tools/gen_companions.py: edit that and run it again.\n")
            f.write("// %s, %s.\n" % (name, c["blurb"]))
            json.dump(companion(name, c), f, indent=1)
            f.write("\n")


def write_portraits():
    gen_talk_art.OUT = os.path.join(CONTENT, "textures", "companions")
    os.makedirs(gen_talk_art.OUT, exist_ok=True)
    for name, c in CAST.items():
        gen_talk_art.portrait(name.lower(), c["skin"], c["hair"], c["top"])
    gen_talk_art.portrait("noone", "#6a7088", "#4a5068", "#3a4058")


def entry(name, price):
    """A window's entry for a companion of the cast: its statistics, at `price`."""
    level, atk, df, matk, mdef, hp = CAST[name]["stats"]
    return {"className": name, "mercenaryPrefab": "template:companions/" + name, "level": level, "atk": atk,
            "def": df, "matk": matk, "mdef": mdef, "hp": hp, "price": price}


EMPTY = {"className": ""}
WINDOW = {"textWindow": "texture:talk/box", "x": "texture:menu/close", "notyet": "texture:talk/box",
          "noone": "texture:companions/portrait_noone", "skin": "skin:recruit"}


def tent():
    """The mercenary tent, west in the camp: a striped tent, a banner and the hiring post."""
    hire = dict(WINDOW)
    hire.update({
        "satu": "texture:companions/portrait_kaoru", "dua": "texture:companions/portrait_rose",
        "tiga": "texture:companions/portrait_cassie", "empat": "texture:companions/portrait_ken",
        "fontStyle": "style:recruit/recruitCash",
        "mercenariesInfo": [entry("Kaoru", 200), entry("Rose", 180),
                            EMPTY, entry("Cassie", 160), entry("Ken", 260),
                            EMPTY, entry("Elise", 220), entry("Stella", 240)]})
    return [
        {"template": "props/Tent", "name": "Mercenary Tent", "transform": {"position": [-12, 0, 1], "rotation": [0, 90, 0]},
         "override": {"MeshRenderer": {"color": "#b8463a"}}},
        {"template": "props/Banner", "name": "Mercenary Banner", "transform": {"position": [-9.8, 0, 3.1], "rotation": [0, 90, 0]},
         "override": {"MeshRenderer": {"color": "#2f5fa8"}}},
        {"name": "Mercenary Post", "transform": {"position": [-9.2, 0, 0.8]},
         "components": [{"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 2.2, "isTrigger": True}},
                        {"type": "HireMercenaryC", "fields": hire}],
         "children": [part("Post", [0, 0.6, 0], [0.12, 0.6, 0.12], "#6b4a2b", "mesh:Cylinder"),
                      part("Board", [0, 1.2, 0], [0.7, 0.45, 0.06], "#d9c9a0", "mesh:Cube", [0, 90, 0]),
                      part("Crossed Blades", [0.05, 1.2, 0], [0.05, 0.5, 0.05], "#c8c8d0", "mesh:Cube", [0, 90, 40])]}]


def party_spot():
    """The party spot on the square, by the mouth of the market street: a bench under an awning."""
    party = dict(WINDOW)
    party.update({
        "kaoru": "texture:companions/portrait_kaoru", "elise": "texture:companions/portrait_elise",
        "rose": "texture:companions/portrait_rose", "cassie": "texture:companions/portrait_cassie",
        "bro": "texture:companions/portrait_ken", "sis": "texture:companions/portrait_stella",
        "mercenariesInfo": [entry("Kaoru", 150), entry("Elise", 150),
                            entry("Rose", 150), EMPTY, EMPTY,
                            entry("Ken", 0), entry("Stella", 0),
                            entry("Cassie", 150)]})
    return [{"name": "Party Spot", "transform": {"position": [14, 0, -4.5], "rotation": [0, 288, 0]},
             "components": [{"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 2.4, "isTrigger": True}},
                            {"type": "Party", "fields": party}],
             "children": [part("Awning", [0, 2.4, 0], [2.4, 0.08, 1.6], "#d8668a", "mesh:Cube"),
                          part("Valance", [0, 2.22, 0.8], [2.4, 0.32, 0.04], "#f4e6ea", "mesh:Cube"),
                          part("Sign", [0, 2.22, 0.83], [0.9, 0.22, 0.02], "#d8668a", "mesh:Cube"),
                          part("Pole L", [-1.1, 1.2, 0.7], [0.06, 1.2, 0.06], "#6b4a2b", "mesh:Cylinder"),
                          part("Pole R", [1.1, 1.2, 0.7], [0.06, 1.2, 0.06], "#6b4a2b", "mesh:Cylinder"),
                          part("Bench", [0, 0.45, -0.4], [1.8, 0.1, 0.5], "#8a5a2e", "mesh:Cube"),
                          part("Bench Legs", [0, 0.2, -0.4], [1.6, 0.4, 0.3], "#5a3a1e", "mesh:Cube")]}]


def write_scene_block(scene, block, objects):
    write_block(os.path.join(CONTENT, "scenes", scene), "  // ---- %s (tools/gen_companions.py) ----\n" % block,
                "  // ---- end of %s ----\n" % block, objects)


if __name__ == "__main__":
    write_templates()
    write_portraits()
    write_scene_block("BaseCamp.json", "mercenary tent", tent())
    write_scene_block("City.json", "party spot", party_spot())
