/*
 * Plays clips on an eng::Animation, steps the world and reads the result from the model's
 * transforms and the states' time and weight. A test gets its component from the fixture, starts
 * clips by name, then runs a number of frames before checking. The clips hold the arm at different
 * x values (idle 5, run 1, hurt -1, swing 9, slide from 0 to 2), so the arm's position alone tells
 * which clip shows or how two are mixed. Many checks sit on the exact frame where a fade or clip
 * ends, which relies on the fixture's step of 1/64 s.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_fixture.h"

namespace animtest {
namespace {

using eng::QueueMode;
using eng::WrapMode;

TEST_F(AnimTest, APartFollowsItsPositionRotationAndScaleTracks) {
    eng::Animation& a = Legacy();
    ASSERT_TRUE(a.Play("t/slide"));
    Run(0.5f);
    EXPECT_NEAR(ArmX(), 1.0f, 1e-4f);  // halfway between the keys at 0 and 2
    EXPECT_NEAR(Leg().y, 7.0f, 1e-5f);
    a.Play("t/swing");
    // Swing lasts 0.5 s, so this stops halfway: 45 of 90 degrees, and a scale of 2 between 1 and
    // 3.
    Run(0.25f);
    eng::Transform& arm = *model->transform().Find("Arm");
    EXPECT_NEAR(arm.localEulerAngles().y, 45.0f, 1e-2f);
    EXPECT_NEAR(arm.localScale().x, 2.0f, 1e-4f);
}

TEST_F(AnimTest, WrapModesDecideWhatHappensAfterTheClipsEnd) {
    struct Case {
        WrapMode mode;
        float seconds;
        float armX;    // slide moves the arm from 0 to 2 over 1 s
        bool playing;
    } cases[] = {
        {WrapMode::Once, 0.75f, 1.5f, true},
        {WrapMode::Once, 1.0f, 2.0f, false},         // the last pose is shown as it stops
        {WrapMode::Loop, 1.25f, 0.5f, true},
        {WrapMode::PingPong, 1.25f, 1.5f, true},
        {WrapMode::ClampForever, 3.0f, 2.0f, true},  // holds its last frame and goes on playing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Each case spawns a new model and points the fixture at it, so ArmX reads this case's arm
        // and no state carries over from the case before.
        eng::Animation& a = Legacy();
        a.State("t/slide")->wrapMode = c.mode;
        a.Play("t/slide");
        // Past the end at 1.25 s, Loop is 0.25 s into the next pass (x 0.5), while PingPong is on
        // its way back at 0.75 s (x 1.5).
        Run(c.seconds);
        EXPECT_NEAR(ArmX(), c.armX, 1e-3f);
        EXPECT_EQ(a.IsPlaying("t/slide"), c.playing);
    }
}

TEST_F(AnimTest, AClipPlaysForItsLengthDividedByItsSpeed) {
    eng::Animation& a = Legacy();
    EXPECT_FLOAT_EQ(a.State("t/hurt")->length(), 0.5f);
    a.State("t/slide")->speed = 2;
    a.Play("t/slide");
    // At speed 2 the 1 s clip lasts 0.5 s, or 32 frames. It must still play after 31 and have
    // ended after the 32nd.
    Run(0.5f - dt);
    EXPECT_TRUE(a.IsPlaying("t/slide"));
    Run(dt);
    EXPECT_FALSE(a.IsPlaying("t/slide"));
}

TEST_F(AnimTest, CrossFadeWeightsReachOneAtTheFadeTime) {
    eng::Animation& a = Legacy();
    a.Play("t/idle");
    Run(0.1f);
    a.CrossFade("t/run", 0.25f);
    // Eight of the fade's 16 frames, so both weights stand at one half.
    Run(0.125f);
    EXPECT_NEAR(a.State("t/run")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(a.State("t/idle")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(ArmX(), 3.0f, 1e-3f);  // halfway between idle's 5 and run's 1
    Run(0.125f);
    EXPECT_FLOAT_EQ(a.State("t/run")->weight, 1.0f);
    // A clip that has faded out completely is stopped, not left playing at weight zero.
    EXPECT_FALSE(a.IsPlaying("t/idle"));
    EXPECT_NEAR(ArmX(), 1.0f, 1e-5f);
}

TEST_F(AnimTest, CrossFadingEveryFrameStillEndsAtTheFadeTime) {
    eng::Animation& a = Legacy();
    a.Play("t/idle");
    // Sixteen frames of 1/64 s make exactly the 0.25 s fade. If a repeated call began the fade
    // again, the weight would not have reached 1 by the end of the loop.
    for (int i = 0; i < 16; ++i) {  // a controller asks for the same clip every frame
        a.CrossFade("t/run", 0.25f);
        Frames(1, dt);
    }
    EXPECT_FLOAT_EQ(a.State("t/run")->weight, 1.0f);
    EXPECT_FALSE(a.IsPlaying("t/idle"));
}

TEST_F(AnimTest, CrossFadeToTheClipAlreadyPlayingDoesNotRestartIt) {
    eng::Animation& a = Legacy();
    a.Play("t/slide");
    Run(0.5f);
    a.CrossFade("t/slide", 0.2f);
    Run(0.25f);
    // 0.5 s before the call plus 0.25 s after it. A restart would leave the time at 0.25 and the
    // arm at 0.5.
    EXPECT_NEAR(a.State("t/slide")->time, 0.75f, 1e-4f);
    EXPECT_NEAR(ArmX(), 1.5f, 1e-3f);
    a.Play("t/slide");  // nor does Play
    EXPECT_NEAR(a.State("t/slide")->time, 0.75f, 1e-4f);
}

TEST_F(AnimTest, PlayNowStartsAtOnceAndTheLayerReturnsToThePreviousClip) {
    eng::Animation& a = Legacy();
    a.Play("t/idle");
    Run(0.25f);
    // Both clips are on the same layer here, yet idle is not stopped as it would be by a plain
    // Play. That is what lets the layer fall back to it.
    eng::AnimationState* copy = a.PlayQueued("t/hurt", QueueMode::PlayNow);
    ASSERT_NE(copy, nullptr);
    Frames(1, dt);
    EXPECT_FLOAT_EQ(ArmX(), -1.0f);
    EXPECT_TRUE(a.IsPlaying("t/hurt"));
    EXPECT_TRUE(a.IsPlaying("t/idle"));  // it goes on beneath
    // With the frame already run this makes 33 frames, one more than the 32 that hurt lasts.
    Run(0.5f);
    EXPECT_FALSE(a.IsPlaying("t/hurt"));
    Frames(1, dt);
    EXPECT_FLOAT_EQ(ArmX(), 5.0f);
}

TEST_F(AnimTest, ANewPlayNowClipInterruptsTheOneBeforeOnItsLayer) {
    eng::Animation& a = Legacy();
    a.State("t/hurt")->layer = 15;
    a.State("t/swing")->layer = 15;
    a.PlayQueued("t/hurt", QueueMode::PlayNow);
    Run(0.25f);
    a.PlayQueued("t/swing", QueueMode::PlayNow);
    // Checked before another frame runs, so the interruption must happen inside PlayQueued itself.
    EXPECT_FALSE(a.IsPlaying("t/hurt"));
    Frames(1, dt);
    EXPECT_FLOAT_EQ(ArmX(), 9.0f);
}

TEST_F(AnimTest, CompleteOthersWaitsForTheLayerToFinish) {
    eng::Animation& a = Legacy();
    a.Play("t/slide");
    a.PlayQueued("t/hurt", QueueMode::CompleteOthers);
    Run(0.5f);
    EXPECT_FALSE(a.IsPlaying("t/hurt"));
    // Slide ends after 64 frames in all. The 65th gives the queued clip a frame in which to pose
    // the arm.
    Run(0.5f + dt);
    EXPECT_TRUE(a.IsPlaying("t/hurt"));
    EXPECT_FLOAT_EQ(ArmX(), -1.0f);
}

TEST_F(AnimTest, AHigherLayerOverridesALowerOneWhileItPlays) {
    eng::Animation& a = Legacy();
    a.Play("t/idle");
    // The layer has to be set before Play. On idle's own layer, Play would stop idle and leave
    // nothing to return to when swing ends.
    a.State("t/swing")->layer = 15;
    a.Play("t/swing");
    Frames(1, dt);
    EXPECT_FLOAT_EQ(ArmX(), 9.0f);
    EXPECT_TRUE(a.IsPlaying("t/idle"));  // Play stops only its own layer
    Run(0.5f);
    EXPECT_FALSE(a.IsPlaying("t/swing"));
    Frames(1, dt);
    EXPECT_FLOAT_EQ(ArmX(), 5.0f);
}

TEST_F(AnimTest, APartialUpperLayerLeavesTheRestToTheLayerBelowAndKeepsOtherParts) {
    eng::Animation& a = Legacy();
    // ClampForever keeps slide playing at its last pose, so the lower layer still has something to
    // mix with after its 1 s is over.
    a.State("t/slide")->wrapMode = WrapMode::ClampForever;
    a.Play("t/slide");  // arm to 2, leg to y 7
    Run(1.0f);
    eng::AnimationState& top = *a.State("t/idle");
    top.layer = 1;
    a.Play("t/idle");
    top.weight = 0.25f;
    Frames(1, dt);
    // 1.25 from idle plus 1.5 from slide gives 2.75: the upper layer's weight is its share, and
    // the layer below fills the rest.
    EXPECT_NEAR(ArmX(), 0.25f * 5 + 0.75f * 2, 1e-4f);
    EXPECT_NEAR(Leg().y, 7.0f, 1e-5f);  // the upper clip does not key the leg
}

TEST_F(AnimTest, StopFreezesThePoseAndRewinds) {
    eng::Animation& a = Legacy();
    a.Play("t/slide");
    Run(0.5f);
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.State("t/slide")->time, 0.0f);
    Run(0.25f);
    // The time went back to 0, but the arm stays at 1 and not at slide's first key, so rewinding
    // does not apply a pose.
    EXPECT_NEAR(ArmX(), 1.0f, 1e-4f);
}

TEST_F(AnimTest, NothingMovesWhileTheTimeScaleIsZeroUnlessUnscaled) {
    eng::Animation& a = Legacy();
    a.Play("t/slide");
    Run(0.25f);
    // Frames still run at time scale zero, but they add nothing to the clip's time.
    world().time.timeScale = 0;
    Run(0.25f);
    EXPECT_NEAR(a.State("t/slide")->time, 0.25f, 1e-5f);
    a.unscaledTime = true;
    Run(0.25f);
    // Only the last 0.25 s is added. The paused stretch is not made up for, which would have given
    // 0.75.
    EXPECT_NEAR(a.State("t/slide")->time, 0.5f, 1e-5f);
}

TEST_F(AnimTest, ClipsUnknownToTheComponentAreAddedWhenPlayedByClip) {
    // The clip comes straight from the assets, so the bare component below has no state for it
    // until it is played.
    const auto* other = world().assets().TryGet<eng::AnimationClip>("t/run");
    ASSERT_NE(other, nullptr);
    eng::GameObject& bare = Model(R"({ "type": "Animation" })");
    auto& b = *bare.GetComponent<eng::Animation>();
    EXPECT_EQ(b.State("t/run"), nullptr);
    // Nothing is playing to fade from, yet the clip counts as playing as soon as the call returns.
    b.CrossFade(*other, 0.1f);
    EXPECT_TRUE(b.IsPlaying("t/run"));
    EXPECT_NE(b.State("t/run"), nullptr);
}

TEST_F(AnimTest, PlayingAClipTheComponentDoesNotHaveLogsAndDoesNothing) {
    eng::Animation& a = Legacy();
    EXPECT_FALSE(a.Play("t/nothing"));
    EXPECT_FALSE(a.CrossFade("t/nothing", 0.2f));
    EXPECT_EQ(a.PlayQueued("t/nothing", QueueMode::PlayNow), nullptr);
    // The message has to appear at least once. The three failed calls are not counted here.
    EXPECT_TRUE(world().log.Contains("Animation: no clip \"t/nothing\" on \"Model\""));
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(AnimTest, TheDefaultClipPlaysAutomatically) {
    model = &Model(R"({ "type": "Animation", "fields": { "clip": "clip:t/idle" } })");
    Frames(1, dt);
    EXPECT_FLOAT_EQ(ArmX(), 5.0f);
    EXPECT_TRUE(model->GetComponent<eng::Animation>()->IsPlaying("t/idle"));
}

TEST_F(AnimTest, ATrackForAMissingPartIsReportedAndTheOthersStillPlay) {
    eng::GameObject& o = Spawn(R"({ "name": "Armless", "components": [ { "type": "Animation",
        "fields": { "clip": "clip:t/slide" } } ], "children": [ { "name": "Leg" } ] })");
    Frames(1, dt);
    // The searched text stops before the name's closing quote, so a suffix on the object's name
    // does not break the match.
    EXPECT_EQ(LogLines("Animation: clip \"t/slide\" animates \"Arm\", which \"Armless"), 1);
    EXPECT_FLOAT_EQ(o.transform().Find("Leg")->localPosition().y, 7.0f);
}

TEST_F(AnimTest, ADisabledAnimationDoesNotAdvance) {
    eng::Animation& a = Legacy();
    a.Play("t/slide");
    a.SetEnabled(false);
    Run(0.5f);
    // Play came before the component was disabled, so the state was started. Only the per-frame
    // advance is held back.
    EXPECT_EQ(a.State("t/slide")->time, 0.0f);
}

}  // namespace
}  // namespace animtest
