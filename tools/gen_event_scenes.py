#!/usr/bin/env python3
"""Writes the scripted events of the scenes, each into its own block of the scene's
objects: the herald's cut-scene in City (it ends in the castle, at the spawn point
this also writes into Castle), the bounty board and the rumbling ground in BaseCamp, and the
cupboard ambush in Classroom. Run it again after editing; the rest of each scene is left as
it is. Steps name their jump targets by label; the labels become step numbers here."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import scene_block  # noqa: E402

SCENES = os.path.join(os.path.dirname(__file__), "..", "content", "scenes")


# ---- small builders ----------------------------------------------------------------------

def mesh(mesh_name, colour, material="material:part", shadows=True):
    fields = {"mesh": mesh_name, "material": material, "color": colour}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        t["rotation"] = [round(v, 2) for v in rot]
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def part(name, pos, scale, colour, mesh_name="mesh:Capsule", rot=None):
    return obj(name, pos, rot, scale, [mesh(mesh_name, colour)])


def look_rotation(eye, at):
    """Euler angles (pitch, yaw, 0) that look from eye to at (left-handed, Y up)."""
    dx, dy, dz = at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0]


def humanoid(name, coat, trim, skin, hair, extras_body=(), extras_head=(), extras_arm=(), comps=None,
             pos=None, rot=None, active=True):
    """A character on the humanoid rig (the parts the humanoid clips move)."""
    head = [part("Hair", [0, 0.18, -0.06], [1.05, 0.7, 1.05], hair, "mesh:Sphere"),
            part("Eye L", [-0.2, 0.05, 0.45], [0.14, 0.16, 0.08], "#1a1a22", "mesh:Sphere"),
            part("Eye R", [0.2, 0.05, 0.45], [0.14, 0.16, 0.08], "#1a1a22", "mesh:Sphere")] + list(extras_head)
    children = [
        obj("Body", [0, 1.08, 0], None, [0.46, 0.34, 0.3], [mesh("mesh:Capsule", coat)], list(extras_body)),
        part("Belt", [0, 0.86, 0], [0.44, 0.04, 0.3], trim, "mesh:Cylinder"),
        obj("Head", [0, 1.6, 0], None, [0.34, 0.36, 0.34], [mesh("mesh:Sphere", skin)], head),
        obj("ArmL", [-0.3, 1.34, 0], children=[part("Mesh", [0, -0.26, 0], [0.13, 0.27, 0.13], coat)]),
        obj("ArmR", [0.3, 1.34, 0], children=[part("Mesh", [0, -0.26, 0], [0.13, 0.27, 0.13], coat)] +
            list(extras_arm)),
        obj("LegL", [-0.12, 0.78, 0], children=[part("Mesh", [0, -0.39, 0], [0.16, 0.39, 0.16], trim, "mesh:Cylinder")]),
        obj("LegR", [0.12, 0.78, 0], children=[part("Mesh", [0, -0.39, 0], [0.16, 0.39, 0.16], trim, "mesh:Cylinder")]),
    ]
    return obj(name, pos, rot, None, comps, children, active)


def step(kind, **fields):
    return {"type": kind, **fields}


def sequence(steps, **activator):
    """The components of a sequence: its activator, then one EventSetting per step.
    A step's "label" names it; "to", "pass" and "fail" name the labels it jumps to."""
    labels = {s.pop("label"): i for i, s in enumerate(steps) if "label" in s}
    comps = [{"type": "EventActivator", "fields": activator}]
    for s in steps:
        kind = s.pop("type")
        fields = {"type": kind}
        if "to" in s:
            fields["intVar"] = labels[s.pop("to")]
        if "pass" in s:
            fields["intVar3"] = labels[s.pop("pass")]
        if "fail" in s:
            fields["intVar4"] = labels[s.pop("fail")]
        fields.update(s)
        comps.append({"type": "EventSetting", "fields": fields})
    return comps


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size),
                                                "pivot": list(pivot)}}


def image(colour):
    return {"type": "Image", "fields": {"color": colour, "raycastTarget": False}}


