#!/usr/bin/env python3
"""Writes the castle's treasure and captives into scenes/Castle.json, between the "treasure and
captives" markers at the end of its objects. Run it again after editing; the rest of the
scene (tools/gen_castle.py) is left as it is.

In the gatehouse: Captain Brenna's prisoners (quest 16, three captives in cages), Hunter
Oren's cellar slimes whose venom glands count (quest 17), Sergeant Hale's round of the
watch (quest 18: two sentries further in, each counted once through event values 20 and
21), and the first chest. More chests wait in the fire hall and behind the throne.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import gen_city_people as city  # noqa: E402  the townsfolk's models, pages and talk styles

SCENE = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "Castle.json")
BEGIN = "  // ---- treasure and captives (tools/gen_castle_treasure.py) ----\n"
END = "  // ---- end of treasure and captives ----\n"
RESCUE, VENOM, WATCH = 16, 17, 18

city.LOOKS.update({  # skin, hair, coat, hat, beard, trousers, height
    "Brenna": ("#e8c0a0", "#7a3a1a", "#5a6a7e", "#8a9aae", None, "#2a3038", 1.0),
    "Oren": ("#c89070", "#3a2a1e", "#4a6a3a", "#6b4a2b", "#3a2a1e", "#3a3020", 1.02),
    "Hale": ("#e0b090", "#b0b0b0", "#7a2a2a", "#5a5e6e", "#b0b0b0", "#2a2a2a", 1.06),
    "Ilsa": ("#f0c8a8", "#d9b040", "#5a6a7e", "#8a9aae", None, "#2a3038", 0.96),
    "Corin": ("#b9825a", "#1e1a18", "#5a6a7e", "#8a9aae", None, "#2a3038", 1.0),
})
part = city.part
pages = city.pages


def giver(name, pos, yaw, quest, texts):
    fields = {"questId": quest, "speakerName": name, "textWindow": "texture:talk/box"}
    fields.update(city.STYLE)
    fields.update(texts)
    return city.person(name, pos, yaw, [{"type": "QuestClientC", "fields": fields}])


def sentry(name, pos, yaw, event, counted, refused):
    """A sentry of the watch round: the first talk while quest 18 is taken counts, and sets its
    event value so that a second talk does not."""
    fields = {"questId": WATCH, "speakerName": name, "textWindow": "texture:talk/box",
              "startConditionEvent": {"enable": True, "id": event, "useValue": 0, "condition": "Equal"},
              "setEventValueWhenFinish": {"enable": True, "eventId": event, "values": 1, "setVal": "Equal"},
              "conditionPassText": counted, "normalTalkText": refused}
    fields.update(city.STYLE)
    return city.person(name, pos, yaw, [{"type": "QuestProgressiveNPCC", "fields": fields}])


def rigged(colours):
    """A body of the parts the humanoid clips move (as the hero's model), for captives."""
    skin, hair, shirt, trousers = colours
    limb = lambda n, x, y, drop, scale, c, mesh: {"name": n, "transform": {"position": [x, y, 0]},
                                                  "children": [part("Mesh", [0, drop, 0], scale, c, mesh)]}
    return {"name": "Model", "components": [{"type": "Animation", "fields": {
        "clip": "clip:humanoid/webbed", "clips": ["clip:humanoid/webbed", "clip:humanoid/cheer"]}}],
            "children": [
                part("Body", [0, 1.08, 0], [0.46, 0.34, 0.3], shirt, "mesh:Capsule"),
                part("Belt", [0, 0.86, 0], [0.44, 0.04, 0.3], "#5a4030", "mesh:Cylinder"),
                dict(part("Head", [0, 1.6, 0], [0.34, 0.36, 0.34], skin, "mesh:Sphere"),
                     children=[part("Hair", [0, 0.18, -0.06], [1.05, 0.7, 1.05], hair, "mesh:Sphere")]),
                limb("ArmL", -0.3, 1.34, -0.26, [0.13, 0.27, 0.13], skin, "mesh:Capsule"),
                limb("ArmR", 0.3, 1.34, -0.26, [0.13, 0.27, 0.13], skin, "mesh:Capsule"),
                limb("LegL", -0.12, 0.78, -0.39, [0.16, 0.39, 0.16], trousers, "mesh:Cylinder"),
                limb("LegR", 0.12, 0.78, -0.39, [0.16, 0.39, 0.16], trousers, "mesh:Cylinder"),
                part("Rope", [0, 1.0, 0], [0.52, 0.05, 0.36], "#c8a86a", "mesh:Cylinder")]}


def captive(name, pos, colours):
    """A captive in a cage: the cage stays, the freed captive cheers and goes."""
    x, y, z = pos
    bars = [part("Bar %d" % i, [bx, 1.2, bz], [0.06, 1.2, 0.06], "#4a4a52", "mesh:Cylinder")
            for i, (bx, bz) in enumerate(((-0.8, -0.8), (0.8, -0.8), (-0.8, 0.8), (0.8, 0.8), (0, -0.8), (-0.8, 0)))]
    cage = {"name": name + " Cage", "transform": {"position": pos},
            "children": bars + [part("Roof", [0, 2.42, 0], [1.8, 0.06, 1.8], "#4a4a52"),
                                part("Straw", [0, 0.02, 0], [1.5, 0.02, 1.5], "#c8b060", "mesh:Cylinder")]}
    person = {"name": name, "tag": "NPC", "transform": {"position": pos, "rotation": [0, 90, 0]},
              "components": [{"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 1.3, "isTrigger": True}},
                             {"type": "RescueQuestC", "fields": {
                                 "questId": RESCUE, "npcModel": "obj:%s/Model" % name,
                                 "npcAnimation": "clip:humanoid/cheer", "disappearEffect": "template:quests/FreedEffect"}}],
              "children": [rigged(colours)]}
    return [cage, person]


def chest(name, pos, yaw, message, loot):
    """A chest and the loot it reveals (hidden until the last page closes)."""
    loot = dict(loot, active=False)
    return [{"template": "items/TreasureChest", "name": name, "transform": {"position": pos, "rotation": [0, yaw, 0]},
             "override": {"Treasure": {"message": message, "munculjuga": "obj:" + loot["name"]}}}, loot]


def coins(name, pos, amount):
    return {"template": "corpses/loot/Coin", "name": name, "transform": {"position": pos},
            "override": {"AddCashC": {"cashMin": amount, "cashMax": amount + 1, "duration": 0}}}


def potions(name, pos, item, quantity, text):
    return {"template": "corpses/loot/Potion", "name": name, "transform": {"position": pos},
            "override": {"AddItemC": {"itemID": item, "itemQuantity": quantity, "textPopup": text, "duration": 0}}}


def blade(name, pos, equipment, text):
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "AddItemC", "fields": {"itemID": equipment, "itemType": "Equipment", "textPopup": text,
                                                           "duration": 0, "popup": "template:items/PickupPopup"}},
                           {"type": "SphereCollider", "fields": {"isTrigger": True, "center": [0, 0.4, 0], "radius": 0.7}}],
            "children": [part("Blade", [0, 0.6, 0], [0.08, 0.5, 0.02], "#e6ecf4", rot=[0, 0, 20]),
                         part("Guard", [-0.07, 0.2, 0], [0.3, 0.05, 0.06], "#e0b040", rot=[0, 0, 20]),
                         part("Glow", [0, 0.02, 0], [0.9, 0.01, 0.9], "#ffe9a0", "mesh:Cylinder")]}


