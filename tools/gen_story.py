#!/usr/bin/env python3
"""Writes the main quest line and the joins between scenes, each scene's part between the
"story" markers at the end of its objects (the rest of the scene is left as it is), and the
small quest templates the line spawns (templates/quests/). Run it again after editing.

The line: Nadia, the teacher in the Classroom, gives "The Cupboard" (19), then "A Letter for
the Camp" (20), and takes in "Cast Down the Warden" (21), which the city's herald hands out.
  19  the cupboard lets its two young slimes out only while the quest is under way (switch
      40, set by templates/quests/CupboardRattle when the quest is taken, or when the
      Classroom opens with it under way);
  20  Vale reads the letter in BaseCamp: while the quest waits for him (switch 41, set by
      templates/quests/LetterWaiting), the camp shows "Vale With The Letter" in his place,
      whose talk counts the step (templates/quests/LetterCounter) and gives Vale back;
  21  the Warden's corpse counts it; Nadia's hand-in shows "The Ending": the cast gathered
      in the Classroom, a closing talk, "The End", the credits, the slot saved with the
      story counter "Campaign.Ended" raised, and the title.
Joins: the Castle's gate to City ("FromCastle", by the herald's banner), and the garden gate
between City and Rose ("FromCity" in Rose, "FromRose" in City).
The cast met in more than one place: Rose by the garden gate and Erica at the mall (until
they count the hero a friend), Kaoru's note on her desk and her sign at the camp's tent."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from gen_city_people import giver_fields, model, pages  # noqa: E402
from gen_event_scenes import image, look_rotation, obj, part, rect, say, sequence, step, talk_canvas, text  # noqa: E402
from scene_block import write_block  # noqa: E402
from scene_parts import mesh  # noqa: E402
import gen_camp_quests  # noqa: E402
import gen_companions  # noqa: E402
import gen_switch_scenes  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
BEGIN = "  // ---- story (tools/gen_story.py) ----\n"
END = "  // ---- end of story ----\n"

CUPBOARD_ARMED = 40  # global switch: the cupboard holds the slimes of quest 19
LETTER_WAITING = 41  # global switch: Vale has a letter to read (quest 20)


def teleporter(name, pos, yaw, to, spawn, children=()):
    t = {"template": "flow/Teleporter", "name": name, "transform": {"position": pos, "rotation": [0, yaw, 0]},
         "override": {"TeleporterC": {"teleportToMap": to, "spawnPointName": spawn}}}
    if children:
        t["children"] = list(children)
    return t


def spawn_point(name, pos, yaw):
    return {"name": name, "transform": {"position": pos, "rotation": [0, yaw, 0]}}


def switch_on(name, switch):
    """A template that sets a global switch on its first frame and goes."""
    return {"name": name, "components": sequence([
        step("ControlBoolean", intVar=switch, boolVar=True),
        step("DeleteObject", target="obj:" + name)], startCondition="AutoStart")}


# ---- Classroom: Nadia ---------------------------------------------------------------------

def nadia_chain():
    portrait = {"portrait": gen_switch_scenes.portrait_of("Nadia")}
    givers = [
        ("The Cupboard", 19, {
            "talkText": pages(["Ah, you are up at last. Class began an", "hour ago, but never mind that now."],
                              ["The supply cupboard by the bookshelves has", "rattled all morning. Something lives in it."],
                              ["Be a dear and see to it: give the doors a", "shove and deal with whatever comes out."]),
            "ongoingQuestText": pages(["The cupboard on the west wall, by the", "bookshelves. Give the doors a good shove."]),
            "finishQuestText": pages(["Slimes! In my chalk! Well done, really.", "Here, a potion for the scrapes."]),
            "alreadyFinishText": pages(["The cupboard is quiet and the chalk is safe."])},
         {"spawnPrefabWhenAccept": "template:quests/CupboardRattle"}),
        ("A Letter for the Camp", 20, {
            "talkText": pages(["Now, a proper errand. Take this letter to", "Captain Vale at the base camp."],
                              ["Out of the door into the city, then west", "down the street to the camp gate."],
                              ["He has been asking for help out there.", "Come back and tell me what he says."]),
            "ongoingQuestText": pages(["Captain Vale, at the base camp: west", "through the city gate. Mind the slimes."]),
            "finishQuestText": pages(["Vale read it, and sends his thanks? Good.", "You have grown up fast, you know."],
                                     ["Here, for the road. Though I suspect the", "road has bigger plans for you."]),
            "alreadyFinishText": pages(["Vale still writes to me about you.", "Only good things, mostly."])},
         {}),
        ("Cast Down the Warden", 21, {
            # Never offered here: the herald hands it out; Nadia points the way until then.
            "talkText": pages(["The castle's herald has the council's writ.", "Hear him out at the red banner."]),
            "beforeStartText": pages(["They say the castle's herald has come to", "town. He waits by the red banner,",
                                      "just south of the fountain."],
                                     ["Go and hear what the council wants.", "I have a feeling it is you."]),
            "ongoingQuestText": pages(["The Warden still holds the castle? The", "herald's road starts at the red banner."],
                                      ["Take friends along: the camp's tent has", "swords for hire, and the mall has company."]),
            "finishQuestText": pages(["You did it. The Warden has fallen and the", "castle is free again."],
                                     ["Stay a moment. Everyone wanted to be here."]),
            "alreadyFinishText": pages(["Class dismissed, hero. Come and visit", "now and then, will you?"])},
         {"startConditionProgress": {"enable": True, "id": 21, "useValue": 100, "condition": "Bigger"},
          "munculabis": "obj:The Ending"}),
    ]
    children = [{"name": title, "components": [{"type": "QuestClientC",
                                                "fields": giver_fields("Nadia", q, texts, dict(portrait, **extra))}]}
                for title, q, texts, extra in givers]
    comps = [{"type": "QuestTriggerC", "fields": {"questClients": ["obj:Nadia/" + c["name"] for c in children],
                                                  "caption": "Talk to Nadia"}}]
    return comps, children


# ---- Classroom: the ending ------------------------------------------------------------------

NADIA_AT = [-2.3, 0, 4.7]
HERO_MARK = [0.9, 0, 2.3]  # outside Nadia's volume, so E dismissing a line does not talk to her
ENDING = "Ending Canvas"
# Who gathers for the ending, where they stand (between the teacher's desk and the board,
# turned to the hero) and what each says; the hero's sibling is the one of the two who
# is not the hero.
GATHERED = [("Vale", [-3.7, 0, 3.9]), ("Kaoru", [-3.2, 0, 5.9]), ("Rose", [-0.9, 0, 5.9]),
            ("Erica", [0.5, 0, 5.9]), ("Elise", [1.9, 0, 5.9]), ("Stella", [3.3, 0, 5.8]),
            ("Cassie", [3.9, 0, 4.4]), ("Ken", [-4.4, 0, 5.1]), ("Sara", [-4.4, 0, 5.1])]
SPEAKERS = {"Nadia": "cast", "Vale": "talk", "Rose": "companions", "Erica": "cast", "Kaoru": "companions",
            "Elise": "companions"}  # the folders of their portraits


def figure(name):
    """A cast member as a figure of the closing scene: their own dress, standing idle."""
    if name in gen_camp_quests.LOOKS:
        m = model(gen_camp_quests.LOOKS[name])
    else:
        m = gen_switch_scenes.figure(name)
    m["components"] = [c for c in m["components"] if c["type"] != "CapsuleCollider"]  # only there for the camera
    return m


def gathered():
    people = []
    for name, pos in GATHERED:
        dx, dz = HERO_MARK[0] - pos[0], HERO_MARK[2] - pos[2]
        yaw = math.degrees(math.atan2(dx, dz))
        people.append(obj("Ending " + name, pos, [0, yaw, 0], children=[figure(name)]))
    people.append({"name": "Ending Sibling", "components": [{"type": "SetActivePlayerID", "fields": {
        "psatu": "obj:Ending Cast/Ending Sara", "pdua": "obj:Ending Cast/Ending Ken"}}]})
    return obj("Ending Cast", active=False, children=people)


def ending_canvas():
    c = talk_canvas(ENDING, "Class Dismissed")
    portraits = [obj("Portrait " + name, active=False, layer=5, comps=[
        rect((0.5, 0), (0.5, 0), (-478, 100), (150, 176), (0.5, 0)),
        {"type": "Image", "fields": {"sprite": "sprite:%s/portrait_%s" % (folder, name.lower()), "raycastTarget": False}}])
        for name, folder in SPEAKERS.items()]
    c["children"][1:1] = portraits  # under the box's words, over nothing else
    card = obj("The End", active=False, layer=5, comps=[
        rect((0.5, 0.5), (0.5, 0.5), (0, 20), (900, 160)), text(96, "#f3d27a", "The End", True, "MiddleCenter")])
    lines = [(44, "#f3d27a", "Emberfall"), (22, "#bdb6a4", ""),
             (26, "#f2ede0", "Nadia, the teacher"), (26, "#f2ede0", "Vale, captain of the base camp"),
             (26, "#f2ede0", "Herald Aldric of the Warden's Council"), (26, "#f2ede0", "Rose of the rose garden"),
             (26, "#f2ede0", "Erica of the club room"), (26, "#f2ede0", "Kaoru, Elise, Cassie, Stella and Ken,"),
             (26, "#f2ede0", "the party"), (26, "#f2ede0", "Sara, who raced you to the fountain"),
             (22, "#bdb6a4", ""), (26, "#d8a93a", "and the Warden, who is not coming back"), (22, "#bdb6a4", ""),
             (26, "#bdb6a4", "Made with SDL2, OpenGL, Bullet, Recast and Detour,"),
             (26, "#bdb6a4", "Dear ImGui, GLM, nlohmann-json and SQLite"), (22, "#bdb6a4", ""),
             (34, "#f3d27a", "Thank you for playing")]
    rows, y = [], 0
    for i, (size, colour, words) in enumerate(lines):
        rows.append(obj("Credit %d" % (i + 1), layer=5, comps=[
            rect((0, 1), (1, 1), (0, -y), (0, size + 14), (0.5, 1)), text(size, colour, words, i in (0, 16), "MiddleCenter")]))
        y += size + 18
    roll = obj("Credits Roll", active=False, layer=5, children=rows, comps=[
        rect((0.5, 0), (0.5, 0), (0, 0), (1000, y), (0.5, 1)), image("#00000000")])
    c["children"] += [card, roll]
    return c


def line(speaker, words):
    """A line of the closing talk, with the speaker's own portrait."""
    return say(ENDING, speaker, words, portrait=False, imageVar=f"obj:{ENDING}/Portrait {speaker}#Image",
               colorVar="#ffffff")


