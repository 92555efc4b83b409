// The event actions, family by family: what each does to the world and how it hands
// control on, the configuration gaps, and the mends around movers, rewards and scenes.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/ui/widgets.h"
#include "game/combat/damage_popup.h"
#include "game/combat/status.h"
#include "game/control/cameras.h"
#include "game/core/global_condition.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "game/events/image_effects.h"
#include "game/events/moving_looking_event.h"
#include "game/items/inventory.h"
#include "game/items/pickups.h"
#include "game/quests/quest_stat.h"
#include "tests/game/events/sequence_fixture.h"

namespace {

using game::EventActivator;
using game::EventSetting;
using game::GlobalConditionC;

// Counts the named messages an object hears.
class Ear : public eng::Component {
public:
    // The tests read these counters after activating a sequence. Each message only adds to its own
    // counter, so an Ear that is told to destroy itself stays alive unless something else removes
    // its object.
    int heard = 0, destroyed = 0, shakes = 0;
    eng::Ref<eng::GameObject> newTarget;
    void Hear() { ++heard; }
    void DestroySelf() {
        ++destroyed;
        // Slot 51 is static, so a test can read it without holding a reference to the object.
        // ChangeSceneStoresTheSpawnPointTellsMountsAndEndsItsSequenceBeforeTheLoad checks it to
        // learn that the mount was told.
        ++EventSetting::globalInt[51];  // outlives the object
    }
    void Shake(float) { ++shakes; }
    void SetNewTarget(eng::Ref<eng::GameObject> t) { newTarget = t; }
    // Messages are sent by name, and a step's msgString "Hear" finds its method through this list.
    // A new handler has to be added here before a step can reach it.
    static void Reflect(eng::Reflector<Ear>& r) { ENG_METHODS(r, Hear, DestroySelf, Shake, SetNewTarget); }
};

class ActionsTest : public test::SequenceFixture {
protected:
    // The name "TestEar" must be known to the world's registry before Thing or a test spawns JSON
    // that uses it. The registration belongs to this one world, so SceneActionsTest has to repeat
    // it after loading a scene.
    ActionsTest() { world().registry().Add<Ear>("TestEar"); }
    // The name is pasted into the JSON unescaped, so it must contain no quotes or backslashes. The
    // position is set after the spawn, not through the JSON.
    eng::GameObject& Thing(const char* name, eng::Vec3 at = {}) {
        eng::GameObject& o = Spawn(std::string(R"({"name": ")") + name + R"(", "components": [{"type": "TestEar"}]})");
        o.transform().SetPosition(at);
        return o;
    }
    static int Heard(eng::GameObject& o) { return o.GetComponent<Ear>()->heard; }
    // Builds a sequence but starts nothing: with the start condition "None" it stays idle until a
    // test calls ActivateEvent or ActivateEventId. Each string holds the JSON fields of one step
    // without the enclosing braces, and the steps run in the order given.
    EventActivator& Run(std::vector<std::string> steps) {
        EventActivator& seq = Sequence(R"("startCondition": "None")", steps);
        return seq;
    }
    // Gives a test the live step, so that it can fill in references such as target or eventVar,
    // which the step strings here do not carry, or change the step's type between two activations.
    // The result of Step is dereferenced unchecked, so the index must exist.
    EventSetting& StepOf(EventActivator& seq, int i) { return *seq.Step(i); }
};

// ---- Flow and variables ----

TEST_F(ActionsTest, SendMessageWithoutATargetReachesTheSequencesOwnObject) {
    EventActivator& seq = Run({R"("type": "SendMessage", "msgString": "Hear")"});
    seq.gameObject().AddComponent<Ear>();
    eng::GameObject& other = Thing("Other");
    seq.ActivateEvent();
    EXPECT_EQ(Heard(seq.gameObject()), 1);
    // The same step now has a target. The sequence's own object must stay at one message while the
    // other object gets its first, which shows that a target replaces the default receiver instead
    // of adding to it.
    StepOf(seq, 0).target = &other;
    seq.ActivateEvent();
    EXPECT_EQ(Heard(other), 1);
    EXPECT_EQ(Heard(seq.gameObject()), 1);
}

// Step 0 starts the other sequence, which raises slot 20 to 1 and then waits 5 seconds. This
// sequence waits 1 second and tries to start the other again while it is still waiting, so slot 20
// must remain 1.
TEST_F(ActionsTest, WaitCountsGameTimeAndActivateOtherEventStartsAnIdleSequenceOnly) {
    EventActivator& other = Run({R"("type": "ControlVariable", "intVar": 20, "math": "Plus", "intVar2": 1)",
                                 R"("type": "Wait", "floatVar": 5)"});
    EventActivator& seq = Run({R"("type": "ActivateOtherEvent")", R"("type": "Wait", "floatVar": 1)",
                               R"("type": "ActivateOtherEvent")", R"("type": "SetTimeScale", "floatVar3": 0.5)"});
    StepOf(seq, 0).eventVar = &other;
    StepOf(seq, 2).eventVar = &other;
    seq.ActivateEvent();
    EXPECT_EQ(EventSetting::globalInt[20], 1);
    // Two seconds pass at time scale 0, twice the length of the wait. If the wait counted real
    // time it would be over; instead runEvent still holds 1, the zero-based index of the Wait
    // step.
    world().time.timeScale = 0;
    Seconds(2);
    EXPECT_EQ(seq.runEvent, 1) << "a wait does not run out while the game is paused";
    world().time.timeScale = 1;
    // The 1 second wait gets a margin of 0.1 for frame rounding. The other sequence has then used
    // only about 1.1 of its 5 seconds, so the second ActivateOtherEvent meets it while it is
    // running.
    Seconds(1.1f);
    EXPECT_EQ(EventSetting::globalInt[20], 1) << "the other sequence still ran, so it was not restarted";
    EXPECT_FALSE(seq.eventRunning);
    EXPECT_EQ(world().time.timeScale, 0.5f);
}

// ---- Objects and transforms ----

TEST_F(ActionsTest, ObjectStepsShowHideDeletePlaceAndParentTheirTarget) {
    eng::GameObject& box = Thing("Box", {1, 0, 0});
    eng::GameObject& mark = Thing("Mark", {5, 2, 5});
    mark.transform().SetEulerAngles({0, 90, 0});
    EventActivator& seq =
        Run({R"("type": "DisableObject")", R"("type": "EnableObject")",
             R"("type": "SetObjectLocation", "vector3Var": [0, 3, 0])", R"("type": "SetObjectAtObjectPosition")",
             R"("type": "SetParent")", R"("type": "Unparent")", R"("type": "DeleteObject")"});
    // The box is the target of all seven steps. Steps 3 and 4 also need the mark as second target:
    // one copies its place, the other makes it the parent.
    for (int i = 0; i < 7; ++i) StepOf(seq, i).target = &box;
    StepOf(seq, 3).target2 = &mark;
    StepOf(seq, 4).target2 = &mark;
    // Steps can be retyped in place because a sequence reads the type when the step runs. The
    // boolean step is a harmless filler that writes slot 30, and BreakEvent then ends the run, so
    // the box can be examined while it is still parented.
    StepOf(seq, 5).type = game::ParametersType::ControlBoolean;  // stop short of unparenting and deleting
    StepOf(seq, 5).intVar = 30;
    StepOf(seq, 6).type = game::ParametersType::BreakEvent;
    seq.ActivateEvent();
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(box.transform().parent(), &mark.transform());
    // SetObjectLocation first puts the box at (0, 3, 0), then SetObjectAtObjectPosition moves it
    // onto the mark. The pose checked here is in world space, so it also shows that SetParent
    // keeps the world pose: reusing (5, 2, 5) as a local position under the mark would land
    // elsewhere.
    EXPECT_NEAR(glm::distance(box.transform().position(), eng::Vec3(5, 2, 5)), 0, 1e-4);
    EXPECT_NEAR(box.transform().eulerAngles().y, 90, 1e-3);

    StepOf(seq, 5).type = game::ParametersType::Unparent;
    StepOf(seq, 6).type = game::ParametersType::DeleteObject;
    StepOf(seq, 4).target2 = &box;  // a cycle: the box under itself is refused with a line
    StepOf(seq, 4).target = &mark;
    // The box is still the mark's child from the first run, so putting the mark under the box
    // would close a loop. The refused step must not end the sequence, because the two steps after
    // it still have to unparent and delete the box.
    seq.ActivateEvent();
    EXPECT_EQ(box.transform().parent(), nullptr);
    EXPECT_TRUE(box.destroying());
}

// The step starts with a yaw of 10 and the mark has 120. Running the step overwrites its own
// vector3Var with the mark's angles, so the authored 10 is lost from then on.
TEST_F(ActionsTest, SetObjectRotationCopiesTheSecondTargetsAnglesIntoTheStepAndReusesThem) {
    eng::GameObject& box = Thing("Box");
    eng::GameObject& mark = Thing("Mark");
    mark.transform().SetEulerAngles({0, 120, 0});
    EventActivator& seq = Run({R"("type": "SetObjectRotation", "vector3Var": [0, 10, 0])"});
    EventSetting& step = StepOf(seq, 0);
    step.target = &box;
    step.target2 = &mark;
    seq.ActivateEvent();
    EXPECT_NEAR(step.vector3Var.y, 120, 1e-3);
    EXPECT_NEAR(box.transform().eulerAngles().y, 120, 1e-3);
    step.target2.Reset();
    // Turning the box back to zero makes the last check meaningful. With target2 cleared, a yaw of
    // 120 can only come from the value stored in the step by the first run.
    box.transform().SetEulerAngles({0, 0, 0});
    seq.ActivateEvent();
    EXPECT_NEAR(box.transform().eulerAngles().y, 120, 1e-3) << "the copied angles stay in the step";
}

TEST_F(ActionsTest, SpawnPrefabPlacesACopyAtTheTargetOrTheHeroAndSendsItTheMessage) {
    eng::TemplateRef tmpl = Template(R"({"name": "Flower", "components": [{"type": "TestEar"}]})");
    eng::GameObject& spot = Thing("Spot", {3, 0, 0});
    eng::GameObject& hero = Hero({-3, 0, 0});
    EventActivator& seq = Run({R"("type": "SpawnPrefabAtObject", "msgString": "Hear")",
                               R"("type": "SpawnPrefabAtObject", "targetIsPlayer": true)"});
    // Both steps share one template but differ in placement and message: the first uses the spot
    // at x = 3 and sends "Hear", the second uses the hero at x = -3 and has no msgString, so its
    // copy must hear nothing.
    StepOf(seq, 0).objectVar = tmpl;
    StepOf(seq, 0).target = &spot;
    StepOf(seq, 1).objectVar = tmpl;
    seq.ActivateEvent();
    std::vector<eng::GameObject*> made;
    // Copies are recognised by the "(Clone)" suffix on the template's name. The checks below rely
    // on the world listing objects in the order they were made, so made[0] belongs to the first
    // step.
    for (eng::GameObject* o : world().objects())
        if (o->name == "Flower(Clone)") made.push_back(o);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(made[0]->transform().position().x, 3, 1e-4);
    EXPECT_EQ(Heard(*made[0]), 1);
    EXPECT_NEAR(made[1]->transform().position().x, hero.transform().position().x, 1e-4);
    EXPECT_EQ(Heard(*made[1]), 0);
}

TEST_F(ActionsTest, AStraightMoveWithSendBackAndReachZeroGoesOnOnlyOnceItLandsExactly) {
    eng::GameObject& box = Thing("Box");
    eng::GameObject& to = Thing("To", {0, 0, 3});
    EventActivator& seq = Run({R"("type": "MoveObjectTowards", "floatVar": 3, "floatVar2": 0, "sendBack": true)",
                               R"("type": "ControlBoolean", "intVar": 40, "boolVar": true)"});
    StepOf(seq, 0).target = &box;
    StepOf(seq, 0).target2 = &to;
    seq.ActivateEvent();
    Seconds(0.9f);
    EXPECT_FALSE(EventSetting::globalBoolean[40]);
    EXPECT_EQ(StepOf(seq, 0).waiting(), game::StepWait::Arrival);
    Seconds(0.3f);
    // Compared exactly on purpose. The reach distance floatVar2 is 0, so a mover that stopped just
    // short, or stepped past the point, would never count as arrived and the sequence would hang.
    EXPECT_EQ(box.transform().position(), to.transform().position());
    EXPECT_TRUE(EventSetting::globalBoolean[40]);
    EXPECT_FALSE(seq.eventRunning);
}

// The box starts 0.05 from its destination, inside the reach of 0.1, so it has arrived from the
// first physics step. What differs between the two passes is only stopMoving: one message if the
// mover stops, one per step if it keeps going.
TEST_F(ActionsTest, WithoutSendBackTheArrivalMessageIsSentEveryPhysicsStepUnlessTheMoverStops) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopMoving" : "keeps moving");
        eng::GameObject& box = Thing("Box", {0, 0, 2.95f});
        eng::GameObject& to = Thing("To", {0, 0, 3});
        EventActivator& seq =
            Run({R"("type": "MoveObjectTowards", "floatVar": 5, "floatVar2": 0.1, "msgString": "Hear")"});
        StepOf(seq, 0).target = &box;
        StepOf(seq, 0).target2 = &to;
        StepOf(seq, 0).stopMoving = stop;
        seq.ActivateEvent();
        EXPECT_FALSE(seq.eventRunning) << "the sequence went on at once";
        // Ten steps should bring ten messages. The check for the moving case asks for at least
        // nine, which leaves room for one step falling outside the 0.2 seconds.
        Seconds(0.2f);  // ten physics steps
        if (stop)
            EXPECT_EQ(Heard(box), 1);
        else
            EXPECT_GE(Heard(box), 9);
        world().Destroy(box);
        world().Destroy(to);
    }
}

