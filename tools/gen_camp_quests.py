#!/usr/bin/env python3
"""Writes the base camp's quest folk (the sergeant's kill quests, the herbalist's gathering,
the quartermaster's errands with the smith and the scout, the lamplighter's round) and the
things their quests ask for into scenes/BaseCamp.json, between the "camp quests" markers at
the end of its objects. Kills are counted by the corpses and shade crystals by the crystal
they drop (templates/corpses). Run it again after editing; the rest of the scene is left as
it is."""
import os

from gen_city_people import STYLE, giver_fields, group, pages, part, person, pickup
from scene_block import write_block

SCENE = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "BaseCamp.json")
BEGIN = "  // ---- camp quests (tools/gen_camp_quests.py) ----\n"
END = "  // ---- end of camp quests ----\n"

LOOKS = {  # skin, hair, coat, hat, beard, trousers, height (portraits in tools/gen_talk_art.py)
    "Vale": ("#d9a883", "#2e2a26", "#5b6b3a", "#3e4a2a", None, "#2e2a22", 1.06),
    "Wren": ("#f0cfae", "#c9803a", "#7a9a4a", None, None, "#4a3a28", 0.93),
    "Hugo": ("#e2b692", "#7a6a5a", "#8a5a2a", None, "#7a6a5a", "#3a2e24", 1.0),
    "Odo": ("#caa07a", "#1e1a16", "#35486a", "#22304a", None, "#22262e", 0.98),
    "Bram": ("#c98f68", "#3a2418", "#4a3a32", None, "#3a2418", "#2a2420", 1.1),
    "Nell": ("#eec4a0", "#5a3a1e", "#4f6a3a", "#3a4a2a", None, "#3a3a2a", 0.95),
}


def npc_fields(name, quest, normal, passed, extra=None):
    f = {"questId": quest, "speakerName": name, "textWindow": "texture:talk/box",
         "normalTalkText": normal, "conditionPassText": passed}
    f.update(STYLE)
    f.update(extra or {})
    return f


def chain(name, quests):
    """One character offering quests in turn: each is offered once the one before is cleared."""
    givers = [{"name": title, "components": [{"type": "QuestClientC", "fields": giver_fields(name, q, texts, extra)}]}
              for title, q, texts, extra in quests]
    return [{"type": "QuestTriggerC", "fields": {
        "questClients": ["obj:%s/%s" % (name, g["name"]) for g in givers], "caption": "Talk to " + name}}], givers


def herb(name, pos):
    return pickup(name, pos, 4, "#5fbf4a", "mesh:Sphere", (0.35, 0.28, 0.35))


def lantern(name, pos):
    """A lantern post on the lamplighter's round: walking up to it counts one step."""
    post = {"template": "props/LanternPost", "name": "Post", "transform": {"position": [0.9, 0, 0]}}
    counter = pickup("Wick", [0, 0, 0], 8, "#ffcf6a", "mesh:Sphere", (0.2, 0.2, 0.2))
    return {"name": name, "transform": {"position": pos}, "children": [post, counter]}


