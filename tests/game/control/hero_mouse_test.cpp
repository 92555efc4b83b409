// The click-to-move scheme on a real world: presses through the real camera and ray
// casts, walking with the real character mover, fighting and talking on arrival, presses
// on the interface, and a paused game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/session.h"
#include "engine/nav/nav_world.h"
#include "engine/render/camera.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/bullet_status.h"
#include "game/control/mouse_move.h"
#include "tests/support/fixture.h"
#include "tests/support/recording_audio.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using game::CharacterMouseMoveC;

// At the hero's 6 units a second one frame covers 0.1 units, which is the slack the arrival checks
// allow below each stop distance.
constexpr float kDt = 1.0f / 60.0f;

// Counts the "Activate" messages a talkable character receives.
class Talk : public eng::Component {
public:
    int activations = 0;
    void Activate() { ++activations; }
    static void Reflect(eng::Reflector<Talk>& r) { ENG_METHODS(r, Activate); }
};

std::string V(Vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

float Horizontal(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class MouseMoveTest : public test::WorldTest {
protected:
    // The Talk component and the two templates must exist before a hero or villager that names
    // them is spawned. The camera stands 12 up and 8 back, looking down at 45 degrees, so the
    // middle of the screen shows the floor at z = 4, near the points the tests click.
    MouseMoveTest() {
        world().registry().Add<Talk>("TestTalk");
        Template(R"({"name": "Swing", "components": [{"type": "BulletStatusC"}]})", "test/Swing");
        Template(R"({"name": "Bolt", "components": [{"type": "BulletStatusC"}]})", "test/Bolt");
        Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]})");
        camera_ =
            Spawn(
                R"({"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 12, -8], "rotation": [45, 0, 0]},
                            "components": [{"type": "Camera"}]})")
                .GetComponent<eng::Camera>();
    }
    // The click-to-move hero at the origin; with `nav` it walks with a path-finding agent.
    void Hero(bool nav = false) {
        // The fields find the model and the attack point by paths that start with the object's
        // name, so the hero has to be called "Hero".
        hero_ = &Spawn(R"({"name": "Hero", "components": [
            {"type": "StatusC", "fields": {"mainModel": "obj:Hero/Model", "atk": 10, "addAtk": 10}},
            {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}},
            {"type": "CharacterMotorC"},
            {"type": "AttackTriggerC", "fields": {"attackPoint": "obj:Hero/AttackPoint", "attackPrefab": "template:test/Swing",
                "whileAttack": "Immobile",
                "attackCombo": ["clip:humanoid/attack1", "clip:humanoid/attack2", "clip:humanoid/attack3"],
                "skill": [{"skillPrefab": "template:test/Bolt", "skillAnimation": "clip:humanoid/skill"}]}},
            {"type": "CharacterMouseMoveC", "fields": {"useNavMeshAgent": )" +
                       std::string(nav ? "true" : "false") + R"(,
                "attackCursor": "texture:ui/button_round",
                "legacyAnimationSet": {"idle": "clip:humanoid/idle", "run": "clip:humanoid/run", "hurt": "clip:humanoid/hurt"}}})" +
                       (nav ? R"(, {"type": "NavMeshAgent", "fields": {"speed": 6, "acceleration": 40}})" : "") + R"(],
            "children": [{"template": "heroes/HeroModel", "name": "Model"},
                         {"name": "AttackPoint", "transform": {"position": [0, 0.9, 0.6]}}]})");
        Frames(2);
    }
    CharacterMouseMoveC& mover() { return *hero_->GetComponent<CharacterMouseMoveC>(); }
    game::AttackTriggerC& attack() { return *hero_->GetComponent<game::AttackTriggerC>(); }
    Vec3 position() { return hero_->transform().position(); }
    eng::Animation& clips() { return *hero_->transform().Find("Model")->gameObject().GetComponent<eng::Animation>(); }

    // Projects a world point to pixels and drops the depth, so the press goes out through the same
    // camera that the game casts its ray from.
    Vec2 ScreenOf(Vec3 world) {
        Vec3 s = camera_->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The screen point is worked out once, before the session's frames run, so it fits where the
    // camera is at the start of the press.
    void Click(Vec3 at) { eng::InputPlayer(eng::InputSession().Click(ScreenOf(at))).Run(world()); }
    // The tag decides what a click on the character means: "Enemy" is attacked and "NPC" is talked
    // to. The capsule reaches from the feet at `at` up to 1.8, so a click at height 1 lands on the
    // body.
    eng::GameObject& Character(const std::string& name, const std::string& tag, Vec3 at,
                               const std::string& extra = "") {
        return Spawn(R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "transform": {"position": )" + V(at) +
                     R"(}, "components": [{"type": "StatusC"},
                     {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}})" +
                     extra + "]}");
    }
    // Counts the BulletStatusC components now in the world, whether from a swing or from a skill's
    // bolt. It works as a running total only as long as spawned ones stay, which the wait for a
    // second swing depends on.
    int Swings() { return int(world().FindObjectsOfType<game::BulletStatusC>().size()); }

    eng::Camera* camera_ = nullptr;
    eng::GameObject* hero_ = nullptr;
};

