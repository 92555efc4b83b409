// The stick scheme on a real world: the on-screen stick under a finger, camera-relative
// keyboard steering into the real motor, and both body animation drivers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/session.h"
#include "engine/ui/widgets.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/character_motor.h"
#include "game/control/joystick.h"
#include "game/control/player_animation.h"
#include "game/control/top_down_controller.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using game::CharacterMotorC;
using game::JoystickCanvas;

// The shipped controls put the stick here, and gestures start on this point, so a finger's offset
// from it is the stick's deflection in pixels.
constexpr Vec2 kKnob{170, 170};  // the stick's centre on a 1280 x 720 screen, pixels from the bottom-left

// Builds a world from parts. A test places a camera, then the on-screen controls if it needs them,
// then a hero, and lets a few frames pass before it sends input through Play or input(). The floor
// comes with the fixture.
class StickTest : public test::WorldTest {
protected:
    StickTest() {
        // The box is 1 high and centred at y = -0.5, so its top is at y = 0, where a hero with
        // default feet stands.
        Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})");
    }
    eng::Input& input() { return world().Get<eng::Input>(); }

    // `yaw` turns the camera about the vertical axis. The fixed pitch of 25 degrees makes it look
    // down, so the steering tests also show that the pitch does not shorten the move direction.
    void Camera(float yaw) {
        Spawn(R"({"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 6, -8], "rotation": [25, )" +
              std::to_string(yaw) + R"(, 0]}, "components": [{"type": "Camera"}]})");
    }
    // The shipped on-screen controls, shown as on a touch screen.
    JoystickCanvas& Controls() {
        input().SetTouchControlsShown(true);
        world().Instantiate(world().templates().TryGet("heroes/HeroControls"), {0, 0, 0}, eng::kIdentity);
        return *world().FindWithTag("JoyStick")->GetComponent<JoystickCanvas>();
    }
    // A stick-scheme hero standing at `feet`; `animation` is its animation component.
    eng::GameObject& Hero(Vec3 feet = {0, 0, 0}, bool mecanim = false) {
        const std::string p =
            "[" + std::to_string(feet.x) + ", " + std::to_string(feet.y) + ", " + std::to_string(feet.z) + "]";
        // The same flag picks the model template below. The two must agree: Clips() needs an
        // Animation on the model, and the animator test needs an Animator there.
        const std::string animation =
            mecanim ? R"({"type": "PlayerMecanimAnimationC"})" : R"({"type": "PlayerAnimationC", "fields": {
            "idle": "clip:humanoid/idle", "run": "clip:humanoid/run", "right": "clip:humanoid/right",
            "left": "clip:humanoid/left", "back": "clip:humanoid/back", "jump": "clip:humanoid/jump", "hurt": "clip:humanoid/hurt"}})";
        // The capsule's bottom is at 0.9 - 1.8 / 2 = 0, so the object's position is the position
        // of its feet. The "obj:" references go by path, so renaming Hero or Model means changing
        // them as well.
        return Spawn(R"({"name": "Hero", "transform": {"position": )" + p + R"(}, "components": [
            {"type": "StatusC", "fields": {"mainModel": "obj:Hero/Model"}},
            {"type": "AudioSource", "fields": {"playOnAwake": false}},
            {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}},
            {"type": "CharacterMotorC"},
            {"type": "AttackTriggerC", "fields": {"attackPoint": "obj:Hero"}},
            {"type": "TopDownControllerC", "fields": {"walkingSound": "audio:sfx/step"}},
            )" + animation +
                     R"(],
            "children": [{"template": ")" +
                     (mecanim ? "heroes/HeroModelAnimator" : "heroes/HeroModel") + R"(", "name": "Model"}]})");
    }
    static CharacterMotorC& Motor(eng::GameObject& hero) { return *hero.GetComponent<CharacterMotorC>(); }
    // Only for a hero built with `mecanim` false, whose model carries the Animation component.
    static eng::Animation& Clips(eng::GameObject& hero) {
        return *hero.transform().Find("Model")->gameObject().GetComponent<eng::Animation>();
    }
    void Play(const eng::InputSession& s) { eng::InputPlayer(s).Run(world()); }
};

