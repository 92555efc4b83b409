// Swimming with the shipped stick hero: diving into a pool, the swim controller's
// strokes, attacks barred under water, the underwater look, and the water or the mount
// going away under the hero.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "game/combat/attack_trigger.h"
#include "game/control/character_motor.h"
#include "game/control/joystick.h"
#include "game/control/top_down_controller.h"
#include "game/control/underwater.h"
#include "game/core/global_condition.h"
#include "game/vehicles/mount_controller.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"
#include "tests/support/recording_audio.h"

namespace {

using eng::Vec3;
using game::UnderwaterC;
using game::UnderwaterControllerC;

// A pool 10 x 10 m around the origin, its surface at y = 0 like the bank beside it: the
// western half is 1 m deep (the hero stands with its feet 1 m down, the mover keeping its
// skin above the bed), the eastern 3 m. The hero starts on the bank at x = -8.
class SwimTest : public test::WorldTest {
protected:
    // The order matters: the water is given its light by a lookup, so Sun must exist by then, and
    // the water is fully set up before the hero arrives.
    SwimTest() {
        // The top is at -1.58 + 0.5 = -1.08. The hero comes to rest with its feet at -1, which
        // leaves 0.08 for the mover's skin. It spans x -5 to 0.
        Spawn(R"({"name": "Shallows", "transform": {"position": [-2.5, -1.58, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [5, 1, 10]}}]})");
        // Spans x 0 to 5 with its top at -3.5 + 0.5 = -3.
        Spawn(R"({"name": "Deep", "transform": {"position": [2.5, -3.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [5, 1, 10]}}]})");
        // Spans x -15 to -5 with its top at 0, so it meets the pool's western edge.
        Spawn(R"({"name": "Bank", "transform": {"position": [-10, -0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 40]}}]})");
        Spawn(R"({"name": "Sun", "components": [{"type": "Light", "fields": {"color": [1, 0.9, 0.8], "intensity": 1.2}}]})");
        // The trigger reaches from y = -1 up to the surface at 0 and covers both halves of the
        // pool. Being a trigger, it lets the hero fall through.
        eng::GameObject& w = Spawn(R"({"name": "Water", "components": [
            {"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [10, 1, 10], "isTrigger": true}},
            {"type": "UnderwaterC"}]})");
        water = w.GetComponent<UnderwaterC>();
        water->mainLight = world().Find("Sun");
        // The name matters: Splashes() counts the copies as "Splash(Clone)".
        water->hitEffect = Template(R"({"name": "Splash"})");
        input().SetTouchControlsShown(true);  // the on-screen stick steers too
        hero = &test::SpawnHero(world(), test::HeroKind::Stick, {-8, 0, 0}, true);
        Frames(2);
    }
    eng::Input& input() { return world().Get<eng::Input>(); }
    UnderwaterControllerC& Swim() { return *hero->GetComponent<UnderwaterControllerC>(); }
    // Checks both walking components and the swim controller together, so a switch that is only
    // half done counts as not walking. It reads `hero`, which must still exist.
    bool Walking() {
        return hero->GetComponent<game::TopDownControllerC>()->enabled() &&
               hero->GetComponent<game::CharacterMotorC>()->enabled() && !Swim().enabled();
    }
    int Splashes() {
        int n = 0;
        for (const eng::GameObject* o : world().objects()) n += o->name == "Splash(Clone)";
        return n;
    }
    // The hero dropped into the shallows and left to sink and switch.
    void Dive() {
        hero->transform().SetPosition({-2.5f, 0.5f, 0});
        // About 0.42 s of falling and one second of diving make 1.42 s, so 1.8 s leaves a margin.
        Seconds(1.8f);
        // A gtest ASSERT needs a function that returns void, and on failure it leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(water->onUnderwater);
    }

    UnderwaterC* water = nullptr;
    eng::GameObject* hero = nullptr;
};

TEST_F(SwimTest, JumpingIntoWaterOneDeepSplashesOnceWalksForOneSecondThenSwims) {
    hero->transform().SetPosition({-2.5f, 0.5f, 0});  // below surface - 0.4 after 0.42 s of falling
    // The checks straddle the switch expected at about 0.42 + 1 = 1.42 s: this one is at 0.7 s,
    // the next at 1.3 s, still walking, and the last at 1.6 s, swimming.
    Seconds(0.7f);
    EXPECT_TRUE(water->onEnter);
    EXPECT_TRUE(Walking()) << "walking physics while diving";
    EXPECT_NEAR(hero->transform().position().y, -1, 0.01f) << "fell to the bed";
    Seconds(0.6f);
    EXPECT_EQ(Splashes(), 1) << "one splash per dive";
    EXPECT_FALSE(water->onUnderwater) << "one second after the splash";
    Seconds(0.3f);
    EXPECT_TRUE(water->onUnderwater);
    EXPECT_TRUE(Swim().enabled());
    EXPECT_FALSE(hero->GetComponent<game::CharacterMotorC>()->enabled());
    // That is -1.65, measured from the surface at y = 0.
    EXPECT_FLOAT_EQ(Swim().surfaceExit, -0.95f - 0.7f);
}