TEST_F(ActionsTest, AMoverStoppedDestroyedOrGivenANewMoveReleasesTheWaitingStepOnce) {
    enum class How { Stop, Destroy, NewMove };
    for (How how : {How::Stop, How::Destroy, How::NewMove}) {
        SCOPED_TRACE(int(how));
        // The global slots are static and keep their values between passes, so the count is
        // cleared to measure this pass alone.
        EventSetting::globalInt[41] = 0;
        eng::GameObject& box = Thing("Box");
        // Fifty units at speed 1 would take 50 seconds, so the move cannot arrive within the few
        // frames of this test. Whatever releases the waiting step must be the interruption.
        eng::GameObject& to = Thing("To", {0, 0, 50});
        // Slot 41 counts how often the sequence gets past the move. The long Wait at the end keeps
        // the sequence running, so it is still active when the second interruption comes.
        EventActivator& seq = Run({R"("type": "MoveObjectTowards", "floatVar": 1, "sendBack": true)",
                                   R"("type": "ControlVariable", "intVar": 41, "math": "Plus", "intVar2": 1)",
                                   R"("type": "Wait", "floatVar": 10)"});
        StepOf(seq, 0).target = &box;
        StepOf(seq, 0).target2 = &to;
        seq.ActivateEvent();
        Frames(3);
        ASSERT_EQ(EventSetting::globalInt[41], 0);
        // One helper sequence serves two cases. ActivateEvent runs it from the stop step, while
        // ActivateEventId(1) enters at the second step and so starts a new move with no stop
        // before it.
        EventActivator& other = Run(
            {R"("type": "StopMovingAndLooking", "boolVar": true)", R"("type": "MoveObjectTowards", "floatVar": 1)"});
        StepOf(other, 0).target = &box;
        StepOf(other, 1).target = &box;
        StepOf(other, 1).target2 = &to;
        if (how == How::Stop) other.ActivateEvent();
        if (how == How::Destroy) world().Destroy(box);
        if (how == How::NewMove) other.ActivateEventId(1);
        Frames(2);
        EXPECT_EQ(EventSetting::globalInt[41], 1);
        // Interrupts the mover again, this time ending whatever move it has now. The first
        // sequence was already released and must not be advanced a second time. A destroyed box
        // has no mover left to stop, so that case is skipped.
        if (how != How::Destroy) box.GetComponent<game::MovingLookingEvent>()->Stop(true, true);
        Frames(2);
        EXPECT_EQ(EventSetting::globalInt[41], 1) << "released once";
        world().Destroy(seq.gameObject());
        world().Destroy(to);
        Frames(1);
    }
}