def shot(name, eye, at):
    return obj(name, eye, look_rotation(eye, at))


def ending():
    me = "obj:The Ending"
    fader = f"obj:{ENDING}/Fader#Image"
    steps = [
        step("SetObjectAtObjectPosition", targetIsPlayer=True, target2="obj:Ending Hero Mark",
             note="the hero stands before the class"),
        step("FadeImage", imageVar=fader, colorVar=[0, 0, 0, 0], colorVar2=[0, 0, 0, 1], floatVar3=0.6),
        step("Wait", floatVar=0.6),
        step("EnableObject", target="obj:Ending Cast"),
        step("SetCameraTarget", target="obj:Ending Shot Room", boolVar2=True, boolVar3=True),
        step("PlayBGM", target=me, audiClip="audio:music/title", boolVar2=True),
        step("FadeImage", imageVar=fader, colorVar=[0, 0, 0, 1], colorVar2=[0, 0, 0, 0], floatVar3=1.2),
        step("MoveImage", imageVar=f"obj:{ENDING}/Title Card#Image", vector3Var=[0, -24, 0], floatVar4=240),
        step("Wait", floatVar=2.0),
        step("LookAtTarget", target="obj:Nadia", boolVar3=True, boolVar2=True),
        step("SetCameraTarget", target="obj:Ending Shot Nadia", boolVar2=True, boolVar3=True),
        line("Nadia", "Quiet down, everyone. The herald rode back this morning: the Warden is gone, "
                             "and the castle's gates stand open again."),
        line("Nadia", "And the one who did it used to sleep in the back row of this very class."),
        step("SetCameraTarget", target="obj:Ending Shot Cast", boolVar2=True, boolVar3=True),
        line("Vale", "The camp holds and the arena is quiet. I owe you a drink, recruit. A juice, "
                            "in here."),
        line("Rose", "I brought roses from the garden. The red ones: they open at dusk, and it is "
                            "nearly dusk."),
        line("Erica", "I am painting this. Hold still, and try to look heroic."),
        line("Kaoru", "Next time, wait for the rest of us before you storm a castle."),
        line("Elise", "I read every book in the castle library on the way out. Well, two."),
        step("SetCameraTarget", target="obj:Ending Shot Room", boolVar2=True, boolVar3=True),
        line("Nadia", "Class dismissed. For good, this time. Thank you, all of you."),
        step("PlayOneShotAudio", target=me, audiClip="audio:sfx/levelup"),
        step("DisableObject", target=f"obj:{ENDING}/Title Card"),
        step("FadeImage", imageVar=fader, colorVar=[0, 0, 0, 0], colorVar2=[0, 0, 0, 1], floatVar3=1.5),
        step("Wait", floatVar=1.5),
        step("EnableObject", target=f"obj:{ENDING}/The End"),
        step("Wait", floatVar=3.0),
        step("DisableObject", target=f"obj:{ENDING}/The End"),
        step("MoveImage", imageVar=f"obj:{ENDING}/Credits Roll#Image", vector3Var=[0, 1400, 0], floatVar4=150),
        step("Wait", floatVar=9.5, note="the credits roll"),
        step("EnableObject", target="obj:Ending Record", note="the slot keeps the ending"),
        step("Wait", floatVar=0.5),
        step("ChangeScene", stringVar="Title"),
    ]
    room_eye, cast_eye, nadia_eye = [2.6, 2.7, -4.8], [-0.8, 2.5, -1.2], [-0.3, 1.8, 1.4]
    return [
        obj("The Ending", NADIA_AT, active=False, comps=[
            {"type": "AudioSource", "fields": {"playOnAwake": False, "music": True, "volume": 0.6}}] +
            sequence(steps, startCondition="AutoStart", freezePlayerDuringEvent=True, lockCam=True)),
        obj("Ending Record", active=False, comps=[{"type": "SetPref", "fields": {"prefs": "Campaign.Ended"}},
                                                 {"type": "SaveOnShowC"}]),
        obj("Ending Hero Mark", HERO_MARK, look_rotation(HERO_MARK, [0, 0, 6])),
        shot("Ending Shot Room", room_eye, [-0.6, 1.0, 4.8]),
        # Aimed low, so the faces stand above the box of the lines.
        shot("Ending Shot Cast", cast_eye, [-0.3, 0.8, 5.0]),
        shot("Ending Shot Nadia", nadia_eye, [NADIA_AT[0], 0.9, NADIA_AT[2]]),
        gathered(), ending_canvas()]