def text(size, colour, words="", bold=False, align="UpperLeft"):
    fields = {"text": words, "fontSize": size, "color": colour, "alignment": align, "raycastTarget": False}
    if bold:
        fields["font"] = "font:DejaVuSans-Bold"
    return {"type": "Text", "fields": fields}


def talk_canvas(name, title=None):
    """The widgets the dialogue steps show: a box at the bottom, a portrait, the speaker's
    name and the typed line; with a title, also a full-screen fader and a title card."""
    kids = []
    if title:
        kids.append(obj("Title Card", comps=[rect((0.5, 1), (0.5, 1), (0, 120), (640, 78), (0.5, 1)),
                                             image("#1d1a2ae6")],
                        children=[obj("Title Edge", comps=[rect((0, 0), (1, 0), (0, 0), (0, 4), (0.5, 0)),
                                                           image("#d8a93a")], layer=5),
                                  obj("Title Text", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                                           text(34, "#f3d27a", title, True, "MiddleCenter")],
                                      layer=5)], layer=5))
    # The box sits above the skill bar at the bottom centre of the hero's interface.
    kids += [
        obj("Box", comps=[rect((0.5, 0), (0.5, 0), (40, 100), (860, 176), (0.5, 0)), image("#1b1826eb")],
            children=[obj("Box Edge", comps=[rect((0, 1), (1, 1), (0, 0), (0, 4), (0.5, 1)), image("#d8a93a")],
                          layer=5),
                      obj("Hint", comps=[rect((1, 0), (1, 0), (-16, 10), (160, 24), (1, 0)),
                                         text(16, "#bdb6a4", "E or tap: go on", align="LowerRight")], layer=5)],
            active=False, layer=5),
        obj("Portrait", comps=[rect((0.5, 0), (0.5, 0), (-478, 100), (150, 176), (0.5, 0)), image("#3a3346")],
            children=[obj("Collar", comps=[rect((0.5, 0), (0.5, 0), (0, 8), (128, 44), (0.5, 0)), image("#d8a93a")],
                          layer=5),
                      obj("Face", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 12), (84, 92)), image("#f0c8a0")],
                          layer=5),
                      obj("Eye L", comps=[rect((0.5, 0.5), (0.5, 0.5), (-17, 18), (10, 12)), image("#1a1a22")],
                          layer=5),
                      obj("Eye R", comps=[rect((0.5, 0.5), (0.5, 0.5), (17, 18), (10, 12)), image("#1a1a22")],
                          layer=5),
                      obj("Mouth", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, -14), (26, 5)), image("#8a3a3a")],
                          layer=5),
                      obj("Cap", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 60), (104, 30)), image("#2a2230")],
                          layer=5),
                      obj("Feather", comps=[rect((0.5, 0.5), (0.5, 0.5), (40, 74), (12, 40)), image("#f2ede0")],
                          layer=5)], active=False, layer=5),
        obj("Speaker", comps=[rect((0.5, 0), (0.5, 0), (-370, 236), (400, 34), (0, 0)),
                              text(24, "#f3d27a", bold=True)], active=False, layer=5),
        obj("Line", comps=[rect((0.5, 0), (0.5, 0), (-370, 116), (800, 116), (0, 0)),
                           text(24, "#f2ede0")], active=False, layer=5),
    ]
    if title:
        kids.append(obj("Fader", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)), image("#00000000")], layer=5))
    # A cut-scene's canvas (the one with a fader) draws above the hero's interface (20).
    order = 30 if title else 20
    return obj(name, comps=[{"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": order}},
                            {"type": "RectTransform"}], children=kids, layer=5)


def say(canvas, speaker, words, portrait=True, tint="#3a3346", **extra):
    fields = {**extra, "message": words, "stringVar": speaker, "showText": f"obj:{canvas}/Line#Text",
              "nameText": f"obj:{canvas}/Speaker#Text", "textBoxVar": f"obj:{canvas}/Box#Image"}
    if portrait:
        fields["imageVar"] = f"obj:{canvas}/Portrait#Image"
        fields["colorVar"] = tint
    return step("Dialogue", **fields)