TEST_F(ActionsTest, LookAtTargetTurnsAtOnceOrSmoothlyAndStopMovingAndLookingEndsTheTurn) {
    eng::GameObject& box = Thing("Box");
    // The mark is 4 to the side and 3 up, a distance of 5. Looking straight at it would give a
    // forward x of 4 / 5 = 0.8; the expected 1 shows that boolVar2 keeps the turn level.
    eng::GameObject& mark = Thing("Mark", {4, 3, 0});
    EventActivator& seq = Run({R"("type": "LookAtTarget", "boolVar2": true)"});
    StepOf(seq, 0).target = &box;
    StepOf(seq, 0).target2 = &mark;
    seq.ActivateEvent();
    EXPECT_NEAR(box.transform().forward().x, 1, 1e-4) << "at once, level";
    box.transform().SetEulerAngles({0, 180, 0});
    StepOf(seq, 0).boolVar = true;  // smooth
    StepOf(seq, 0).floatVar = 10;
    seq.ActivateEvent();
    Seconds(1);
    EXPECT_NEAR(box.transform().forward().x, 1, 1e-2);
    auto* mover = box.GetComponent<game::MovingLookingEvent>();
    // The box already faces the mark, yet the smooth look is still on: it keeps following until it
    // is stopped. The mover component was added by the step, since the box was spawned with only
    // an Ear.
    ASSERT_TRUE(mover && mover->onLooking);
    // In a stop step boolVar2 means "stop looking", whereas in the look step it meant "stay
    // level". The field's meaning depends on the step's type, so take care when retyping a step.
    StepOf(seq, 0).type = game::ParametersType::StopMovingAndLooking;
    StepOf(seq, 0).boolVar2 = true;
    seq.ActivateEvent();
    EXPECT_FALSE(mover->onLooking);
}