def cellar_slime(name, pos):
    return {"template": "monsters/Slime", "name": name, "transform": {"position": pos, "rotation": [0, 270, 0]},
            "override": {"StatusC": {"characterName": "Cellar Slime", "maxHealth": 40, "health": 40, "atk": 4,
                                     "deathBody": "template:corpses/CellarSlimeCorpse"},
                         "AIenemyC": {"detectRange": 6}}}


def treasure():
    objs = []
    # A giver answers E anywhere in its hearing (2.4 m), so none may hear the hero at a cage
    # or at another giver: Brenna waits by the gate, Hale south of Ilsa's post.
    objs.append(giver("Brenna", [-1.2, 0, -3.2], 160, RESCUE, {
        "talkText": pages(["The Warden took three of our village folk.", "They sit in the cells along this wall."],
                          ["My keys are gone, but the old locks give", "to a firm hand. Press E at each cage."],
                          ["Free all three and I will see you paid."]),
        "ongoingQuestText": pages(["Three cages, along the west wall.", "Hurry, before the Warden's slimes come back."]),
        "finishQuestText": pages(["All three free! The village owes you.", "Take this, and my thanks."]),
        "alreadyFinishText": pages(["They are on the road home. Well done."])}))
    objs.append(giver("Oren", [2.6, 0, 1.5], 200, RESCUE + 1, {
        "talkText": pages(["Cellar slimes, fat on the Warden's poison.", "Their glands make a fine antidote."],
                          ["Kill the three by the east wall and bring", "me their glands: walk over what they drop."]),
        "ongoingQuestText": pages(["Three glands. They glow green where", "a slime melted."]),
        "finishQuestText": pages(["Three glands, still warm. Enough for", "a dozen antidotes. Here is your share."]),
        "alreadyFinishText": pages(["The antidote is brewing. Mind the cistern."])}))
    objs.append(giver("Hale", [-2.8, 0, 7.6], 150, WATCH, {
        "talkText": pages(["Two of my sentries went ahead and I have", "heard nothing since."],
                          ["Ilsa watches the corridor, Corin the fire", "hall door. Get word from both of them."]),
        "ongoingQuestText": pages(["Ilsa at the corridor, Corin at the", "fire hall. Talk to both."]),
        "finishQuestText": pages(["Both alive and holding. Good news.", "Here, for the walk."]),
        "alreadyFinishText": pages(["The watch holds. Go carefully."])}))
    objs.append(sentry("Ilsa", [-2.6, 0, 13.4], 150, 20,
                       pages(["Hale sent you? Tell him the corridor", "holds, but the arrow slits never rest."],
                             ["Run between the volleys, not through them."]),
                       pages(["Keep moving. Those slits do not sleep."])))
    objs.append(sentry("Corin", [-7.2, 0, 35.8], 120, 21,
                       pages(["The fire hall is all grates and flame.", "Tell Hale I will not give up this door."]),
                       pages(["Mind the grates: the safe way winds."])))
    folk = [("#e8c0a0", "#6a3a1a", "#a8784a", "#4a3a2a"), ("#c89070", "#1e1a18", "#6a8a9a", "#3a3028"),
            ("#f0c8a8", "#d9b040", "#9a5a7a", "#3a2a3a")]
    for i, z in enumerate((-5.6, -1.4, 2.8)):
        objs += captive("Captive %d" % (i + 1), [-5.7, 0, z], folk[i])
    for i, (x, z) in enumerate(((5.6, 4.6), (5.9, 7.6), (5.4, 10.8))):
        objs.append(cellar_slime("Cellar Slime %d" % (i + 1), [x, 0, z]))
    objs += chest("Gate Chest", [5.6, 0, -6.4], -135, pages(
        ["A heavy chest, stamped with the Warden's seal.", "Someone scratched words into the lid:"],
        ["\"Whoever finds this: the Warden fears fire.\"", "\"Its venom fears nothing.\""],
        ["The lock gives way..."]), coins("Gate Chest Coins", [6.3, 0, -4.6], 150))
    objs += chest("Fire Hall Chest", [7.6, 0, 56.4], -120, pages(
        ["A chest blackened by soot, still warm.", "Inside, wrapped in wet cloth: potions."]),
        potions("Fire Hall Potions", [6.6, 0, 55.6], 1, 3, "Red Potion x3"))
    objs += chest("Throne Chest", [-8.6, 0, 106.2], 135, pages(
        ["The Warden's own chest, behind the throne.", "It hums with a faint light."],
        ["Under a velvet cloth lies a blade of", "bright steel."]), blade("Warden's Blade", [-7.4, 0, 105.4], 9, "Steel Sword"))
    return objs


def main():
    city.write_block(SCENE, BEGIN, END, treasure())


if __name__ == "__main__":
    main()