def classroom():
    comps, givers = nadia_chain()
    nadia = obj("Nadia", NADIA_AT, [0, 160, 0], comps=[
        {"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 2.4, "isTrigger": True}},
        {"type": "AudioSource", "fields": {"volume": 0.3}}] + comps, children=[gen_switch_scenes.figure("Nadia")] + givers)
    # The cupboard holds its slimes again whenever the Classroom opens with quest 19 under way.
    rattle = {"name": "Cupboard Rattle Check", "transform": {"position": [-8.45, 0, 4.6]},
              "components": [{"type": "SpawnFromQuestC", "fields": {
                  "questId": 19, "spawnPrefab": "template:quests/CupboardRattle", "progressBelow": 2}}]}
    return [nadia, rattle, kaorus_note()] + ending()


# ---- BaseCamp: Vale reads the letter -------------------------------------------------------

VALE_AT = [4.2, 0, 10.4]
VALE_YAW = 200


def basecamp():
    c = "Letter Canvas"
    figure = model(gen_camp_quests.LOOKS["Vale"])
    letter = obj("Vale With The Letter", VALE_AT, [0, VALE_YAW, 0], active=False, comps=[
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 2.4, "center": [0, 1, 0]}},
        {"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.5}}] + sequence([
            step("LookAtTarget", targetIsPlayer=True, target2="obj:Vale With The Letter", boolVar2=True),
            step("LookAtTarget", target="obj:Vale With The Letter", boolVar3=True, boolVar2=True),
            say(c, "Vale", "A letter from Nadia? She taught me my letters, back when this camp was a "
                           "hay field. Let me see...", tint="#5b6b3a"),
            step("PlayOneShotAudio", target="obj:Vale With The Letter", audiClip="audio:sfx/open"),
            say(c, "Vale", "\"Here is my best student. Keep them busy, and send them home in one piece.\" "
                           "Ha! That is her, all right.", tint="#5b6b3a"),
            say(c, "Vale", "Welcome to the camp, recruit. Talk to me again when you are ready to work: "
                           "the slimes will not cull themselves. And tell Nadia the camp holds.", tint="#5b6b3a"),
            step("SpawnPrefabAtObject", target="obj:Vale With The Letter", objectVar="template:quests/LetterCounter"),
            step("ControlBoolean", intVar=LETTER_WAITING, boolVar=False, note="Vale's own talk comes back"),
        ], startCondition="KeyTrigger", buttonTxt="Give Vale the letter", freezePlayerDuringEvent=True),
        children=[figure])
    # One of the two stands by the fire: Vale with the letter while it waits, else Vale.
    watch = {"name": "Letter Watch", "components": [
        {"type": "SpawnConditionBool", "fields": {
            "boolId": LETTER_WAITING, "condition": True, "targetObject": "obj:Vale With The Letter",
            "eventAction": "Enable", "keepUpdate": True, "stopCheckingWhenPass": False, "disableWhenFail": True}},
        {"type": "SpawnConditionBool", "fields": {
            "boolId": LETTER_WAITING, "condition": False, "targetObject": "obj:Vale",
            "eventAction": "Enable", "keepUpdate": True, "stopCheckingWhenPass": False, "disableWhenFail": True}}]}
    check = {"name": "Letter Check", "transform": {"position": VALE_AT},
             "components": [{"type": "SpawnFromQuestC", "fields": {
                 "questId": 20, "spawnPrefab": "template:quests/LetterWaiting", "progressBelow": 1}}]}
    return [letter, watch, check, talk_canvas(c), kaorus_sign()]