// ---- Animation and sound ----

TEST_F(ActionsTest, AnimationAndSoundStepsPlayOnTheTargetAddingAnAudioSourceWhenMissing) {
    eng::GameObject& prop =
        Spawn(R"({"name": "Prop", "components": [{"type": "Animation", "fields": {"clips": ["clip:prop/bob"]}}]})");
    // For the animation step intVar is the layer, checked as 2 below. For PlayBGM boolVar2 sets
    // looping. The prop has no AudioSource, so one must be added before the music can play.
    EventActivator& seq = Run({R"("type": "PlayLegacyAnimation", "animClip": "clip:prop/bob", "intVar": 2)",
                               R"("type": "PlayBGM", "audiClip": "audio:sfx/coin", "boolVar2": true)",
                               R"("type": "PlayOneShotAudio", "audiClip": "audio:sfx/pickup")"});
    for (int i = 0; i < 3; ++i) StepOf(seq, i).target = &prop;
    seq.ActivateEvent();
    auto* anim = prop.GetComponent<eng::Animation>();
    EXPECT_TRUE(anim->IsPlaying("prop/bob"));
    EXPECT_EQ(anim->State("prop/bob")->layer, 2);
    auto* source = prop.GetComponent<eng::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    StepOf(seq, 0).boolVar = true;  // stop the clip and the music
    StepOf(seq, 1).boolVar = true;
    // The one-shot step is cut off, so that the final check on the source concerns only the music
    // being stopped and no new sound is started after it.
    StepOf(seq, 2).type = game::ParametersType::BreakEvent;
    seq.ActivateEvent();
    Frames(1);
    EXPECT_FALSE(anim->IsPlaying("prop/bob"));
    EXPECT_FALSE(source->isPlaying());
}