TEST_F(StickTest, ASmallStickDeflectionMovesTheHeroAtTheMotorsFullSpeed) {
    Camera(0);
    JoystickCanvas& stick = Controls();
    eng::GameObject& hero = Hero();
    Frames(2);
    // The finger lands on the centre first and moves a frame later, so the deflection comes from
    // the drag. It is not lifted, which keeps the stick held through the seconds that follow.
    Play(eng::InputSession().TouchBegan(0, kKnob).Frame().TouchMoved(0, kKnob + Vec2(5, 0)).Frame());
    EXPECT_TRUE(stick.press);
    // Full deflection is 50 pixels, so 5 pixels give 5 / 50 = 0.1.
    EXPECT_NEAR(stick.position.x, 0.1f, 1e-4f);
    EXPECT_NEAR(stick.position.y, 0, 1e-4f);
    Seconds(0.5f);  // the motor accelerates at 30 units/s²
    // At 30 units/s² the full speed of 6 is reached after 0.2 s, so both samples are taken at
    // steady speed.
    const Vec3 a = hero.transform().position();
    Seconds(0.5f);
    const Vec3 b = hero.transform().position();
    // Full speed covers 6 * 0.5 = 3 units. Speed scaled by the deflection of 0.1 would cover only
    // 0.3, far outside the tolerance.
    EXPECT_NEAR(b.x - a.x, 6 * 0.5f, 0.1f);
    EXPECT_NEAR(b.z - a.z, 0, 0.01f);
    EXPECT_GT(hero.transform().forward().x, 0.999f);                  // faces where it walks
    EXPECT_TRUE(hero.GetComponent<eng::AudioSource>()->isPlaying());  // the walking sound
}

TEST_F(StickTest, TheStickAtOneOneWhileGroundedPlaysRightAndReleasingRecentresItAtOnce) {
    Camera(0);
    JoystickCanvas& stick = Controls();
    eng::GameObject& hero = Hero();
    Frames(5);
    // The offset is 90 / 50 = 1.8 by 120 / 50 = 2.4, beyond the limit on both axes. A round limit
    // would give (0.6, 0.8) instead of (1, 1).
    Play(eng::InputSession().TouchBegan(0, kKnob).Frame().TouchMoved(0, kKnob + Vec2(90, 120)).Frame());
    EXPECT_EQ(stick.position, Vec2(1, 1));  // clamped on each axis: a square
    Frames(3);
    eng::Animation& clips = Clips(hero);
    // With both axes at their limit the sideways clip wins over the forward run.
    EXPECT_TRUE(clips.IsPlaying("humanoid/right"));
    EXPECT_FALSE(clips.IsPlaying("humanoid/run"));
    // The knob (100 wide) sits 50 to the right of the base's centre.
    EXPECT_NEAR(stick.GetComponent<eng::RectTransform>()->screenRect().x, kKnob.x + 50 - 100 / 2, 1e-3f);

    // The finger lifts where it was, without moving back, so the recentring is due to the release
    // alone and must happen within this one frame.
    Play(eng::InputSession().TouchEnded(0, kKnob + Vec2(90, 120)).Frame());
    EXPECT_FALSE(stick.press);
    EXPECT_EQ(stick.position, Vec2(0, 0));
    EXPECT_EQ(stick.transform().localPosition(), Vec3(0, 0, 0));
    // Leaves the clips time to change over, since the last check needs the sideways clip to have
    // stopped, not just idle to have started.
    Frames(25);
    EXPECT_TRUE(clips.IsPlaying("humanoid/idle"));
    EXPECT_FALSE(clips.IsPlaying("humanoid/right"));
}

// `direction` is the unit world vector the key must give under that camera yaw. At yaw 90 the
// camera faces +X and its right is -Z, so "d" expects (0, 0, -1).
struct SteerCase {
    float cameraYaw;
    const char* key;
    Vec3 direction;
};

class SteerTest : public StickTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerTest, KeysSteerRelativeToTheCamerasHeading) {
    Camera(GetParam().cameraYaw);
    eng::GameObject& hero = Hero();
    Frames(2);
    input().KeyDown(GetParam().key);
    // The key stays down for all 30 frames, long enough for the body to turn and the motor to get
    // close to its full speed of 6.
    Frames(30);
    const Vec3 want = GetParam().direction;
    const Vec3 got = Motor(hero).inputMoveDirection;
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    // A heading still tilted by the camera's 25 degree pitch would have a length of about 0.91 on
    // the ground and fail here.
    EXPECT_NEAR(got.z, want.z, 1e-4f);
    // Both vectors have length 1, so a dot product of 1 means the body faces exactly the wanted
    // way.
    EXPECT_NEAR(glm::dot(hero.transform().forward(), want), 1, 1e-4f);
    const Vec3 v = Motor(hero).movement.velocity;
    // The vertical part is dropped so that only ground speed counts. The dot product also fails a
    // hero that is fast but off course.
    EXPECT_GT(glm::dot(Vec3(v.x, 0, v.z), want), 5.9f);
}

