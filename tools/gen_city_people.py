#!/usr/bin/env python3
"""Writes the city's townsfolk (talkers, quest givers, the quest chain and the things their
quests ask for) into scenes/City.json, between the "townsfolk" markers at the end of its
objects. Run it again after editing; the rest of the scene is left as it is."""
import os

from scene_block import write_block

SCENE = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "City.json")
BEGIN = "  // ---- townsfolk (tools/gen_city_people.py) ----\n"
END = "  // ---- end of townsfolk ----\n"

STYLE = {"textStyle": "style:default/dialogueLine", "nameStyle": "style:default/dialogueName"}


def part(name, pos, scale, colour, mesh="mesh:Capsule", rot=None):
    t = {"position": pos, "scale": scale}
    if rot:
        t["rotation"] = rot
    return {"name": name, "transform": t,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": "material:part", "color": colour}}]}


def model(look):
    """A townsperson of primitive parts: legs, coat, arms, head, hair, and a hat or apron."""
    skin, hair, coat, hat, beard, trousers, height = look
    k = height
    parts = [
        part("Legs", [0, 0.45 * k, 0], [0.34, 0.45 * k, 0.26], trousers, "mesh:Cylinder"),
        part("Coat", [0, 1.05 * k, 0], [0.5, 0.38 * k, 0.34], coat),
        part("Arm L", [-0.33, 1.02 * k, 0], [0.12, 0.3 * k, 0.12], coat),
        part("Arm R", [0.33, 1.02 * k, 0], [0.12, 0.3 * k, 0.12], coat),
        part("Head", [0, 1.6 * k, 0], [0.34, 0.36, 0.34], skin, "mesh:Sphere"),
        part("Hair", [0, 1.7 * k, -0.03], [0.36, 0.22, 0.36], hair, "mesh:Sphere"),
        part("Eye L", [-0.07, 1.63 * k, 0.155], [0.05, 0.06, 0.03], "#1a1a22", "mesh:Sphere"),
        part("Eye R", [0.07, 1.63 * k, 0.155], [0.05, 0.06, 0.03], "#1a1a22", "mesh:Sphere"),
    ]
    if beard:
        parts.append(part("Beard", [0, 1.5 * k, 0.11], [0.24, 0.16, 0.14], beard, "mesh:Sphere"))
    if hat:
        parts.append(part("Hat Brim", [0, 1.8 * k, 0], [0.5, 0.03, 0.5], hat, "mesh:Cylinder"))
        parts.append(part("Hat", [0, 1.9 * k, 0], [0.3, 0.1, 0.3], hat, "mesh:Cylinder"))
    return {"name": "Model",
            "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 0.95 * k, 0], "radius": 0.35, "height": 1.9 * k}}],
            "children": parts}


LOOKS = {  # skin, hair, coat, hat, beard, trousers, height
    "Mara": ("#f1c9a5", "#b5452e", "#d8668a", None, None, "#5a3a4a", 0.95),
    "Greta": ("#e8c0a0", "#d9d9d9", "#6a5a8c", None, None, "#3a3048", 0.88),
    "Pell": ("#d8a57e", "#3a2a1e", "#4a5a6e", "#6e7b88", None, "#2a3038", 1.05),
    "Faris": ("#b9825a", "#1e1a18", "#c08a2a", "#8c2a2a", "#1e1a18", "#4a2a1a", 1.0),
    "Tim": ("#f4d0b0", "#e0b040", "#3f8f5a", None, None, "#2a3a6a", 0.72),
    "Lio": ("#c89070", "#2a1a40", "#2f7f9f", "#5a2a7a", None, "#1e2a3a", 1.0),
    "Hilde": ("#f0c8a8", "#8a5a2a", "#2f5fa8", "#24457e", None, "#1e2a4a", 0.97),
    "Brandt": ("#e0b090", "#5a5a5a", "#7a2a2a", "#404a58", "#5a5a5a", "#2a2a2a", 1.08),
    "Oskar": ("#f0c0a0", "#c08040", "#eeeeee", "#ffffff", None, "#6a5a4a", 1.02),
    "Ines": ("#d8a880", "#4a3020", "#6a8a3a", "#c8b060", None, "#4a3a20", 0.96),
    "Tobias": ("#e0b8a0", "#f0f0f0", "#5a4a3a", None, "#f0f0f0", "#3a3028", 0.9),
}


def pages(*ps):
    out = []
    for p in ps:
        rec = {}
        for i, line in enumerate(p):
            rec["textLine%d" % (i + 1)] = line
        out.append(rec)
    return out


def person(name, pos, yaw, components, extra_children=(), looks=LOOKS):
    return {"name": name, "transform": {"position": pos, "rotation": [0, yaw, 0]},
            "components": [{"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 2.4, "isTrigger": True}},
                           {"type": "AudioSource", "fields": {"volume": 0.3}}] + components,
            "children": [model(looks[name])] + list(extra_children)}


def talk_fields(name, extra):
    f = {"speakerName": name, "mainModel": "obj:%s/Model" % name, "npcLookPlayer": True, "lookAtNpc": True,
         "textWindow": "texture:talk/box", "portrait": "texture:talk/portrait_" + name.lower(),
         "letterSound": "audio:sfx/click", "helloVoice": "audio:voice/npc_hello"}
    f.update(STYLE)
    f.update(extra)
    return f


def talker(name, variant, pos, yaw, msg, extra=None, children=()):
    return person(name, pos, yaw, [{"type": variant, "fields": talk_fields(name, dict(extra or {}, message=msg))}], children)


def giver_fields(name, quest, texts, extra=None):
    f = {"questId": quest, "speakerName": name, "textWindow": "texture:talk/box",
         "portrait": "texture:talk/portrait_" + name.lower()}
    f.update(STYLE)
    f.update(texts)
    f.update(extra or {})
    return f


def pickup(name, pos, quest, colour, mesh="mesh:Cube", scale=(0.35, 0.05, 0.25)):
    """A thing a quest asks for: walking into it counts one step."""
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "SphereCollider", "fields": {"center": [0, 0.5, 0], "radius": 0.9, "isTrigger": True}},
                           {"type": "QuestProgressiveC", "fields": {"questId": quest, "type": "Trigger"}}],
            "children": [part("Look", [0, 0.45, 0], list(scale), colour, mesh, [0, 25, 0]),
                         part("Glow", [0, 0.02, 0], [0.9, 0.01, 0.9], "#ffe9a0", "mesh:Cylinder")]}