// ---- Camera and screen ----

TEST_F(ActionsTest, CameraStepsChangeFogAndLightShakeAndRetargetTheCamera) {
    // This camera carries the MainCamera tag and an Ear but no ARPGcameraC, so the shake and the
    // new target can only arrive as messages, which the Ear records.
    eng::GameObject& cam = Spawn(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "TestEar"}]})");
    eng::GameObject& lamp = Spawn(R"({"name": "Lamp", "components": [{"type": "Light"}]})");
    eng::GameObject& point = Thing("Point", {2, 5, -3});
    EventActivator& seq =
        Run({R"("type": "AmbientEditor", "colorVar": "#204060", "floatVar": 0.05)",
             R"("type": "LightEditor", "colorVar": "#ff8000", "lightIntesity": 2, "floatVar2": 0.3, "floatVar3": 0.4)",
             R"("type": "ScreenShake", "floatVar": 0.3, "floatVar2": 0.5)",
             R"("type": "SetCameraTarget", "boolVar2": true, "boolVar3": true)"});
    StepOf(seq, 1).lightVar = lamp.GetComponent<eng::Light>();
    StepOf(seq, 3).target = &point;
    seq.ActivateEvent();
    const eng::RenderSettings& look = eng::RenderSettingsOf(world());
    // The blue channel of #204060 is 0x60 = 96, and 96 / 255 is about 0.376. Colours written as
    // hex bytes are stored as fractions from 0 to 1.
    EXPECT_NEAR(look.fogColor.b, 0x60 / 255.0f, 1e-3);
    EXPECT_EQ(look.fogDensity, 0.05f);
    const eng::Light& light = *lamp.GetComponent<eng::Light>();
    EXPECT_EQ(light.intensity, 2);
    EXPECT_EQ(light.bounceIntensity, 0.3f);
    EXPECT_EQ(light.shadowStrength, 0.4f);
    const Ear& ear = *cam.GetComponent<Ear>();
    EXPECT_EQ(ear.shakes, 1) << "a camera without the follow camera is sent \"Shake\"";
    EXPECT_EQ(ear.newTarget.get(), &point);
    EXPECT_TRUE(GlobalConditionC::freezeCam);
    EXPECT_NEAR(glm::distance(cam.transform().position(), point.transform().position()), 0, 1e-4);

    eng::GameObject& follow = Spawn(R"({"name": "Follow", "components": [{"type": "ARPGcameraC"}]})");
    // The steps find the camera by its tag. The old camera loses the tag before the new one gets
    // it, so there is one MainCamera and the second run must reach the follow camera, whose own
    // fields are then set.
    cam.SetTag("Untagged");
    follow.SetTag("MainCamera");
    seq.ActivateEvent();
    auto& arpg = *follow.GetComponent<game::ARPGcameraC>();
    EXPECT_TRUE(arpg.onShaking);
    EXPECT_EQ(arpg.target.get(), &point);
}