# ---- City: the herald of the castle --------------------------------------------------------

STAND = [-3.4, 0, -16.5]
LISTEN = [-3.0, 0, -14.6]  # where the hero is placed to listen
PATH_START = [-1.4, 0, -38]
PATH_END = [-1.4, 0, -17.2]
CANVAS = "Herald Canvas"
WRIT_STATE = 23  # the global variable the herald reads quest 21's state into


def back_to_the_street():
    """The end of a call that handed nothing over: the square as it was (its light, air
    and music), the camera back on the hero, and no road to the castle. The herald and
    his squire stay by the banner."""
    fader = f"obj:{CANVAS}/Fader#Image"
    return [
        step("FadeImage", imageVar=fader, colorVar=[0, 0, 0, 0], colorVar2=[0, 0, 0, 1], floatVar3=0.6),
        step("Wait", floatVar=0.6),
        step("DisableObject", target=f"obj:{CANVAS}/Title Card"),
        step("LightEditor", lightVar="obj:Herald Lantern#Light", colorVar="#ffd89a", lightIntesity=0,
             floatVar2=0, floatVar3=0.5),
        step("AmbientEditor", colorVar="#cfd8e0", floatVar=0.008, matVar="material:sky"),
        step("PlayBGM", target="obj:Music", audiClip="audio:music/town", boolVar2=True),
        step("SetCameraTarget", targetIsPlayer=True),
        step("LockCamera", boolVar=False),
        step("FadeImage", imageVar=fader, colorVar=[0, 0, 0, 1], colorVar2=[0, 0, 0, 0], floatVar3=0.6),
        step("BreakEvent"),
    ]


