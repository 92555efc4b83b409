/*
 * Drives an eng::Animator through a controller written as JSON, by setting parameters or calling
 * Play, and checks the current state, its time and the arm's position. Parameter changes are
 * mostly checked with no frame in between, since the setters themselves take transitions; frames
 * are run where fades, exit times or clip poses matter. The fixture spawns a fresh model for each
 * animator, which starts in "idle", so a test moves through the states in the order of its own
 * calls.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_fixture.h"

namespace animtest {
namespace {

// Two pairs of states share a clip (idle with stepA, run with stepB), so a clip name alone does
// not tell them apart, while only "armed" uses t/swing. "empty" has no clip at all. The "*"
// transition is listed after those leaving idle, yet it is tried before a state's own.
const char* kController = R"({
  "parameters": [ { "name": "run", "type": "Bool" }, { "name": "speed", "type": "Float" },
                  { "name": "weapon", "type": "Int", "default": 0 }, { "name": "go", "type": "Trigger" },
                  { "name": "hurt", "type": "Trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "idle",
    "states": [ { "name": "idle", "clip": "clip:t/idle" }, { "name": "run", "clip": "clip:t/run" },
                { "name": "slide", "clip": "clip:t/slide" }, { "name": "stepA", "clip": "clip:t/idle" },
                { "name": "stepB", "clip": "clip:t/run" }, { "name": "hurt", "clip": "clip:t/hurt" },
                { "name": "armed", "clip": "clip:t/swing", "loop": true }, { "name": "empty" } ],
    "transitions": [
      { "from": "idle", "to": "run", "duration": 0.25, "conditions": [ { "param": "run", "mode": "If" } ] },
      { "from": "run", "to": "idle", "conditions": [ { "param": "run", "mode": "IfNot" } ] },
      { "from": "idle", "to": "slide", "conditions": [ { "param": "speed", "mode": "Greater", "value": 0.5 } ] },
      { "from": "slide", "to": "idle", "exitTime": 1 },
      { "from": "idle", "to": "stepA", "conditions": [ { "param": "go" } ] },
      { "from": "stepA", "to": "stepB", "conditions": [ { "param": "go" } ] },
      { "from": "idle", "to": "armed", "conditions": [ { "param": "weapon", "mode": "Equals", "value": 2 } ] },
      { "from": "*", "to": "hurt", "conditions": [ { "param": "hurt" } ] },
      { "from": "hurt", "to": "idle", "exitTime": 1 } ] } ] })";

class AnimatorTest : public AnimTest {
protected:
    AnimatorTest() { AddFile("animators/t.json", kController); }
    // Also points the fixture's model at the new object, which ArmX needs.
    eng::Animator& Mecanim() {
        model = &Model(R"({ "type": "Animator", "fields": { "controller": "animator:t" } })");
        return *model->GetComponent<eng::Animator>();
    }
    // Name of the first clip playing on layer 0, or an empty string when the state has none.
    static std::string Clip(eng::Animator& a) {
        auto clips = a.GetCurrentAnimatorClipInfo(0);
        return clips.empty() ? "" : clips[0].clip->name;
    }
};

TEST_F(AnimatorTest, ParameterChangesTakeEffectAtOnce) {
    eng::Animator& a = Mecanim();
    EXPECT_EQ(a.currentStateName(0), "idle");
    a.SetBool("run", true);
    // The target counts as the current state from the start of the 0.25 s fade, not from its end.
    EXPECT_EQ(a.currentStateName(0), "run");
    EXPECT_EQ(Clip(a), "t/run");
    EXPECT_TRUE(a.IsInTransition(0));
    // The way back is taken although the fade into run has not finished.
    a.SetBool("run", false);
    EXPECT_EQ(a.currentStateName(0), "idle");
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumed) {
    eng::Animator& a = Mecanim();
    a.SetTrigger("go");
    EXPECT_EQ(a.currentStateName(0), "stepA");
    // A trigger is read like a bool: true while it waits, false once a transition has used it.
    EXPECT_FALSE(a.GetBool("go"));
    // If the trigger were still set, these frames would carry the layer on to stepB.
    Frames(5, dt);
    EXPECT_EQ(a.currentStateName(0), "stepA");  // stepA -> stepB waits for another trigger
    a.SetTrigger("go");
    EXPECT_EQ(a.currentStateName(0), "stepB");
}

TEST_F(AnimatorTest, AnUnusedTriggerWaitsUntilATransitionTakesIt) {
    eng::Animator& a = Mecanim();
    a.SetBool("run", true);
    a.SetTrigger("go");  // nothing from run uses it
    EXPECT_TRUE(a.GetBool("go"));
    a.SetBool("run", false);  // back in idle, where "go" leads on
    // The frame gives the waiting trigger a chance to be used, so the test does not depend on
    // whether that happens within SetBool or on the next update.
    Frames(1, dt);
    EXPECT_EQ(a.currentStateName(0), "stepA");
}

TEST_F(AnimatorTest, NumberConditionsCompareWithTheirValue) {
    struct Case {
        float speed;
        int weapon;
        const char* state;
    } cases[] = {{0.5f, 0, "idle"}, {0.6f, 0, "slide"}, {0, 1, "idle"}, {0, 2, "armed"}};
    // Greater is strict, so 0.5 stays in idle and 0.6 leaves it. Equals needs exactly 2, so weapon
    // 1 does nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        eng::Animator& a = Mecanim();
        a.SetFloat("speed", c.speed);
        a.SetInteger("weapon", c.weapon);
        EXPECT_EQ(a.currentStateName(0), c.state);
        EXPECT_EQ(a.GetInteger("weapon"), c.weapon);
    }
}

TEST_F(AnimatorTest, AnExitTimeTransitionLeavesAtTheStatesEnd) {
    eng::Animator& a = Mecanim();
    a.SetFloat("speed", 1);
    // Also keeps idle from going straight to slide again once the exit time brings it back, since
    // 0 is not above 0.5.
    a.SetFloat("speed", 0);  // slide has no way back but its exit time
    // After 63 of 64 frames the arm is at 2 × 63/64, about 1.97. The next frame reaches normalized
    // time 1 and takes the exit.
    Run(1.0f - dt);
    EXPECT_EQ(a.currentStateName(0), "slide");
    EXPECT_NEAR(ArmX(), 2.0f * (1.0f - dt), 1e-3f);
    Run(dt);
    EXPECT_EQ(a.currentStateName(0), "idle");
}

TEST_F(AnimatorTest, ACrossFadeBlendsOverItsDuration) {
    eng::Animator& a = Mecanim();
    // One frame puts idle's pose on the arm before the fade begins.
    Frames(1, dt);
    EXPECT_FLOAT_EQ(ArmX(), 5.0f);
    a.SetBool("run", true);
    Run(0.125f);
    EXPECT_NEAR(ArmX(), 3.0f, 1e-3f);  // half of idle's 5, half of run's 1
    EXPECT_TRUE(a.IsInTransition(0));
    Run(0.125f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_NEAR(ArmX(), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstButNotIntoThemselves) {
    eng::Animator& a = Mecanim();
    a.SetBool("run", true);
    // The layer is in run and still fading when this fires, so "*" applies from any other state,
    // even during a transition.
    a.SetTrigger("hurt");
    EXPECT_EQ(a.currentStateName(0), "hurt");
    Run(0.25f);
    a.SetTrigger("hurt");  // already there: waits, and does not restart it
    // 0.25 s of a 0.5 s clip. Had the second trigger restarted the state, this would read 0.
    EXPECT_NEAR(a.currentNormalizedTime(0), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceByStateOrClipName) {
    eng::Animator& a = Mecanim();
    EXPECT_TRUE(a.Play("slide"));
    EXPECT_EQ(a.currentStateName(0), "slide");
    EXPECT_FALSE(a.IsInTransition(0));
    Run(0.5f);
    EXPECT_TRUE(a.Play("slide"));  // the state already playing keeps its time
    EXPECT_NEAR(a.currentNormalizedTime(0), 0.5f, 1e-4f);
    // The arguments after the name are the layer and the normalized time to start from.
    EXPECT_TRUE(a.Play("slide", 0, 0));  // unless a time is given
    EXPECT_EQ(a.currentNormalizedTime(0), 0.0f);
    // No state has this name, so the lookup goes on to clip names and finds the state that plays
    // the clip.
    EXPECT_TRUE(a.Play("t/swing"));
    EXPECT_EQ(a.currentStateName(0), "armed");
    EXPECT_EQ(a.GetCurrentAnimatorClipInfo(0).size(), 1u);
    EXPECT_TRUE(a.Play("empty"));
    EXPECT_EQ(a.GetCurrentAnimatorClipInfo(0).size(), 0u);
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndIgnored) {
    eng::Animator& a = Mecanim();
    for (int i = 0; i < 3; ++i) {
        a.SetBool("nope", true);
        a.SetFloat("run", 1);  // a bool
        EXPECT_FALSE(a.Play("nowhere"));
    }
    // Three rounds of the same mistake give one line for each message, so a call made every frame
    // does not flood the log.
    EXPECT_EQ(world().log.Count("Animator: no parameter \"nope\" on \"Model\""), 1);
    EXPECT_EQ(world().log.Count("Animator: wrong type for parameter \"run\" on \"Model\""), 1);
    EXPECT_EQ(world().log.Count("Animator: no state \"nowhere\" on \"Model\""), 1);
    EXPECT_FALSE(a.GetBool("nope"));
    // SetFloat with the wrong type left "run" false, or the layer would have moved on to the run
    // state.
    EXPECT_EQ(a.currentStateName(0), "idle");
}

TEST_F(AnimatorTest, AnAnimatorWithoutAControllerDoesNothing) {
    model = &Model(R"({ "type": "Animator" })");
    auto& a = *model->GetComponent<eng::Animator>();
    a.SetBool("run", true);
    Frames(2, dt);
    EXPECT_EQ(a.currentStateName(0), "");
    // One report covers the SetBool call and both frames.
    EXPECT_EQ(LogLines("\" has no controller"), 1);
    // The arm keeps the x of 0 that its own transform gave it, because no clip writes to it.
    EXPECT_FLOAT_EQ(ArmX(), 0.0f);
}

}  // namespace
}  // namespace animtest