// ---- Interface images ----

TEST_F(ActionsTest, AFadeOfTwoSecondsReachesItsEndColourAtTwoSecondsAndStopsTheFrameAfter) {
    eng::GameObject& img = Spawn(R"({"name": "Img", "components": [{"type": "RectTransform"}, {"type": "Image"}]})");
    EventActivator& seq =
        Run({R"("type": "FadeImage", "colorVar": [0, 0, 0, 1], "colorVar2": [0, 0, 0, 0], "floatVar3": 2)"});
    StepOf(seq, 0).imageVar = img.GetComponent<eng::Image>();
    seq.ActivateEvent();
    EXPECT_FALSE(seq.eventRunning) << "the fade runs on after the step";
    // The image was spawned without this component; the step attaches it to the image's object.
    // That is why the fade can go on after the sequence has ended.
    auto& fade = *img.GetComponent<game::FadeImage>();
    const eng::Image& image = *img.GetComponent<eng::Image>();
    Seconds(1);
    EXPECT_NEAR(image.color.a, 0.5f, 0.03f);
    Seconds(0.95f);
    EXPECT_TRUE(fade.fading);
    EXPECT_GT(image.color.a, 0);
    Seconds(0.1f);
    EXPECT_NEAR(image.color.a, 0, 1e-5);
    EXPECT_FALSE(fade.fading);
}