def city():
    mid = [(LISTEN[0] + PATH_END[0]) / 2, 1.35, (LISTEN[2] + PATH_END[2]) / 2]
    d = [PATH_END[0] - LISTEN[0], PATH_END[2] - LISTEN[2]]
    n = math.hypot(*d)
    d = [d[0] / n, d[1] / n]
    side = [-d[1], d[0]]  # to the east of the pair
    two_eye = [mid[0] + side[0] * 4.2, 2.05, mid[2] + side[1] * 4.2]
    over_eye = [LISTEN[0] - d[0] * 1.9 + side[0] * 0.45, 2.1, LISTEN[2] - d[1] * 1.9 + side[1] * 0.45]
    street_eye = [LISTEN[0] + 1.9, 2.3, LISTEN[2] + 1.6]
    head = [PATH_END[0], 1.1, PATH_END[2]]
    shots = [
        obj("Herald Shot Street", street_eye, look_rotation(street_eye, [-1.4, 1.3, -32])),
        # Aimed low, so the two stand above the dialogue box.
        obj("Herald Shot Two", two_eye, look_rotation(two_eye, [mid[0], 0.85, mid[2]])),
        obj("Herald Shot Over", over_eye, look_rotation(over_eye, head)),
        obj("Herald Path End", PATH_END),
        obj("Herald Listen Spot", LISTEN, look_rotation(LISTEN, [PATH_END[0], 0, PATH_END[2]])),
        obj("Squire Mark", [-0.1, 0, -18.6], [0, -40, 0]),
    ]
    banner = [
        part("Post", [0, 1.3, 0], [0.14, 1.3, 0.14], "#6b4a2b", "mesh:Cylinder"),
        part("Arm", [0.45, 2.5, 0], [1.0, 0.07, 0.07], "#6b4a2b", "mesh:Cube"),
        part("Banner", [0.55, 1.85, 0], [0.7, 1.15, 0.04], "#a8242f", "mesh:Cube"),
        part("Banner Trim", [0.55, 1.26, 0], [0.72, 0.08, 0.05], "#d8a93a", "mesh:Cube"),
        part("Tower", [0.55, 1.95, -0.03], [0.2, 0.42, 0.02], "#f3d27a", "mesh:Cube"),
        part("Tower L", [0.4, 1.86, -0.03], [0.1, 0.24, 0.02], "#f3d27a", "mesh:Cube"),
        part("Tower R", [0.7, 1.86, -0.03], [0.1, 0.24, 0.02], "#f3d27a", "mesh:Cube"),
        part("Base", [0, 0.06, 0], [0.7, 0.12, 0.7], "#8a8f99", "mesh:Cylinder"),
        obj("Bell", [-0.05, 2.32, 0.0], comps=[{"type": "Animation", "fields": {"clips": ["clip:prop/pulse"]}}],
            children=[part("Cup", [0, 0, 0], [0.26, 0.22, 0.26], "#d8a93a", "mesh:Sphere"),
                      part("Clapper", [0, -0.12, 0], [0.07, 0.07, 0.07], "#5a4a2a", "mesh:Sphere")]),
    ]
    lantern = obj("Herald Lantern", [-2.2, 2.6, -18.2], comps=[
        {"type": "Light", "fields": {"type": "Point", "color": "#ffd89a", "intensity": 0, "range": 9}}])
    seal = obj("Seal", [0.2, 1.0, 0.35], active=False,
               comps=[{"type": "Animation", "fields": {"clips": ["clip:prop/spin", "clip:prop/pop"]}}],
               children=[part("Disc", [0, 0, 0], [0.34, 0.04, 0.34], "#f3d27a", "mesh:Cylinder", [90, 0, 0]),
                         part("Wax", [0, 0, 0.03], [0.18, 0.03, 0.18], "#a8242f", "mesh:Cylinder", [90, 0, 0])])
    herald = humanoid(
        "Herald", "#a8242f", "#2a2230", "#e9c39b", "#3a2a1e",
        extras_body=[part("Tabard", [0, -0.1, 0.52], [0.8, 1.1, 0.1], "#d8a93a", "mesh:Cube"),
                     part("Tabard Tower", [0, 0.05, 0.6], [0.34, 0.5, 0.05], "#a8242f", "mesh:Cube")],
        extras_head=[part("Hat", [0, 0.5, 0], [1.1, 0.3, 1.1], "#2a2230", "mesh:Cylinder"),
                     part("Feather", [0.35, 0.85, -0.2], [0.16, 0.7, 0.16], "#f2ede0", "mesh:Capsule", [0, 0, -25])],
        extras_arm=[part("Horn", [0.02, -0.52, 0.18], [0.07, 0.07, 0.36], "#d8a93a", "mesh:Cylinder", [90, 0, 0])],
        comps=[{"type": "Animation", "fields": {"clips": ["clip:humanoid/walk", "clip:humanoid/talk"]}}],
        pos=PATH_START, active=False)
    herald["children"].append(seal)
    squire = humanoid("Squire", "#2f5fa8", "#3a3048", "#d8a57e", "#1e1a18",
                      extras_head=[part("Helm", [0, 0.3, 0], [1.08, 0.55, 1.08], "#8a8f99", "mesh:Sphere")],
                      extras_arm=[part("Pennant Pole", [0, -0.5, 0.2], [0.04, 0.9, 0.04], "#6b4a2b", "mesh:Cylinder"),
                                  part("Pennant", [0, 0.25, 0.42], [0.02, 0.25, 0.4], "#d8a93a", "mesh:Cube")],
                      comps=[{"type": "Animator", "fields": {"controller": "animator:humanoid"}}],
                      pos=[-0.2, 0, -24], active=False)
    bell = obj("Herald Bell", STAND, comps=[{"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.7}}] +
               sequence([
                   step("ControlVariable", intVar=22, math="Equal", intVar2=0, note="rings three times"),
                   step("PlayOneShotAudio", label="ring", target="obj:Herald Bell", audiClip="audio:sfx/levelup"),
                   step("PlayLegacyAnimation", target="obj:Herald Stand/Bell", animClip="clip:prop/pulse"),
                   step("Wait", floatVar=1.1),
                   step("ControlVariable", intVar=22, math="Plus", intVar2=1),
                   step("ConditionCheck", intVar=22, condi="GreaterOrEqual", intVar2=3, **{"pass": "done", "fail": "ring"}),
                   step("BreakEvent", label="done"),
               ], startCondition="None"))
    W = "obj:Herald"
    steps = [
        step("FreezeAll", boolVar=True, note="nothing else starts while the herald speaks"),
        step("LookAtTarget", targetIsPlayer=True, target2="obj:Herald Path End", boolVar2=True),
        step("PlayBGM", target="obj:Herald Stand", audiClip="audio:music/title", boolVar2=True),
        step("FadeImage", imageVar=f"obj:{CANVAS}/Fader#Image", colorVar=[0, 0, 0, 0], colorVar2=[0, 0, 0, 1],
             floatVar3=0.5),
        step("Wait", floatVar=0.5),
        step("SetObjectLocation", target=W, vector3Var=PATH_START, note="the arrival"),
        step("SetObjectRotation", target=W, vector3Var=[0, 0, 0]),
        step("EnableObject", target=W),
        step("SetObjectAtObjectPosition", target="obj:Squire", target2="obj:Squire Mark"),
        step("SetObjectAtObjectPosition", targetIsPlayer=True, target2="obj:Herald Listen Spot"),
        step("SetCameraTarget", target="obj:Herald Shot Street", boolVar2=True, boolVar3=True),
        step("FadeImage", imageVar=f"obj:{CANVAS}/Fader#Image", colorVar=[0, 0, 0, 1], colorVar2=[0, 0, 0, 0],
             floatVar3=0.8),
        step("MoveImage", imageVar=f"obj:{CANVAS}/Title Card#Image", vector3Var=[0, -24, 0], floatVar4=240),
        step("ActivateOtherEvent", eventVar="obj:Herald Bell"),
        step("PlayLegacyAnimation", target=W, animClip="clip:humanoid/walk"),
        step("MoveObjectTowards", target=W, target2="obj:Herald Path End", floatVar=3.6, floatVar2=0.05,
             boolVar2=True, boolVar3=True, sendBack=True, stopMoving=True),
        step("PlayLegacyAnimation", target=W, animClip="clip:humanoid/walk", boolVar=True),
        step("SendMessage", target="obj:Herald Bell", msgString="EndEvent", note="the bell stops when he arrives"),
        step("LookAtTarget", target=W, boolVar=True, boolVar2=True, boolVar3=True, floatVar=6),
        step("EnableObject", target="obj:Squire"),
        step("SetCameraTarget", target="obj:Herald Shot Two", boolVar2=True, boolVar3=True, note="the conversation"),
        step("LightEditor", lightVar="obj:Herald Lantern#Light", colorVar="#ffd89a", lightIntesity=2.4,
             floatVar2=0.6, floatVar3=0.5),
        step("AmbientEditor", colorVar="#e6c9a0", floatVar=0.011, matVar="material:sky"),
        step("PlayLegacyAnimation", target=W, animClip="clip:humanoid/talk"),
        say(CANVAS, "Herald Aldric", "Hear ye, hear ye! By order of the Warden's Council, the gates of the castle "
                                     "stand open tonight to any who would brave them."),
        step("PlayOneShotAudio", target=W, audiClip="audio:sfx/open"),
        step("StopMovingAndLooking", target=W, boolVar2=True),
        step("SetCameraTarget", target="obj:Herald Shot Over", boolVar2=True, boolVar3=True),
        say(CANVAS, "Herald Aldric", "You there, traveller. You have the look of someone who does not run from a "
                                     "fight. The Warden's halls are full of them: go strong, or not at all."),
        # The writ is saved with the quest log, so the log decides (a switch would not
        # outlive a reload): a hero who holds or has finished quest 21 hears "Back again?";
        # one whose full log refused it is told to make room and may call again.
        step("SendMessage", msgString="ReadQuestState", note=f"variable {WRIT_STATE}: the hero's quest 21"),
        step("ConditionCheck", intVar=WRIT_STATE, condi="GreaterOrEqual", intVar2=1,
             **{"pass": "again", "fail": "writ"}, note="taken or finished: nothing more to hand over"),
        step("AddQuest", label="writ", intVar=21),
        step("SendMessage", msgString="ReadQuestState"),
        step("ConditionCheck", intVar=WRIT_STATE, condi="GreaterOrEqual", intVar2=1,
             **{"pass": "taken", "fail": "full"}, note="a full log refused the writ"),
        step("ConditionCheck", label="taken", intVar=20, boolVar=True, **{"pass": "rewrit", "fail": "gift"},
             note="switch 20: the gifts went with a writ the hero has since dropped"),
        step("EnableObject", label="gift", target="obj:Herald/Seal"),
        step("PlayLegacyAnimation", target="obj:Herald/Seal", animClip="clip:prop/pop"),
        step("PlayLegacyAnimation", target="obj:Herald/Seal", animClip="clip:prop/spin", intVar=1),
        step("Unparent", target="obj:Herald/Seal"),
        step("MoveObjectTowards", target="obj:Herald/Seal", boolVar5=True, floatVar=2.2, floatVar2=0.55,
             sendBack=True, stopMoving=True),
        step("SetParent", target="obj:Herald/Seal", boolVar=True),
        step("SpawnPrefabAtObject", targetIsPlayer=True, objectVar="template:combat/LevelUpEffect"),
        step("AddCash", intVar=300),
        step("AddItem", intVar=3, intVar2=2),
        step("AddEquipment", intVar=7),
        step("AddSkillPoint", intVar=1),
        step("AddStatusPoint", intVar=2),
        step("ControlBoolean", intVar=20, boolVar=True),
        say(CANVAS, "Herald Aldric", "Take the council's seal, a purse for the road, two elixirs and a charm. "
                                     "And the council's writ: cast down the Warden in his throne room."),
        step("GoToEvent", to="road"),
        say(CANVAS, "Herald Aldric", "The council's writ, once more: cast down the Warden in his throne room. "
                                     "The gifts you had already.", label="rewrit"),
        step("GoToEvent", to="road"),
        say(CANVAS, "Herald Aldric", "Your quest log is full, traveller: the council's writ will not fit. "
                                     "Drop a task from it (Q) and call me again. I will wait by the banner.",
            tint="#5a3a4a", label="full"),
    ] + back_to_the_street() + [
        say(CANVAS, "Herald Aldric", "Back again? The seal is still yours, and the Warden still waits.",
            tint="#5a3a4a", label="again"),
        step("ControlVariable", label="road", intVar=21, math="Plus", intVar2=1, note="times the herald was heard"),
        step("PlayMecanimAnimation", target="obj:Squire", animClip="clip:humanoid/cheer"),
        say(CANVAS, "Squire", "For the council! Make way for the castle road!", portrait=False),
        step("SetTimeScale", floatVar3=0.5),
        step("ScreenShake", floatVar=0.28, floatVar2=0.7),
        step("PlayOneShotAudio", target=W, audiClip="audio:sfx/explosion"),
        step("Wait", floatVar=0.6),
        step("SetTimeScale", floatVar3=1),
        step("DisableObject", target=f"obj:{CANVAS}/Title Card"),
        step("FadeImage", imageVar=f"obj:{CANVAS}/Fader#Image", colorVar=[0, 0, 0, 0], colorVar2=[0, 0, 0, 1],
             floatVar3=1.0),
        step("Wait", floatVar=1.0),
        step("Unparent", target="obj:Herald/Seal"),
        step("DeleteObject", target="obj:Herald/Seal", note="the seal goes into the bag"),
        step("SetCameraTarget", targetIsPlayer=True),
        step("LockCamera", boolVar=False),
        step("ChangeScene", stringVar="Castle", boolVar=True, stringVar2="FromCityHerald"),
    ]
    stand = obj("Herald Stand", STAND, [0, 90, 0],
                comps=[{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 2.6, "center": [0, 1, 0]}},
                       {"type": "CapsuleCollider", "fields": {"center": [0, 1.2, 0], "radius": 0.2, "height": 2.4}},
                       {"type": "AudioSource", "fields": {"playOnAwake": False, "music": True, "volume": 0.8}},
                       {"type": "QuestStateVariable", "fields": {"questId": 21, "varId": WRIT_STATE}}] +
                sequence(steps, startCondition="KeyTrigger", buttonTxt="Call the herald",
                         freezePlayerDuringEvent=True, lockCam=True),
                children=banner)
    return [stand, bell, herald, squire, lantern] + shots + [talk_canvas(CANVAS, "A Summons from the Castle")]


def castle():
    return [obj("FromCityHerald", [0, 0, -1], [0, 0, 0])]


# ---- BaseCamp: the bounty board and the rumbling ground -------------------------------------

def basecamp():
    c = "Camp Talk Canvas"
    # Its face (local -z) turned to the spawn point.
    board = obj("Bounty Board", [3.2, 0, -4.2], [0, 54, 0],
                comps=[{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 2.2, "center": [0, 1, 0]}},
                       {"type": "BoxCollider", "fields": {"center": [0, 1.1, 0], "size": [1.5, 2.2, 0.2]}}] +
                sequence([
                    step("LookAtTarget", targetIsPlayer=True, target2="obj:Bounty Board", boolVar2=True),
                    say(c, "Bounty Board", "WANTED: slimes, five of them, alive or squashed. The quartermaster "
                                           "pays sixty coins and a potion.", portrait=False),
                    step("ConditionCheck", intVar=30, boolVar=True, **{"pass": "taken", "fail": "take"},
                         note="switch 30: the bounty was taken"),
                    step("AddQuest", label="take", intVar=1),
                    step("ControlBoolean", intVar=30, boolVar=True),
                    say(c, "Bounty Board", "You pin your name under the notice. Slime Cull is in your quest log (Q).",
                        portrait=False),
                    step("BreakEvent"),
                    say(c, "Bounty Board", "Your name is already pinned under the notice.", portrait=False,
                        label="taken"),
                ], startCondition="KeyTrigger", buttonTxt="Read the bounty"),
                children=[part("Post L", [-0.65, 0.9, 0], [0.1, 0.9, 0.1], "#6b4a2b", "mesh:Cylinder"),
                          part("Post R", [0.65, 0.9, 0], [0.1, 0.9, 0.1], "#6b4a2b", "mesh:Cylinder"),
                          part("Board", [0, 1.35, 0], [1.5, 0.9, 0.08], "#9b7446", "mesh:Cube"),
                          part("Roof", [0, 1.9, 0], [1.7, 0.08, 0.4], "#5a3a2a", "mesh:Cube"),
                          part("Poster", [-0.3, 1.4, -0.05], [0.5, 0.6, 0.02], "#efe2bf", "mesh:Cube"),
                          part("Poster Slime", [-0.3, 1.45, -0.07], [0.26, 0.2, 0.02], "#6fbf5a", "mesh:Sphere"),
                          part("Poster 2", [0.35, 1.3, -0.05], [0.4, 0.45, 0.02], "#e0d2a8", "mesh:Cube")])
    rumble = obj("Rumbling Ground", [0, 0, 27.5],
                 # Knee-high: the hero's body reaches into it, rays at eye height through the gate pass over.
                 comps=[{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 1.2, 2.5], "center": [0, 0.6, 0]}},
                        {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1, "maxDistance": 40}}] +
                 sequence([
                     step("PlayOneShotAudio", target="obj:Rumbling Ground", audiClip="audio:sfx/explosion"),
                     step("ScreenShake", floatVar=0.35, floatVar2=0.8),
                     step("Wait", floatVar=2.0, note="one rumble per visit"),
                 ], startCondition="TriggerEnter"),
                 children=[part("Crack", [0.4, 0.02, 0.1], [2.4, 0.02, 0.18], "#3a2f26", "mesh:Cube", [0, 18, 0]),
                           part("Crack 2", [-0.9, 0.02, -0.2], [1.3, 0.02, 0.14], "#3a2f26", "mesh:Cube", [0, -30, 0]),
                           part("Pebble", [1.6, 0.08, 0.5], [0.22, 0.16, 0.2], "#8a8478", "mesh:Sphere"),
                           part("Pebble 2", [-1.8, 0.07, -0.4], [0.16, 0.14, 0.18], "#8a8478", "mesh:Sphere")])
    return [board, rumble, talk_canvas(c)]