# ---- City: the garden gate and the way back from the castle --------------------------------

def garden_arch():
    hedge = "#2f6a34"
    size = [0.7, 2.2, 0.7]
    solid = lambda name, x: gen_switch_scenes.solid(name, [x, 1.1, 0], size, [
        mesh("Leaves", [0, 0, 0], size, "Cube", "foliage", hedge)])
    kids = [solid("Hedge L", -1.9), solid("Hedge R", 1.9),
            mesh("Arch", [0, 2.75, 0], [4.5, 0.5, 0.8], "Cube", "foliage", hedge),
            part("Sign", [0, 3.4, 0.45], [1.6, 0.45, 0.06], "#f2ece0", "mesh:Cube")]
    for i, (x, y) in enumerate(((-1.9, 2.3), (-1.2, 3.0), (0, 3.05), (1.2, 3.0), (1.9, 2.3), (-1.9, 1.4), (1.9, 1.5))):
        kids.append(part("Rose %d" % (i + 1), [x, y, 0.42], [0.32, 0.32, 0.32],
                         ("#e0405a", "#f29ab0", "#fff4f0", "#c21e3a")[i % 4], "mesh:Sphere"))
    return kids


GARDEN_GATE = [19, 0, 19]
GARDEN_YAW = 225  # its face towards the square