TEST_F(ActionsTest, MoveImageShowsTheImageAndGlidesItsPositionAndSizeAtTheirSpeeds) {
    eng::GameObject& img =
        Spawn(R"({"name": "Img", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]})");
    // Position moves at floatVar4 and size at floatVar5. At 100 per second x reaches 300 after 3
    // seconds; at 50 per second the width goes from 100 to 150 in the first second and is at 200
    // after two.
    EventActivator& seq = Run({R"("type": "MoveImage", "vector3Var": [300, 0, 0], "floatVar4": 100, "boolVar2": true,
                                  "vector2Var": [200, 100], "floatVar5": 50)"});
    StepOf(seq, 0).imageVar = img.GetComponent<eng::Image>();
    seq.ActivateEvent();
    EXPECT_TRUE(img.activeSelf());
    Seconds(1);
    auto& rect = *img.GetComponent<eng::RectTransform>();
    EXPECT_NEAR(rect.anchoredPosition.x, 100, 3);
    EXPECT_NEAR(rect.sizeDelta.x, 150, 2);
    Seconds(3);
    // After 4 seconds both glides are over. Exact equality shows that they land on the end values
    // without overshooting or stopping just short.
    EXPECT_EQ(rect.anchoredPosition.x, 300);
    EXPECT_EQ(rect.sizeDelta, eng::Vec2(200, 100));
}

// ---- Rewards ----

TEST_F(ActionsTest, RewardsGoNowhereBeforeAStepFoundTheHeroAndToTheHeroAfter) {
    eng::GameObject& hero = Hero({0, 0, 0});
    auto& bag = *hero.GetComponent<game::InventoryC>();
    auto& status = *hero.GetComponent<game::StatusC>();
    const int cash = bag.cash, skill = status.skillPoint, points = status.statusPoint;
    // Rewards go to a remembered hero, not to a target of their own. The first AddCash runs before
    // any step has looked for the hero, so its 100 is lost; EnableObject with targetIsPlayer finds
    // and remembers the hero, and the rewards after it arrive.
    EventActivator& seq =
        Run({R"("type": "AddCash", "intVar": 100)", R"("type": "EnableObject", "targetIsPlayer": true)",
             R"("type": "AddCash", "intVar": 40)", R"("type": "AddSkillPoint", "intVar": 2)",
             R"("type": "AddStatusPoint", "intVar": 3)", R"("type": "AddQuest", "intVar": 1)"});
    seq.ActivateEvent();
    EXPECT_EQ(bag.cash, cash + 40) << "the first step gives nothing";
    EXPECT_EQ(status.skillPoint, skill + 2);
    EXPECT_EQ(status.statusPoint, points + 3);
    EXPECT_EQ(hero.GetComponent<game::QuestStatC>()->questSlot[0], 1);

    // The remembered hero is replaced (a retry): the rewards find the new one by its tag.
    world().Destroy(hero);
    // The frame lets the destruction take effect before the next hero is spawned, so a search by
    // tag finds only the new one.
    Frames(1);
    eng::GameObject& next = Hero({0, 0, 0});
    auto& nextBag = *next.GetComponent<game::InventoryC>();
    const int nextCash = nextBag.cash;
    // Ends the second run right after the first reward. No step with targetIsPlayer runs any more,
    // so the 7 cash arrives only if the reward itself replaces the lost hero.
    StepOf(seq, 1).type = game::ParametersType::BreakEvent;
    StepOf(seq, 0).intVar = 7;
    seq.ActivateEvent();
    EXPECT_EQ(nextBag.cash, nextCash + 7);
}

TEST_F(ActionsTest, AGiftThatDoesNotFitSaysInventoryFullAndIsLeftAsAPickupAndAnUnknownOneIsLogged) {
    eng::GameObject& hero = Hero({0, 0, 0});
    // Sets the remembered hero directly, which spares the sequence a step that looks for the hero
    // before the first gift.
    GlobalConditionC::mainPlayer = &hero;
    auto& bag = *hero.GetComponent<game::InventoryC>();
    // Fills every slot so that nothing is free: index 0 gets item 1, index 10 gets item 11, and
    // index 11 starts again at 1. The repeated 1s are replaced below, because a gift of item 1
    // could otherwise join an existing stack.
    for (size_t i = 0; i < bag.itemSlot.size(); ++i) bag.itemSlot[i] = int(i % 11) + 1, bag.itemQuantity[i] = 1;
    for (int& piece : bag.equipment) piece = 1;
    bag.itemSlot[0] = 2;  // no Red Potion anywhere: item 1 cannot stack
    for (size_t i = 0; i < bag.itemSlot.size(); ++i)
        if (bag.itemSlot[i] == 1) bag.itemSlot[i] = 3;
    EventActivator& seq =
        Run({R"("type": "AddItem", "intVar": 1, "intVar2": 2)", R"("type": "AddEquipment", "intVar": 4)",
             R"("type": "AddItem", "intVar": 999, "intVar2": 1)", R"("type": "AddCash", "intVar": 1)"});
    const int cash = bag.cash;
    seq.ActivateEvent();
    std::vector<game::AddItemC*> parcels;
    int fullNotes = 0;
    // Parcels and notes are separate objects in the world. The two gifts that do not fit should
    // leave one of each, while the unknown id 999 leaves neither, only a log line.
    for (eng::GameObject* o : world().objects()) {
        if (auto* p = o->GetComponent<game::AddItemC>()) parcels.push_back(p);
        if (auto* n = o->GetComponent<game::DamagePopupC>()) fullNotes += n->damage == "Inventory Full";
    }
    ASSERT_EQ(parcels.size(), 2u);
    EXPECT_EQ(parcels[0]->itemType, game::ItType::Usable);
    EXPECT_EQ(parcels[0]->itemID, 1);
    EXPECT_EQ(parcels[0]->itemQuantity, 2);
    EXPECT_EQ(parcels[1]->itemType, game::ItType::Equipment);
    EXPECT_EQ(parcels[1]->itemID, 4);
    EXPECT_EQ(fullNotes, 2);
    EXPECT_TRUE(world().log.Contains("Event Sequence 1: unknown item id 999; nothing given"));
    EXPECT_EQ(bag.cash, cash + 1) << "the sequence went on to its end";

    // Only one slot is freed, so its index tells where the potions go. Both are taken at once: the
    // slot ends with item 1 and quantity 2, the amount the parcel was given.
    bag.itemSlot[3] = 0;  // room again: walking over the parcel takes the potions
    Frames(3);
    EXPECT_EQ(bag.itemSlot[3], 1);
    EXPECT_EQ(bag.itemQuantity[3], 2);
}

// ---- Scenes ----

class SceneActionsTest : public ActionsTest {
protected:
    void SetUp() override {
        // "Keep" is loaded first and "Start" second, so each test begins in "Start" with "Keep"
        // available as a destination. The sequence in "Start" sets slot 50 after the scene change,
        // which shows whether the step after it ever ran.
        ASSERT_TRUE(LoadSceneJson("Keep", R"({"objects": [{"name": "Arrival"}]})"));
        ASSERT_TRUE(LoadSceneJson("Start", R"({"objects": [
            {"name": "Cut", "components": [
              {"type": "EventActivator", "fields": {"startCondition": "None", "freezePlayerDuringEvent": true, "lockCam": true}},
              {"type": "EventSetting", "fields": {"type": "ChangeScene", "stringVar": "Keep", "boolVar": true, "stringVar2": "Arrival"}},
              {"type": "EventSetting", "fields": {"type": "ControlBoolean", "intVar": 50, "boolVar": true}}]}]})"));
        world().registry().Add<Ear>("TestEar");  // the scene's world is a new one
        Spawn(R"({"name": "Horse", "tag": "Mount", "components": [{"type": "TestEar"}]})");
        Frames(1);
    }
};