INSTANTIATE_TEST_SUITE_P(Headings, SteerTest,
                         ::testing::Values(SteerCase{0, "w", {0, 0, 1}}, SteerCase{90, "w", {1, 0, 0}},
                                           SteerCase{180, "w", {0, 0, -1}}, SteerCase{90, "d", {0, 0, -1}},
                                           SteerCase{0, "a", {-1, 0, 0}}),
                         [](const auto& p) {
                             // The cast to int gives names such as "Yaw90Keyd". A float would
                             // print a decimal point, which gtest does not accept in a test name.
                             // Yaws that differ only in their fraction would get the same name.
                             return "Yaw" + std::to_string(int(p.param.cameraYaw)) + "Key" + p.param.key;
                         });

TEST_F(StickTest, AFrozenOrFlinchingHeroGetsNoMoveInputAndJumpIsTheNamedButton) {
    Camera(0);
    eng::GameObject& hero = Hero();
    auto& status = *hero.GetComponent<game::StatusC>();
    Frames(2);
    input().KeyDown("w");
    input().KeyDown("space");
    Frames(2);
    EXPECT_GT(Motor(hero).inputMoveDirection.z, 0.99f);
    EXPECT_TRUE(Motor(hero).inputJump);
    // "w" stays held from here to the end, so a zero direction can only come from the status
    // flags.
    status.freeze = true;
    Frames(1);
    EXPECT_EQ(Motor(hero).inputMoveDirection, Vec3(0, 0, 0));
    // Cleared before flinch is set, so that each flag is shown to stop the hero by itself.
    status.freeze = false;
    status.flinch = true;
    Frames(1);
    EXPECT_EQ(Motor(hero).inputMoveDirection, Vec3(0, 0, 0));
    status.flinch = false;
    // Jump has to be seen off here, or the check on the on-screen button below could pass because
    // of the key.
    input().KeyUp("space");
    Frames(1);
    EXPECT_FALSE(Motor(hero).inputJump);

    // An on-screen button published as "Jump" holds it too.
    input().SetTouchControlsShown(true);
    // Anchor and pivot are at the bottom-left, so the button covers x 1000 to 1100 and y 100 to
    // 200, and the touch at (1050, 150) hits its middle.
    Spawn(R"({"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "JumpButton", "layer": "UI", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                 "anchoredPosition": [1000, 100], "sizeDelta": [100, 100]}},
            {"type": "Image"}, {"type": "OnScreenButton", "fields": {"buttonName": "Jump"}}]}]})");
    Frames(1);
    // The finger is not lifted, so the button is still held when the motor is checked.
    Play(eng::InputSession().TouchBegan(3, {1050, 150}).Frame());
    EXPECT_TRUE(Motor(hero).inputJump);
}

TEST_F(StickTest, TheAnimatorGetsTheRawInputTheJumpFlagInTheAirAndTheHurtFlag) {
    Camera(0);
    JoystickCanvas& stick = Controls();
    // Starts 2 units above the floor, so the first frames are spent in the air.
    eng::GameObject& hero = Hero({0, 2, 0}, true);
    auto& attack = *hero.GetComponent<game::AttackTriggerC>();
    auto& status = *hero.GetComponent<game::StatusC>();
    eng::Animator& animator = *hero.transform().Find("Model")->gameObject().GetComponent<eng::Animator>();
    Frames(3);
    // The spawned AttackTriggerC does not set this field, nor the animator checked next.
    EXPECT_TRUE(attack.useMecanim);  // switched by the animation component
    EXPECT_EQ(attack.animator.get(), &animator);
    EXPECT_TRUE(animator.GetBool("jump"));  // falling
    Seconds(1.5f);
    EXPECT_FALSE(animator.GetBool("jump"));  // landed

    // 50 and 25 pixels give (1, 0.5). The animator must receive these values as they are, not
    // normalised to length 1.
    Play(eng::InputSession().TouchBegan(0, kKnob).Frame().TouchMoved(0, kKnob + Vec2(50, 25)).Frame());
    EXPECT_FLOAT_EQ(animator.GetFloat("horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("vertical"), 0.5f);
    EXPECT_EQ(stick.position, Vec2(1, 0.5f));

    // Set before the finger moves, so the stick's new value of -1 arrives during the flinch and
    // the animator has to keep the old 1.
    status.flinch = true;
    Play(eng::InputSession().TouchMoved(0, kKnob + Vec2(-50, 0)).Frame());
    EXPECT_TRUE(animator.GetBool("hurt"));
    EXPECT_FLOAT_EQ(animator.GetFloat("horizontal"), 1.0f);  // not fed while flinching
    status.flinch = false;
    // No new touch event is needed: the finger still rests at -50, and one frame without the
    // flinch passes -1 on.
    Frames(1);
    EXPECT_FALSE(animator.GetBool("hurt"));
    EXPECT_FLOAT_EQ(animator.GetFloat("horizontal"), -1.0f);
}

}  // namespace