# ---- Classroom: the cupboard ambush ------------------------------------------------------

def classroom():
    c = "Ambush Canvas"
    # Against the west wall, its doors (local -z) facing the room.
    cupboard = obj("Supply Cupboard", [-8.45, 0, 4.6], [0, -90, 0],
                   comps=[{"type": "BoxCollider", "fields": {"center": [0, 1.05, 0], "size": [1.5, 2.1, 0.7]}},
                          {"type": "AudioSource", "fields": {"playOnAwake": False}}] +
                   sequence([
                       step("ConditionCheck", intVar=40, boolVar=True, **{"pass": "burst", "fail": "shut"},
                            note="switch 40: the slimes of \"The Cupboard\" wait inside (tools/gen_story.py)"),
                       step("ConditionCheck", label="shut", intVar=31, boolVar=True, **{"pass": "end", "fail": "scratch"},
                            note="switch 31: the cupboard burst this run"),
                       say(c, "Supply Cupboard", "The doors are shut tight, and something scratches inside. "
                                                 "Best ask Miss Nadia about it first.", portrait=False,
                           label="scratch"),
                       step("BreakEvent"),
                       step("ControlBoolean", label="burst", intVar=40, boolVar=False),
                       step("ControlBoolean", intVar=31, boolVar=True),
                       step("ScreenShake", floatVar=0.22, floatVar2=0.5),
                       step("PlayOneShotAudio", target="obj:Supply Cupboard", audiClip="audio:sfx/hit"),
                       step("DisableObject", target="obj:Supply Cupboard/Doors"),
                       say(c, "Supply Cupboard", "The cupboard doors burst open: two slimes were living on "
                                                  "the chalk supply!", portrait=False),
                       step("SpawnPrefabAtObject", target="obj:Ambush Spot 1", objectVar="template:monsters/YoungSlime"),
                       step("SpawnPrefabAtObject", target="obj:Ambush Spot 2", objectVar="template:monsters/YoungSlime"),
                       step("BreakEvent", label="end"),
                   ], startCondition="Collide", freezePlayerDuringEvent=True),
                   children=[part("Frame", [0, 1.05, 0], [1.5, 2.1, 0.6], "#7a5a3a", "mesh:Cube"),
                             obj("Doors", children=[
                                 part("Door L", [-0.37, 1.05, -0.32], [0.72, 1.95, 0.05], "#9b7446", "mesh:Cube"),
                                 part("Door R", [0.37, 1.05, -0.32], [0.72, 1.95, 0.05], "#9b7446", "mesh:Cube"),
                                 part("Knob L", [-0.06, 1.05, -0.36], [0.06, 0.06, 0.05], "#d8a93a", "mesh:Sphere"),
                                 part("Knob R", [0.06, 1.05, -0.36], [0.06, 0.06, 0.05], "#d8a93a", "mesh:Sphere")]),
                             part("Chalk Dust", [0, 0.03, -0.6], [1.1, 0.02, 0.5], "#e8e4da", "mesh:Cube")])
    return [cupboard, obj("Ambush Spot 1", [-6.6, 0, 5.4]), obj("Ambush Spot 2", [-6.4, 0, 3.3]), talk_canvas(c)]


# ---- writing the blocks ----------------------------------------------------------------

def write_block(scene, block, objects):
    """Rewrites this generator's block of the scene in its own place (added last when new)."""
    scene_block.write_block(os.path.join(SCENES, scene + ".json"),
                            f"  // ---- {block} (tools/gen_event_scenes.py) ----\n",
                            f"  // ---- end of {block} ----\n", objects)


def main():
    write_block("City", "City cut-scene", city())
    write_block("Castle", "Arrival from the City herald", castle())
    write_block("BaseCamp", "Camp events", basecamp())
    write_block("Classroom", "Classroom ambush", classroom())


if __name__ == "__main__":
    main()