TEST_F(SceneActionsTest, ChangeSceneStoresTheSpawnPointTellsMountsAndEndsItsSequenceBeforeTheLoad) {
    eng::GameObject& hero = Hero();
    // The hero must survive the load, because the spawn point's name is stored on its StatusC and
    // has to travel with it into the next scene.
    world().DontDestroyOnLoad(hero);
    auto& seq = *world().Find("Cut")->GetComponent<EventActivator>();
    seq.ActivateEvent();
    // These checks run before any frame has passed. The step only requests the change, so the old
    // scene's objects still exist here; the load itself happens in the frames below.
    EXPECT_FALSE(GlobalConditionC::freezeAll) << "the sequence ended, releasing the freeze";
    EXPECT_EQ(hero.GetComponent<game::StatusC>()->spawnPointName, "Arrival");
    EXPECT_EQ(EventSetting::globalInt[51], 1) << "the mount was told";
    EXPECT_FALSE(EventSetting::globalBoolean[50]) << "no step runs after the change";
    Frames(2);
    EXPECT_EQ(world().activeScene(), "Keep");
    EXPECT_FALSE(GlobalConditionC::freezeCam);
}

TEST_F(SceneActionsTest, ASceneOutsideTheBuildIsRefusedWithALineAndTheSequenceGoesOn) {
    auto& seq = *world().Find("Cut")->GetComponent<EventActivator>();
    seq.Step(0)->stringVar = "../secrets";
    seq.ActivateEvent();
    EXPECT_TRUE(world().log.Contains("Event Cut: no scene \"../secrets\" in the build; staying here"));
    EXPECT_TRUE(EventSetting::globalBoolean[50]);
    Frames(2);
    EXPECT_EQ(world().activeScene(), "Start");
    // The mount must hear nothing when the scene is refused: the check on the scene name has to
    // come before the messages, or the mounts would be told to go while the hero stays.
    EXPECT_EQ(world().Find("Horse")->GetComponent<Ear>()->destroyed, 0);
}

// ---- Configuration gaps ----

TEST_F(ActionsTest, EachConfigurationGapLogsItsLineAndTheSequenceMovesOn) {
    // Each row gives the fields of one incomplete step and a piece of text that the log must
    // contain after running it. A new kind of gap needs only a new row.
    struct Case {
        const char* step;
        const char* line;
    } cases[] = {
        {R"("type": "SpawnPrefabAtObject")", "You didn't assign Prefab yet"},
        {R"("type": "EnableObject")", "You didn't assign Target yet"},
        {R"("type": "EnableObject", "targetIsPlayer": true)", "No Player in the scene"},
        {R"("type": "MoveObjectTowards")", "You didn't assign Destination Object at Target yet"},
        {R"("type": "LookAtTarget")", "You didn't assign Look At Object at Target yet"},
        {R"("type": "PlayLegacyAnimation", "targetIsPlayer": false)", "You didn't assign Target yet"},
        {R"("type": "PlayBGM")", "No Audio Source"},
        {R"("type": "PlayOneShotAudio")", "No Audio Source"},
        {R"("type": "LightEditor")", "No Light Source"},
        {R"("type": "FadeImage")", "You didn't assign Image"},
        {R"("type": "MoveImage")", "You didn't assign Image source yet"},
        {R"("type": "ActivateOtherEvent")", "You didn't assign Event yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        world().log.Clear();
        // The previous pass left this static slot true. Without the reset, a sequence that stopped
        // at its gap would still appear to have moved on.
        EventSetting::globalBoolean[60] = false;
        EventActivator& seq = Run({c.step, R"("type": "ControlBoolean", "intVar": 60, "boolVar": true)"});
        seq.ActivateEvent();
        EXPECT_TRUE(world().log.Contains(c.line));
        EXPECT_TRUE(EventSetting::globalBoolean[60]);
    }
    // Here the target exists but has neither an Animation nor an Animator, which is a different
    // gap from the missing target in the table.
    eng::GameObject& bare = Thing("Bare");
    for (const char* step : {R"("type": "PlayLegacyAnimation")", R"("type": "PlayMecanimAnimation")"}) {
        world().log.Clear();
        EventActivator& seq = Run({step});
        StepOf(seq, 0).target = &bare;
        seq.ActivateEvent();
        EXPECT_TRUE(world().log.Contains("Target not have Animation Component") ||
                    world().log.Contains("Target not have Animator Component"));
    }
}

}  // namespace