def city():
    return [
        teleporter("Garden Gate", GARDEN_GATE, GARDEN_YAW, "Rose", "FromCity", garden_arch()),
        spawn_point("FromRose", [16.2, 0, 16.2], GARDEN_YAW),
        # By the herald's red banner, facing the square.
        spawn_point("FromCastle", [-0.6, 0, -13.4], 0),
    ] + rose_in_the_city()


# ---- The cast met in more than one place ---------------------------------------------------

def note(name, pos, yaw, caption, title, lines, children=()):
    """Something the hero reads with E: a note, a sign."""
    return {"name": name, "transform": {"position": pos, "rotation": [0, yaw, 0]},
            "components": [{"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 1.5, "isTrigger": True}},
                           {"type": "NoticeBoardC", "fields": {"caption": caption, "title": title, "lines": lines}}],
            "children": list(children)}


def until_friends(name, *keys):
    """Hides the scene's `name` once any of the counters `keys` is 1 or more: the
    character is met elsewhere from then on (a friend in their own place, or in the party)."""
    return {"name": name + " Elsewhere", "components": [
        {"type": "SetNotActivePref", "fields": {"hilang": "obj:" + name, "prefs": key}} for key in keys]}


def rose_in_the_city():
    rose = gen_switch_scenes.talker("Rose", [21.2, 0, 16.2], 250, pages(
        ["Oh! Are you looking for the garden too?", "It is just through this gate."],
        ["Grandmother's roses are all in bloom.", "Come in and say hello: I will be by the", "east bed."]))
    return [rose, until_friends("Rose", "LoveRose", "Roselove")]


def erica_at_the_mall():
    erica = gen_switch_scenes.talker("Erica", [10.6, 0, -8.6], 250, pages(
        ["Shh, I am sketching the lilies. The light in", "here is all wrong, but the colours..."],
        ["I paint in the club room at school, up from", "the classroom through the ring. Come and see?"]))
    return [erica, until_friends("Erica", "LoveErica")]


def kaorus_note():
    paper = [part("Paper", [0, 0.81, 0], [0.3, 0.01, 0.4], "#f4ecd8", "mesh:Cube", [0, 14, 0]),
             part("Ink", [0.18, 0.84, -0.12], [0.06, 0.06, 0.06], "#1e2a4a", "mesh:Cylinder")]
    return note("Kaoru's Note", [-5.4, 0, -1.4], 0, "Read Kaoru's note", "A note on Kaoru's desk", [
        "Teacher, I am sorry.",
        "I have gone to the base camp to sell my sword:",
        "the tent with the red stripes, by the west fence.",
        "I will be back for the exams. Probably.",
        "                                        Kaoru"], paper)


def kaorus_sign():
    card = [part("Stake", [0, 0.7, 0.03], [0.07, 0.7, 0.07], "#6b4a2b", "mesh:Cylinder"),
            part("Card", [0, 1.4, 0], [0.6, 0.4, 0.03], "#f2ece0", "mesh:Cube"),
            part("Pin", [0, 1.58, -0.03], [0.05, 0.05, 0.05], "#c21e3a", "mesh:Sphere")]
    return note("Kaoru's Sign", [-12, 0, 4.6], 180, "Read the sign", "Pinned to the red tent", [
        "SWORDS FOR HIRE",
        "Kaoru, Elise, Rose, Stella and more:",
        "ask at the post by the banner.",
        "Pay up front. We fight beside you, not for you."], card)


# ---- Rose and Castle: the other ends of the joins -------------------------------------------

def rose():
    return [spawn_point("FromCity", [0, 0, -10.8], 0)]


def castle():
    return [teleporter("Gate To City", [0, 0, -6.4], 0, "City", "FromCastle")]


# ---- writing ---------------------------------------------------------------------------------

SCENES = {"Classroom": classroom, "BaseCamp": basecamp, "City": city, "Rose": rose, "Castle": castle,
          "Mall": erica_at_the_mall}

TEMPLATES = {
    "CupboardRattle": ("The classroom cupboard holds the slimes of \"The Cupboard\" (switch %d)." % CUPBOARD_ARMED,
                       switch_on("CupboardRattle", CUPBOARD_ARMED)),
    "LetterWaiting": ("Vale has Nadia's letter to read (switch %d)." % LETTER_WAITING,
                      switch_on("LetterWaiting", LETTER_WAITING)),
    "LetterCounter": ("Vale read the letter: one step of \"A Letter for the Camp\".",
                      {"name": "LetterCounter", "components": [{"type": "QuestProgressiveC", "fields": {"questId": 20}}]}),
}


def write_scene(name):
    write_block(os.path.join(ROOT, "scenes", name + ".json"), BEGIN, END, SCENES[name]())


def write_templates():
    for name, (about, template) in TEMPLATES.items():
        with open(os.path.join(ROOT, "templates", "quests", name + ".json"), "w") as f:
            f.write("// Generated by tools/gen_story.py. %s\n" % about)
            f.write(json.dumps(template, indent=1) + "\n")


if __name__ == "__main__":
    write_templates()
    for scene in SCENES:
        write_scene(scene)