TEST_F(MouseMoveTest, AGroundClickWalksThereAndStopsAFewCentimetresShort) {
    Hero();
    const Vec3 target{2, 0, 5};
    Click(target);
    EXPECT_TRUE(mover().moving);
    Frames(5);
    EXPECT_TRUE(clips().IsPlaying("humanoid/run"));
    // The way is about 5.4 units and takes 0.9 s, so two seconds leave plenty of time to stop.
    Seconds(2);
    EXPECT_FALSE(mover().moving);
    const float d = Horizontal(position(), target);
    EXPECT_LE(d, 0.15f + 1e-3f);
    EXPECT_GT(d, 0.15f - 6 * kDt - 1e-3f);  // the last step of 0.1 m ends inside the stop distance
    Seconds(0.5f);
    EXPECT_TRUE(clips().IsPlaying("humanoid/idle"));
    EXPECT_FALSE(clips().IsPlaying("humanoid/run"));

    // A tap on a touch screen is the same press.
    const Vec3 next{-3, 0, 2};
    eng::InputPlayer(eng::InputSession().Tap(ScreenOf(next))).Run(world());
    Seconds(2);
    EXPECT_LE(Horizontal(position(), next), 0.15f + 1e-3f);
}

TEST_F(MouseMoveTest, TheHeroStepsAudiblyWhileItWalksAndFallsQuietOnArrival) {
    Hero();
    test::RecordingOutput& out = test::RecordAudio(world());
    // The source must not play by itself, since the checks below take each recorded voice for a
    // footstep.
    hero_->AddComponent<eng::AudioSource>().playOnAwake = false;
    mover().walkingSound = world().assets().TryGet<eng::AudioClip>("sfx/step");
    ASSERT_TRUE(mover().walkingSound);
    Click({0, 0, 6});
    // Six units take about a second, so the hero is still in mid-walk here.
    Seconds(0.5f);
    const size_t walking = out.voices.size();
    EXPECT_GE(walking, 3u) << "one step after another";
    for (const auto& v : out.voices) EXPECT_EQ(v.clip, mover().walkingSound.get());
    Seconds(2);
    ASSERT_FALSE(mover().moving);
    const size_t arrived = out.voices.size();
    Seconds(0.5f);
    EXPECT_EQ(out.voices.size(), arrived) << "standing still is silent";
}

TEST_F(MouseMoveTest, AClickedMonsterIsApproachedToTwoUnitsAttackedAndFollowed) {
    Hero();
    eng::GameObject& slime = Character("Slime", "Enemy", {0, 0, 7});
    Click({0, 1, 7});
    EXPECT_EQ(mover().lockOnTarget.get(), &slime);
    while (Swings() == 0 && world().time.time < 5) world().Step(kDt);
    ASSERT_EQ(Swings(), 1);
    const float d = Horizontal(position(), slime.transform().position());
    EXPECT_LE(d, 2.0f + 1e-3f);
    EXPECT_GT(d, 2.0f - 6 * kDt - 1e-3f);
    EXPECT_TRUE(mover().moving);  // a locked monster keeps the order alive

    // It steps back: the hero follows and attacks again once in range and free.
    slime.transform().SetPosition({0, 0, 11});
    const float before = world().time.time;
    while (Swings() == 1 && world().time.time < before + 5) world().Step(kDt);
    ASSERT_EQ(Swings(), 2);
    EXPECT_LE(Horizontal(position(), slime.transform().position()), 2.0f + 1e-3f);
    // With the monster at 11 and a reach of 2, the hero has to come to about z = 9 from about 5,
    // so the second swing cannot have been made from the old place.
    EXPECT_GT(position().z, 8.5f);
}

TEST_F(MouseMoveTest, AClickedTalkableCharacterIsApproachedToOnePointTwoAndActivatedOnce) {
    Hero();
    eng::GameObject& villager = Character("Villager", "NPC", {3, 0, 5}, R"(, {"type": "TestTalk"})");
    Click({3, 1, 5});
    EXPECT_EQ(mover().lockOnTarget.get(), &villager);
    // The walk takes under a second, so the hero then stands within reach for about two more; a
    // count of 1 shows that the message is not repeated each frame.
    Seconds(3);
    EXPECT_EQ(villager.GetComponent<Talk>()->activations, 1);
    EXPECT_FALSE(mover().moving);
    const float d = Horizontal(position(), villager.transform().position());
    EXPECT_LE(d, 1.2f + 1e-3f);
    EXPECT_GT(d, 1.2f - 6 * kDt - 1e-3f);
    EXPECT_EQ(Swings(), 0);
}