def group(name, children):
    """The things one quest asks for; they count only once the quest is taken."""
    return {"name": name, "children": children}


def people():
    objs = []
    objs.append(talker("Mara", "DialogueC", [-6, 0, -3], 120, pages(
        ["Fresh flowers! Roses from the castle garden,", "daisies from the meadow past the camp."],
        ["You look like you came through the camp gate.", "Mind the slimes out there: they love the", "smell of my lilies, and they bite."])))
    objs.append(talker("Greta", "DialogueC", [-9, 0, -7.5], 60, pages(
        ["Sit a while, dear. My knees are older", "than that fountain."],
        ["When I was a girl the school bell rang", "at dawn, and the whole square woke with it."],
        ["Go on now. Young legs should be walking."])))
    objs.append(talker("Pell", "DialogueQ", [-47, 0, 4.5], 250, pages(
        ["Halt. ...Oh, it is you. The camp lies", "west through this gate.", "Ogres there hit hard: keep your distance."])))
    objs.append(talker("Faris", "DialogueQ", [27.5, 0, -3], 200, pages(
        ["Silks from the south, spices from the east!", "My stall opens when the caravan comes in."],
        ["Come back then, friend. Faris never forgets", "a face that pays."])))
    objs.append(talker("Tim", "DialogueS", [3.5, 0, 47], 200, pages(
        ["I am late for class again! Teacher says", "the Classroom door is right behind me."],
        ["Do not tell her you saw me."])))
    notes = {"name": "Lio's Tune", "active": False, "transform": {"position": [0, 2.6, 0]},
             "children": [part("Note 1", [-0.3, 0, 0], [0.12, 0.12, 0.04], "#ffc857", "mesh:Sphere"),
                          part("Note 2", [0.25, 0.3, 0], [0.12, 0.12, 0.04], "#9fd0ff", "mesh:Sphere"),
                          part("Stem", [0.35, 0.45, 0], [0.02, 0.18, 0.02], "#9fd0ff", "mesh:Cube")]}
    hat = part("Tip Hat", [0.8, 0.05, 0.5], [0.3, 0.06, 0.3], "#5a2a7a", "mesh:Cylinder")
    objs.append(talker("Lio", "DialogueV", [8, 0, 3], 250, pages(
        ["A coin for a song? No? A song for free,", "then, for the hero with the dusty boots."],
        ["La la... the slimes go squish, the ogres go", "smash, and the hero comes home with cash!"]),
        {"muncul": "obj:Lio/Lio's Tune", "hilang": "obj:Lio/Tip Hat"}, [notes, hat]))

    # Hilde the postmistress: three letters blown across the north street (quest 10).
    letters = group("Scattered Letters", [
        pickup("Letter 1", [-2.5, 0, 20], 10, "#f4ecd8"),
        pickup("Letter 2", [2.5, 0, 27], 10, "#f4ecd8"),
        pickup("Letter 3", [-1.5, 0, 34], 10, "#f4ecd8")])
    objs.append(letters)
    objs.append(person("Hilde", [-4.5, 0, 15.5], 150, [{"type": "QuestClientC", "fields": giver_fields("Hilde", 10, {
        "talkText": pages(["Oh, bother! The wind took my letters right", "out of the post bag."],
                          ["Three of them, blown up the north street", "towards the school."],
                          ["Would you pick them up for me? I will", "pay you for your trouble."]),
        "ongoingQuestText": pages(["Three letters, up the north street.", "They glow a little in the light."]),
        "finishQuestText": pages(["All three! And hardly a crease.", "Here, take this for your trouble."]),
        "alreadyFinishText": pages(["The post goes out on time thanks to you."]),
        "beforeStartText": pages(["Not now, dear, the bell is ringing.", "Come back when the town is calm."])}, {
        "startConditionEvent": {"enable": True, "id": 2, "useValue": 1, "condition": "Below"}})}]))

    # Captain Brandt: the watch posts, once the letters are delivered (quest 11).
    posts = group("Watch Posts", [
        pickup("Post North", [0, 0, 40], 11, "#c84a3a", "mesh:Cylinder", (0.2, 0.5, 0.2)),
        pickup("Post East", [40, 0, 0], 11, "#c84a3a", "mesh:Cylinder", (0.2, 0.5, 0.2)),
        pickup("Post South", [0, 0, -40], 11, "#c84a3a", "mesh:Cylinder", (0.2, 0.5, 0.2))])
    objs.append(posts)
    objs.append(person("Brandt", [-15, 0, 2.5], 90, [{"type": "QuestClientC", "fields": giver_fields("Brandt", 11, {
        "talkText": pages(["The watch is short of hands. Walk the", "rounds for me: north, east and south."],
                          ["Touch each red post so my men know", "the round was walked."],
                          ["Do it, and the city will remember you."]),
        "ongoingQuestText": pages(["North, east and south. The red posts."]),
        "finishQuestText": pages(["A full round. Good work, recruit.", "Here is your pay."]),
        "alreadyFinishText": pages(["The watch sleeps easier. Carry on."]),
        "beforeStartText": pages(["I only trust folk the town trusts.", "Hilde says you have not helped her yet."])}, {
        "startConditionProgress": {"enable": True, "id": 10, "useValue": 11, "condition": "Bigger"}})}]))

    # Oskar the baker (QuestClientS, quest 12) and Ines the gardener (QuestClientS, quest 13).
    sacks = group("Flour Sacks", [
        pickup("Flour 1", [5.5, 0, -28], 12, "#efe6d0", "mesh:Sphere", (0.45, 0.4, 0.45)),
        pickup("Flour 2", [-5, 0, -30], 12, "#efe6d0", "mesh:Sphere", (0.45, 0.4, 0.45))])
    objs.append(sacks)
    objs.append(person("Oskar", [3.5, 0, -19], 200, [
        {"type": "DialogueC", "fields": talk_fields("Oskar", {"offerPrompt": False, "freezeTime": True})},
        {"type": "QuestClientS", "fields": giver_fields("Oskar", 12, {
            "talkText": pages(["The miller's cart lost two sacks of flour", "down the south street."],
                              ["No flour, no bread. Fetch them?"]),
            "ongoingQuestText": pages(["Two sacks, down the south street."]),
            "finishQuestText": pages(["Wonderful! Tomorrow's bread is saved.", "Take a coin and a warm roll."]),
            "alreadyFinishText": pages(["Best bread in the city, thanks to you."])})}]))
    weeds = group("Weeds", [
        pickup("Weed 1", [14.5, 0, 14], 13, "#3f7a2a", "mesh:Sphere", (0.4, 0.3, 0.4)),
        pickup("Weed 2", [16, 0, 10.5], 13, "#3f7a2a", "mesh:Sphere", (0.4, 0.3, 0.4)),
        pickup("Weed 3", [12.5, 0, 16.5], 13, "#3f7a2a", "mesh:Sphere", (0.4, 0.3, 0.4))])
    objs.append(weeds)
    objs.append(person("Ines", [12.5, 0, 12.8], 225, [
        {"type": "DialogueC", "fields": talk_fields("Ines", {"offerPrompt": False})},
        {"type": "QuestClientS", "fields": giver_fields("Ines", 13, {
            "talkText": pages(["Thistles in my planters again!", "Pull three of them, would you?"]),
            "ongoingQuestText": pages(["Three thistles, by the planters."]),
            "finishQuestText": pages(["Much better. The square looks loved again."]),
            "alreadyFinishText": pages(["The roses thank you. So do I."])})}]))

    # Old Tobias at the fountain: a chain of two quests (14, then 15) behind one talk.
    coin = group("Lucky Coin", [pickup("Coin", [-3, 0, -12.5], 14, "#ffc857", "mesh:Cylinder", (0.25, 0.03, 0.25))])
    candle = group("Shrine Candle", [pickup("Candle", [-6, 0, 19.5], 15, "#fff1c4", "mesh:Cylinder", (0.12, 0.3, 0.12))])
    objs += [coin, candle]
    chain_giver = lambda n, q, texts: {"name": n, "components": [{"type": "QuestClientC", "fields": giver_fields("Tobias", q, texts)}]}
    tobias = person("Tobias", [-3.5, 0, 5.2], 160, [{"type": "QuestTriggerC", "fields": {
        "questClients": ["obj:Tobias/First Wish", "obj:Tobias/Second Wish"], "caption": "Talk to Tobias"}}], [
        chain_giver("First Wish", 14, {
            "talkText": pages(["Sixty years I have thrown a coin in this", "fountain each morning."],
                              ["This morning I dropped it by the south", "benches. My eyes are not what they were."],
                              ["Find it for me, and I will tell you a secret."]),
            "ongoingQuestText": pages(["By the south benches, a gold coin."]),
            "finishQuestText": pages(["That is the one! Here, and now the secret:", "the old shrine by the north houses..."]),
            "alreadyFinishText": pages(["Splash! Good luck for both of us."])}),
        chain_giver("Second Wish", 15, {
            "talkText": pages(["...its candle went out the night my wife", "passed. Light it for me?"],
                              ["It stands by the first house of the north", "street, on the west side."]),
            "ongoingQuestText": pages(["The shrine by the first north house."]),
            "finishQuestText": pages(["I can see its glow from here.", "Thank you. Take this, with an old man's love."]),
            "alreadyFinishText": pages(["The candle burns. All is well."])})])
    objs.append(tobias)
    return objs


def main():
    write_block(SCENE, BEGIN, END, people())


if __name__ == "__main__":
    main()