def camp_folk():
    objs = []
    comps, givers = chain("Vale", [
        ("Slime Cull", 1, {
            "talkText": pages(["Recruit! The slimes have come up from the", "arena again and bite at our stores."],
                              ["Cull five of them. The small ones in the", "meadow count as well as the big ones."]),
            "ongoingQuestText": pages(["Five slimes. Swing hard, keep moving."]),
            "finishQuestText": pages(["Five! You'll make a soldier yet.", "Take a potion, you've earned it."]),
            "alreadyFinishText": pages(["Good work on the slimes, recruit."])}, None),
        ("Brute Force", 2, {
            "talkText": pages(["An ogre guards the west lair of the arena.", "It has flattened two of my men."],
                              ["Bring it down. Lure it out alone: two", "at once will break you."]),
            "ongoingQuestText": pages(["The ogre in the west lair. One is enough."]),
            "finishQuestText": pages(["The brute is down? Then this spear", "is yours. Hunters swear by it."]),
            "alreadyFinishText": pages(["The men sleep better with that ogre gone."])}, None),
        ("Shades at Dusk", 3, {
            "talkText": pages(["The shades at the back of the arena", "throw fire from afar."],
                              ["Close in fast and put three of them down."]),
            "ongoingQuestText": pages(["Three shades. Do not trade spells with them."]),
            "finishQuestText": pages(["Three shades! Here, blue potions", "for the mana you burned."]),
            "alreadyFinishText": pages(["The arena is quieter at night now."])}, None),
        ("Arena Champion", 9, {
            "talkText": pages(["One last test, champion: ten more kills", "in the arena, any kind will do."],
                              ["Do it, and the camp's best axe is yours."]),
            "ongoingQuestText": pages(["Ten kills. The arena keeps count for me."]),
            "finishQuestText": pages(["Ten! The Battle Axe is yours,", "champion of the camp."]),
            "alreadyFinishText": pages(["Every recruit here wants to be you now."],
                                       ["The castle's herald is in the city, by the", "red banner south of the fountain.",
                                        "Go and hear him: the Warden is your size."])}, None)])
    objs.append(person("Vale", [4.2, 0, 10.4], 200, comps, givers, LOOKS))

    objs.append(group("Healing Herbs", [
        herb("Herb 1", [-17, 0, 14]), herb("Herb 2", [18.5, 0, 13.5]),
        herb("Herb 3", [-16.5, 0, -16]), herb("Herb 4", [21, 0, -7])]))
    comps, givers = chain("Wren", [
        ("Herb Gathering", 4, {
            "talkText": pages(["My satchel is empty and the wounded are", "many. Healing herbs grow past the fence."],
                              ["Four of them, around the camp. They", "glow a little green in the grass."]),
            "ongoingQuestText": pages(["Four herbs, all around the camp."]),
            "finishQuestText": pages(["Lovely, fresh ones! Two potions for you", "from the first brew."]),
            "alreadyFinishText": pages(["The wounded thank you, and so do I."])}, None),
        ("Crystal Shards", 5, {
            "talkText": pages(["Shades and ogres leave crystals when they", "fall. I need three for my tinctures."],
                              ["Pick them up before they fade away."]),
            "ongoingQuestText": pages(["Three shade crystals. They do not last long."]),
            "finishQuestText": pages(["Three crystals, still humming! Here,", "blue potions in return."]),
            "alreadyFinishText": pages(["My tinctures have never been stronger."])}, None)])
    objs.append(person("Wren", [-8.6, 0, -8.2], 50, comps, givers, LOOKS))

    comps, givers = chain("Hugo", [
        ("Word to the Smith", 6, {
            "talkText": pages(["The ogres have the smith worried sick.", "He is at his anvil by the south gate."],
                              ["Go and tell Bram the camp is safe,", "would you?"]),
            "ongoingQuestText": pages(["Bram, by the south gate. Tell him we hold."]),
            "finishQuestText": pages(["He is back at his anvil? Good.", "Here is something for the walk."]),
            "alreadyFinishText": pages(["The forge rings again. Good to hear."])}, None),
        ("The Lost Scout", 7, {
            "talkText": pages(["Bram says our scout Nell never came back", "from the eastern woods."],
                              ["Find her out past the east path and bring", "her word. Take the elixirs if you need them."]),
            "ongoingQuestText": pages(["Nell, in the eastern woods past the path."]),
            "finishQuestText": pages(["She is alive! Thank the stars.", "Three elixirs, as promised."]),
            "alreadyFinishText": pages(["Nell is resting in her tent. Well done."]),
            "beforeStartText": pages(["I have nothing for you until the smith", "has heard from us."])}, {
            "startConditionEvent": {"enable": True, "id": 1, "useValue": 1, "condition": "Equal"}})])
    objs.append(person("Hugo", [5.4, 0, 1.6], 290, comps, givers, LOOKS))

    objs.append(person("Bram", [1.8, 0, -10.2], 20, [{"type": "QuestProgressiveNPCC", "fields": npc_fields(
        "Bram", 6,
        pages(["Ogres at the gate and slimes in the stores.", "How is a smith to work like this?"]),
        pages(["The camp is safe? Hugo sent you?", "Then I can work again."],
              ["Tell him I will have the new blades", "by nightfall."]),
        {"startConditionEvent": {"enable": True, "id": 1, "useValue": 0, "condition": "Equal"},
         "setEventValueWhenFinish": {"enable": True, "eventId": 1, "values": 1, "setVal": "Equal"}})}], (), LOOKS))
    objs.append(person("Nell", [30, 0, 13], 250, [{"type": "QuestProgressiveNPCC", "fields": npc_fields(
        "Nell", 7,
        pages(["Shh. I am watching the arena from here."]),
        pages(["Hugo sent you? I twisted my ankle in", "the roots and lost the path."],
              ["Tell him I saw three new lairs. I will", "limp back by the path."]))}], (), LOOKS))

    objs.append(group("Lantern Round", [
        lantern("Lantern West", [-22, 0, 4]), lantern("Lantern North", [-14.5, 0, 23.5]),
        lantern("Lantern East", [24, 0, 8]), lantern("Lantern South", [-5, 0, -18])]))
    comps, givers = chain("Odo", [
        ("Night Watch", 8, {
            "talkText": pages(["Four lanterns ring the camp, and the wicks", "want trimming before dark."],
                              ["West, north, east and south of the fence.", "Walk up to each post."]),
            "ongoingQuestText": pages(["Four lanterns: west, north, east, south."]),
            "finishQuestText": pages(["All four trimmed. The watch will see", "them coming tonight."]),
            "alreadyFinishText": pages(["A fine round. The lanterns burn bright."])}, None)])
    objs.append(person("Odo", [-6.2, 0, 9.8], 150, comps, givers, LOOKS))
    return objs


def main():
    write_block(SCENE, BEGIN, END, camp_folk())


if __name__ == "__main__":
    main()