TEST_F(MouseMoveTest, HoldingThePointerOverAnOnScreenButtonGivesNoMoveOrder) {
    Hero();
    world().Get<eng::Input>().SetTouchControlsShown(true);
    world().Instantiate(world().templates().TryGet("heroes/HeroControls"), {0, 0, 0}, eng::kIdentity);
    Frames(1);
    const Vec3 start = position();
    // The attack button sits 140 pixels in from the bottom-right corner; the world behind it is floor.
    eng::InputPlayer(eng::InputSession().MouseMove({1280 - 140, 140}).MouseDown(0).Frames(30).MouseUp(0).Frame())
        .Run(world());
    EXPECT_FALSE(mover().moving);
    EXPECT_LT(Horizontal(position(), start), 1e-3f);
    // The mark set by the press is still there after the button was let go; the next press, on
    // open screen, is what clears it.
    EXPECT_TRUE(mover().onUi);
    EXPECT_GE(Swings(), 1);  // the button itself swings the sword

    // The same press on open screen is a move order.
    eng::InputPlayer(eng::InputSession().MouseMove({640, 400}).MouseDown(0).Frame()).Run(world());
    EXPECT_TRUE(mover().moving);
    EXPECT_FALSE(mover().onUi);
}

TEST_F(MouseMoveTest, WhileTheTimeScaleIsZeroTheHeroStandsStillShowingIdle) {
    // The walk of 12 units takes two seconds, so the pause after half a second catches the hero on
    // the way. The order is dropped and not merely held up: `moving` turns false while the time
    // scale is zero.
    Hero();
    Click({0, 0, 12});
    Seconds(0.5f);
    ASSERT_TRUE(mover().moving);
    world().time.timeScale = 0;
    const Vec3 paused = position();
    Frames(30);
    EXPECT_LT(Horizontal(position(), paused), 1e-4f);
    EXPECT_FALSE(mover().moving);
    EXPECT_TRUE(clips().IsPlaying("humanoid/idle"));
    EXPECT_FALSE(clips().IsPlaying("humanoid/run"));
    // A press while paused gives no order either.
    Click({4, 0, 4});
    Frames(10);
    EXPECT_LT(Horizontal(position(), paused), 1e-4f);
}

TEST_F(MouseMoveTest, OverAMonsterThePointerShowsTheAttackCursorAndElsewhereNot) {
    Hero();
    Character("Slime", "Enemy", {2, 0, 6});
    // Looks the cursor's texture up in the interface's draw list, so the test sees what is really
    // drawn and not just the showIcon flag.
    auto cursor = [&]() {
        return world().Get<eng::Interface>().drawList().FindByTexture(eng::DrawKind::Texture, "ui/button_round");
    };
    const Vec2 over = ScreenOf({2, 1, 6});
    eng::InputPlayer(eng::InputSession().MouseMove(over).Frame()).Run(world());
    EXPECT_TRUE(mover().showIcon);
    const eng::DrawRecord* drawn = cursor();
    ASSERT_NE(drawn, nullptr);
    // Pointer positions count up from the bottom of the screen and drawing counts down from the
    // top, hence the height minus y. The 30 by 30 picture starts 2 pixels left of the pointer and
    // 3 above it.
    EXPECT_EQ(drawn->rect, (eng::Rect{over.x - 2, float(world().screen.height) - over.y - 3, 30, 30}));
    eng::InputPlayer(eng::InputSession().MouseMove(ScreenOf({-4, 0, 3})).Frame()).Run(world());
    EXPECT_FALSE(mover().showIcon);
    EXPECT_EQ(cursor(), nullptr);
}

TEST_F(MouseMoveTest, WhileASkillIsCastTheHeroStandsAndTurnsToThePointer) {
    Hero();
    Click({0, 0, 10});
    Seconds(0.2f);
    ASSERT_TRUE(mover().moving);
    attack().TriggerSkill(0);
    ASSERT_TRUE(attack().useSkill);
    // Points 6 units to the hero's right, square to the way it was walking, so the turn cannot be
    // mistaken for the old heading.
    eng::InputPlayer(eng::InputSession().MouseMove(ScreenOf(position() + Vec3(6, 0, 0))).Frame()).Run(world());
    EXPECT_FALSE(mover().moving);
    // A forward x above 0.99 means facing +x to within about 8 degrees.
    EXPECT_GT(hero_->transform().forward().x, 0.99f);
    const Vec3 standing = position();
    Seconds(0.3f);
    EXPECT_LT(Horizontal(position(), standing), 1e-3f);
}

TEST_F(MouseMoveTest, WithTheAgentTheHeroWalksAroundAWallToTheClickedPoint) {
    Spawn(R"({"name": "Wall", "transform": {"position": [0, 1, 3]},
              "components": [{"type": "BoxCollider", "fields": {"size": [6, 2, 0.5]}}]})");
    // The wall has to be there before the bake, or the paths would run straight through it.
    ASSERT_TRUE(world().Get<eng::NavWorld>().Bake());
    Hero(true);
    const Vec3 target{0, 0, 6};
    Click(target);
    ASSERT_TRUE(mover().moving);
    float widest = 0;
    for (int i = 0; i < 300 && mover().moving; ++i) {
        world().Step(kDt);
        widest = std::max(widest, std::fabs(position().x));
    }
    EXPECT_FALSE(mover().moving);
    EXPECT_LE(Horizontal(position(), target), 0.3f);
    // The wall is 6 wide and centred on x = 0, so it ends at 3 on both sides; the hero's centre
    // must pass beyond that to get around.
    EXPECT_GT(widest, 3.0f);  // around the wall's end, not through it
}

}  // namespace