TEST_F(SwimTest, StrokesAreHeardWhileSwimmingAndNotWhileFloatingStill) {
    Dive();
    // Recording starts after the dive, so the sounds of falling in are not among the voices
    // counted.
    test::RecordingOutput& out = test::RecordAudio(world());
    Seconds(1);
    EXPECT_TRUE(out.voices.empty()) << "floating still";
    input().KeyDown("w");
    Seconds(1.5f);
    input().KeyUp("w");
    // Two voices within 1.5 s of holding the key show that the stroke repeats. The loop after it
    // rejects any other sound, such as footsteps.
    ASSERT_GE(out.voices.size(), 2u) << "one stroke after another";
    for (const auto& v : out.voices) EXPECT_EQ(v.clip, Swim().swimSound.get());
}

TEST_F(SwimTest, JumpRisesAtSwimSpeedAndAHalfStickSwimsAtAQuarterOfIt) {
    Dive();
    // Without rotation the hero's forward is +z, which is where the stick case expects its
    // movement.
    hero->transform().SetRotation(eng::kIdentity);
    Swim().mainCam = nullptr;  // no turning to a camera: the hero's own axes
    world().Destroy(*world().FindWithTag("MainCamera"));
    Frames(1);
    struct Case {
        const char* key;
        eng::Vec2 stick;
        Vec3 expected;  // metres per second
    };
    const float s = Swim().swimSpeed;
    // The key case tests the rise alone and the stick case, with a null key, the swim alone. A
    // stick at 0.5 is expected to give 0.25 of the speed, as its square would.
    for (const Case c : {Case{"space", {0, 0}, {0, s, 0}}, Case{nullptr, {0, 0.5f}, {0, 0, 0.25f * s}}}) {
        SCOPED_TRACE(c.key ? c.key : "stick");
        // Each case starts again from here, 0.5 above the deep bed and well under the surface, so
        // the first case's rise does not carry over.
        hero->transform().SetPosition({2.5f, -2.5f, 0});  // deep water
        Frames(1);
        auto& stick = *world().FindWithTag("JoyStick")->GetComponent<game::JoystickCanvas>();
        // Set directly, without a finger, and put back to zero after the measurement so that it
        // does not push the next case.
        stick.position = c.stick;
        if (c.key) input().KeyDown(c.key);
        const Vec3 start = hero->transform().position();
        Frames(6);
        // Distance over the time of six frames gives the average velocity in metres per second.
        const Vec3 moved = (hero->transform().position() - start) / (6 * dt);
        if (c.key) input().KeyUp(c.key);
        stick.position = {0, 0};
        EXPECT_NEAR(moved.x, c.expected.x, 0.05f);
        EXPECT_NEAR(moved.y, c.expected.y, 0.05f);
        EXPECT_NEAR(moved.z, c.expected.z, 0.05f);
    }
}

TEST_F(SwimTest, TheHeroCannotAttackWhileSwimmingAndCanOnceOutOfTheWater) {
    auto* attack = hero->GetComponent<game::AttackTriggerC>();
    Dive();
    EXPECT_TRUE(attack->freeze);
    hero->transform().SetPosition({-2.5f, -0.5f, 0});  // above surface - 0.95: climbs out
    // Half a second is shorter than the one-second delay of a new dive, so a hero that sinks back
    // is not swimming again yet.
    Seconds(0.5f);
    EXPECT_FALSE(water->onUnderwater);
    EXPECT_TRUE(Walking());
    EXPECT_FALSE(attack->freeze);

    attack->freeze = true;  // frozen by something else before the dive
    // The same drop and wait as Dive(), then out again. The flag was already set going in, so it
    // must still be set afterwards.
    hero->transform().SetPosition({-2.5f, 0.5f, 0});
    Seconds(1.8f);
    hero->transform().SetPosition({-2.5f, -0.5f, 0});
    Seconds(0.5f);
    EXPECT_TRUE(Walking());
    EXPECT_TRUE(attack->freeze) << "the water clears only its own freeze";
}

TEST_F(SwimTest, UnderwaterFogAndLightOnlyWhileTheCameraIsBelowTheSurface) {
    eng::RenderSettings& look = eng::RenderSettingsOf(world());
    eng::Light& sun = *world().Find("Sun")->GetComponent<eng::Light>();
    // Starts with fog off, so the fogged case has to switch it on and the later ones have to bring
    // this state back.
    look.fog = false;
    eng::GameObject& cam = *world().FindWithTag("MainCamera");
    struct Case {
        Vec3 camera;
        bool fogged;
    };
    // The submerged case comes first, so the other two also check that the old look returns. The
    // third is as deep as the first but at x = 20, outside the pool that ends at x = 5: depth
    // alone must not count.
    for (const Case c : {Case{{0, -0.3f, 0}, true}, Case{{0, 0.3f, 0}, false}, Case{{20, -0.3f, 0}, false}}) {
        // The sums are -0.3, 0.3 and 19.7, enough to tell the cases apart in a failure message.
        SCOPED_TRACE(c.camera.x + c.camera.y);
        // Stops the camera's own components from moving it away from the spot set next.
        for (auto& comp : cam.components()) comp->SetEnabled(false);
        cam.transform().SetPosition(c.camera);
        Frames(1);
        EXPECT_EQ(look.fog, c.fogged);
        // Compares two truth values: the density must equal the water's when fogged and must
        // differ from it otherwise.
        EXPECT_EQ(look.fogDensity == water->fogDensity, c.fogged);
        // 1.2 is the intensity Sun was spawned with.
        EXPECT_FLOAT_EQ(sun.intensity, c.fogged ? water->underWaterIntensity : 1.2f);
        if (!c.fogged) continue;
        look.fogColor = {1, 0.8f, 0.6f, 1};  // the day's sky shading the scene meanwhile
        Frames(1);
        EXPECT_FLOAT_EQ(look.fogColor.b, water->fogColor.b) << "under water the water's look wins";
    }
    EXPECT_TRUE(Walking()) << "the hero never left the bank";
}

TEST_F(SwimTest, AHeroGoneDuringTheDiveLeavesTheWaterReadyForTheNextOne) {
    hero->transform().SetPosition({-2.5f, 0.5f, 0});
    Seconds(0.6f);
    ASSERT_TRUE(water->onEnter);
    // At 0.6 s the splash has happened but the switch to swimming is still pending. The second
    // that follows takes it past its due time with no hero there. `hero` must not be used from
    // here on, nor Walking() or Swim(), which read it.
    world().Destroy(*hero);
    Seconds(1);
    EXPECT_FALSE(water->onEnter);
    EXPECT_FALSE(water->onUnderwater);
    eng::GameObject& next = test::SpawnHero(world(), test::HeroKind::Stick, {-2.5f, 0.5f, 0}, true);
    Seconds(2);
    EXPECT_TRUE(water->onUnderwater) << "the next hero dives";
    EXPECT_TRUE(next.GetComponent<UnderwaterControllerC>()->enabled());
}

TEST_F(SwimTest, WaterThatGoesAwayWhileTheHeroSwimsPutsItBackOnItsFeetAtOnce) {
    Dive();
    water->gameObject().SetActive(false);
    // No frame runs in between, so the hero has to be switched back within the SetActive call
    // itself.
    EXPECT_TRUE(Walking());
    EXPECT_FALSE(hero->GetComponent<game::AttackTriggerC>()->freeze);
}

TEST_F(SwimTest, AMountRiddenIntoTheWaterIsThrownOffAndTheRiderSwims) {
    // Stands on the bank 1 m from the pool's edge at x = -5, so a short ride leads into the
    // shallows.
    eng::GameObject& m = Spawn(R"({"name": "Strider", "tag": "Mount", "transform": {"position": [-6, 0, 0]},
        "components": [
          {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.5}},
          {"type": "CharacterMotorC"},
          {"type": "MountControllerC", "fields": {"mountPoint": "obj:Strider/Seat"}}],
        "children": [{"name": "Seat", "transform": {"position": [0, 0.3, 0]}}]})");
    // The Ref tests false once the mount is gone, which the loop and the check below rely on. The
    // plain reference `m` is no use after that.
    eng::Ref<eng::GameObject> mount(&m);
    Frames(1);
    m.GetComponent<game::RideController>()->GetOn();
    Seconds(1.2f);
    input().KeyDown("d");  // the camera looks along +z: d rides toward +x, into the pool
    // Stops as soon as the mount disappears. The limit of 240 frames makes a mount that stays fail
    // the check below instead of looping forever.
    for (int i = 0; i < 240 && mount; ++i) Frames(1);
    input().KeyUp("d");
    EXPECT_FALSE(mount) << "thrown off and gone";
    Seconds(1.8f);
    EXPECT_TRUE(water->onUnderwater);
    EXPECT_TRUE(Swim().enabled());
    // This flag is static and belongs to no object, so it does not go away with the mount and has
    // to be cleared explicitly.
    EXPECT_FALSE(game::GlobalConditionC::freezePlayer);
}

}  // namespace
