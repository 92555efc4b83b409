// Day and night, the animated switch, moving props, blob shadows, camera-facing
// signs and objects bound to the hero's life.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/widgets.h"
#include "game/world/blob_shadow.h"
#include "game/world/look_at_camera.h"
#include "game/world/moving_props.h"
#include "game/world/sun_controller.h"
#include "game/world/switch.h"
#include "game/world/unparent.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

// Runs the scenery components on short simulated times and compares the result with figures worked
// out by hand. Sun builds a light, its lamps and a controller whose fields are filled while its
// object is inactive, so that switching it on runs the creation hooks with everything in place.
// From then on a test sets the hour, steps some frames and reads the light, the lamps, the shared
// lamp material or the scene's look. The switch and shadow fixtures derive from this one and add
// builders for their own object trees.
class AmbientTest : public test::WorldTest {
protected:
    // A sun light of intensity 2 pitched 50 degrees at yaw 30, lamps, a controller at `hour`.
    game::SunController& Sun(float hour, int lamps = 2, bool lampsOn = false) {
        auto& sun = Spawn(R"({"name": "Sun", "transform": {"rotation": [50, 30, 0]},
                              "components": [{"type": "Light", "fields": {"intensity": 2}}]})");
        std::vector<eng::GameObject*> lampObjects;
        for (int i = 0; i < lamps; ++i) {
            auto& lamp = Spawn(R"({"name": "Lamp"})");
            lamp.SetActive(lampsOn);
            lampObjects.push_back(&lamp);
        }
        auto& o = world().CreateObject("Day");
        o.SetActive(false);  // fields first, then the creation hooks
        auto& c = o.AddComponent<game::SunController>();
        c.sun = sun.GetComponent<eng::Light>();
        c.time = hour;
        c.toChange = world().assets().TryGet<eng::Material>("lamp");
        for (auto* l : lampObjects) c.nightlights.emplace_back(l);
        // The hooks run here and read the sun's yaw and intensity, which is why awakeY and
        // sunIntensity are right before a single frame has passed.
        o.SetActive(true);
        return c;
    }
    // Looks the light up by name, so at most one "Sun" may exist at a time.
    eng::Light& SunLight() { return *world().Find("Sun")->GetComponent<eng::Light>(); }
};

TEST_F(AmbientTest, AtSpeedFiveADayLastsFourPointEightSecondsAndTheSunTurnsWithTheHour) {
    auto& day = Sun(0);
    EXPECT_FLOAT_EQ(day.awakeY, 30);
    EXPECT_FLOAT_EQ(day.sunIntensity, 2);
    // At 5 game hours a second a day takes 24 / 5 = 4.8 s, so 2.4 s is 12 hours.
    Seconds(2.4f);  // noon
    EXPECT_NEAR(day.time, 12, 0.1f);
    Vec3 e = SunLight().transform().eulerAngles();
    EXPECT_NEAR(e.x, 90, 1) << "noon puts the sun straight overhead (pitch -270)";
    EXPECT_NEAR(e.y, 30, 1e-3f);
    Seconds(2.4f);
    EXPECT_LT(day.time, 0.2f) << "wrapped after 24 hours";
}

TEST_F(AmbientTest, NightRunsFromSixteenHundredToFiveThirtyAndHalvesTheSunWithoutCompounding) {
    struct Case {
        float hour;
        bool night;
    } cases[] = {{17.9f, false}, {18.0f, true}, {23.5f, true}, {5.5f, true}, {5.6f, false}, {12, false}};
    // The cases sit on both sides of each change: 17.9 is day and 18.0 night, 5.5 is still night
    // and 5.6 day.
    for (const Case& c : cases) {
        auto& day = Sun(c.hour, 1);
        day.speed = 0;  // hold the hour
        day.time = c.hour;
        Frames(1);
        EXPECT_EQ(day.IsNight(), c.night) << c.hour;
        EXPECT_EQ(day.nightlights[0]->activeSelf(), c.night) << c.hour;
        EXPECT_EQ(world().assets().TryGet<eng::Material>("lamp")->emissionEnabled(), c.night) << c.hour;
        // Lamp, sun and controller all go before the next case. A leftover sun would be found by
        // name, and a leftover controller would go on setting the shared material.
        world().Destroy(*day.nightlights[0]);
        world().Destroy(day.sun->gameObject());
        world().Destroy(day.gameObject());
        Frames(1);
    }
    auto& day = Sun(20, 1);
    // The clock runs from 20 over midnight to about 1, which is still night, so the intensity is
    // halved once and then held for many frames.
    Seconds(1);  // five game hours of night
    EXPECT_NEAR(SunLight().intensity, 1, 1e-4f) << "half of 2, held, not shrinking every frame";
    day.time = 8;
    // One more game hour, from 8 to 9, stays in the day and brings the full intensity back.
    Seconds(0.2f);
    EXPECT_NEAR(SunLight().intensity, 2, 1e-4f);
}

TEST_F(AmbientTest, LampsAreSwitchedOnlyWhenTheFirstDisagreesWithTheTimeOfDay) {
    auto& day = Sun(19, 3);
    // The lamps are made dark, so at 19 the first one disagrees and all three are lit.
    Frames(1);
    for (auto& lamp : day.nightlights) EXPECT_TRUE(lamp->activeSelf());
    // Index 1 is chosen because the controller compares only the first lamp; putting out index 0
    // would have all of them switched again.
    day.nightlights[1]->SetActive(false);  // put out by something else at night
    Seconds(0.3f);
    EXPECT_FALSE(day.nightlights[1]->activeSelf()) << "stays out while the first lamp agrees";
    day.time = 7;  // morning
    Frames(1);
    for (auto& lamp : day.nightlights) EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(AmbientTest, TheSharedMaterialGetsItsOwnGlowBackWhenTheControllerGoes) {
    // The same asset that Sun hands to the controller as toChange, so the controller's effect can
    // be read through this pointer.
    const eng::Material* lamp = world().assets().TryGet<eng::Material>("lamp");
    ASSERT_TRUE(lamp->emissionEnabled()) << "the lamp material glows as loaded";
    auto& day = Sun(12, 1);
    Frames(1);
    EXPECT_FALSE(lamp->emissionEnabled()) << "dark by day";
    world().Destroy(day.gameObject());  // the scene ends; the material lives on in the world
    Frames(1);
    // The controller must put back the state it found, or a scene left by day would leave the lamp
    // material dark for the next one.
    EXPECT_TRUE(lamp->emissionEnabled());
}

TEST_F(AmbientTest, AnEmptyLampListAndAMissingSunAreSkipped) {
    auto& day = Sun(20, 0);
    Frames(3);
    EXPECT_TRUE(day.nightlights.empty());
    // Added to an active object, so the hooks run at once with no sun assigned.
    auto& loose = world().CreateObject("Loose").AddComponent<game::SunController>();
    Frames(3);
    EXPECT_TRUE(world().log.Contains("Please assign Sun"));
    EXPECT_GT(loose.time, 0) << "the clock still runs";
}

TEST_F(AmbientTest, AtNightTheSceneTakesItsNightSkyAmbientAndFogAndGetsItsOwnBackByDay) {
    eng::RenderSettings& look = eng::RenderSettingsOf(world());
    // The scene's own look is set before the controller exists, so these are the values it has to
    // keep through the night and give back.
    look.ambientLight = {0.4f, 0.4f, 0.4f, 1};
    look.fogColor = {0.8f, 0.7f, 0.6f, 1};
    look.skybox = world().assets().TryGet<eng::Material>("sky_dusk");
    // Just before nightfall at 18, so one frame still shows the day and a second later it is
    // night.
    auto& day = Sun(17.8f, 1);
    day.nightSky = world().assets().TryGet<eng::Material>("sky_night");
    day.nightAmbient = {0.1f, 0.1f, 0.2f, 1};
    Frames(1);
    EXPECT_EQ(look.skybox.get(), world().assets().TryGet<eng::Material>("sky_dusk")) << "by day";
    Seconds(1);  // 22:48
    EXPECT_EQ(look.skybox.get(), day.nightSky.get());
    EXPECT_NEAR(look.ambientLight.b, 0.2f, 1e-4f);
    // A field left unset does not overwrite the scene: only the sky and the ambient were given for
    // the night.
    EXPECT_NEAR(look.fogColor.r, 0.8f, 1e-4f) << "no night fog given: the scene's stays";
    day.time = 9;
    // Moves the clock from 9 to about 11:30, well inside the day.
    Seconds(0.5f);
    EXPECT_EQ(look.skybox.get(), world().assets().TryGet<eng::Material>("sky_dusk"));
    EXPECT_NEAR(look.ambientLight.r, 0.4f, 1e-4f);
}

// ---- Switch ------------------------------------------------------------------------------

class SwitchTest : public AmbientTest {
protected:
    // The slider has to stay the first child, because SliderOf takes it by index.
    eng::GameObject& MakeSwitch() {
        return Spawn(R"({"name": "Switch", "components": [
            {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "Switch",
             "fields": {"switchHandle": "obj:Switch/Slider/Handle"}}],
            "children": [{"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider"}],
                          "children": [{"name": "Handle", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
    }
    static eng::Slider& SliderOf(eng::GameObject& o) {
        return *o.transform().GetChild(0).gameObject().GetComponent<eng::Slider>();
    }
};

TEST_F(SwitchTest, AClickSlidesTheHandleInUnscaledTimeAndIgnoresClicksWhileSliding) {
    auto& s = MakeSwitch();
    auto& button = *s.GetComponent<eng::Button>();
    auto& sw = *s.GetComponent<game::Switch>();
    // With the time scale at 0 a handle moved by scaled time would never leave its place.
    world().time.timeScale = 0;  // inside a paused window
    Frames(1);
    button.Press();
    EXPECT_TRUE(sw.isOn);
    // Caught in mid-slide: 0.05 s leaves the value between the ends, and the 0.1 s added below is
    // enough to finish.
    Seconds(0.05f);
    float midway = SliderOf(s).value;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    button.Press();  // ignored: still sliding
    EXPECT_TRUE(sw.isOn);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(SliderOf(s).value, 1);
    // One more frame is allowed for the button to take clicks again after the handle has arrived.
    Frames(1);
    EXPECT_TRUE(button.interactable);
    button.Press();
    EXPECT_FALSE(sw.isOn);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(SliderOf(s).value, 0);
}

// ---- Moving props --------------------------------------------------------------------------

TEST_F(AmbientTest, UpDownObjectRisesFiveInOneSecondThenSinksBack) {
    auto& prop = Spawn(R"({"name": "Crystal", "components": [{"type": "UpDownObjectC"}]})");
    // Each leg lasts one duration and the frame that turns it.
    float top = 0, bottom = 100;
    // A leg is a second long, so 66 frames run slightly past the turn; keeping the maximum catches
    // the peak wherever it falls.
    for (int frame = 0; frame < 66; ++frame) {
        Frames(1);
        top = std::max(top, prop.transform().position().y);
    }
    EXPECT_NEAR(top, 5, 0.2f);
    EXPECT_LT(prop.transform().position().y, top) << "sinking";
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        bottom = std::min(bottom, prop.transform().position().y);
    }
    EXPECT_NEAR(bottom, 0, 0.2f);
    Seconds(0.5f);
    // Half a second into the second rise, so the movement repeats and does not stop after one
    // round trip.
    EXPECT_GT(prop.transform().position().y, 1.5f) << "and up again";
}

TEST_F(AmbientTest, SpinningPropsTurnAboutTheirOwnAxesAtTheirRates) {
    struct Case {
        const char* json;
        Vec3 axis;      // local axis of the turn
        float degrees;  // after half a second
    } cases[] = {
        {R"({"type": "RotateObjectC"})", {1, 0, 0}, 100},
        {R"({"type": "RotateObjectR", "fields": {"rotateY": 60}})", {0, 1, 0}, 30},
        {R"({"type": "Rotate", "fields": {"rotateSpeed": 90}})", {0, 0, 1}, 45},
    };
    for (const auto& c : cases) {
        auto& prop = Spawn(std::string(R"({"name": "Prop", "components": [)") + c.json + "]}");
        Seconds(0.5f);
        // The prop starts unrotated, so the expected turn is rate times half a second about the
        // local axis: 60 gives 30 degrees and 90 gives 45.
        eng::Quat expected = eng::AngleAxis(c.degrees, c.axis);
        EXPECT_LT(eng::Angle(prop.transform().rotation(), expected), 2.0f) << c.json;
        world().Destroy(prop);
    }
}

TEST_F(AmbientTest, RotateObjectRTakesTheHeroAndOneMoreStepWhenTheHeroWalksIn) {
    auto& wheel = Spawn(R"({"name": "Wheel", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}},
        {"type": "RotateObjectR", "fields": {"rotateY": 0}}]})");
    // The crate lies inside the volume from the start but has no hero tag, so it shows that
    // entering is not enough by itself.
    Spawn(R"({"name": "Crate", "transform": {"position": [0, 0, 0.5]}, "components": [{"type": "SphereCollider"}]})");
    auto& hero = Spawn(R"({"name": "Hero", "tag": "Player", "transform": {"position": [5, 0, 0]},
                           "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}}]})");
    Frames(2);
    auto& r = *wheel.GetComponent<game::RotateObjectR>();
    EXPECT_FALSE(r.player) << "the crate is no hero";
    // From 5 m away to 0.5 m, inside the radius of 1, which makes the volume report an entry.
    hero.transform().SetPosition({0.5f, 0, 0});
    Frames(2);
    EXPECT_EQ(r.player.get(), &hero);
}

TEST_F(AmbientTest, MoveForwardFliesAlongItsFacingAndIsGoneAfterItsDuration) {
    auto& bird = Spawn(R"({"name": "Bird", "transform": {"rotation": [0, 90, 0]},
                           "components": [{"type": "MoveForwardC", "fields": {"Speed": 4, "duration": 1}}]})");
    Seconds(0.5f);
    // A yaw of 90 turns forward from +z to +x, and 4 m/s for half a second is 2 m.
    EXPECT_NEAR(bird.transform().position().x, 2, 0.1f);
    EXPECT_NEAR(bird.transform().position().z, 0, 1e-3f);
    // Brings the total to 1.1 s, just past the duration of 1.
    Seconds(0.6f);
    EXPECT_EQ(world().Find("Bird"), nullptr);
}

// ---- Blob shadow ----------------------------------------------------------------------------

class BlobShadowTest : public AmbientTest {
protected:
    // The ground's top is at height 0, so the bone's y is also its height over the ground. The bat
    // has a collider around the bone, and the ground has to be found beyond it.
    eng::GameObject& Creature(Vec3 bone) {
        Spawn(
            R"({"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40], "center": [0, -0.5, 0]}}]})");
        auto& c = Spawn(R"({"name": "Bat", "components": [{"type": "SphereCollider", "fields": {"radius": 0.4}}],
            "children": [{"name": "Shadow", "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "mesh:Cylinder"}},
                {"type": "SimpleBlobShadow", "fields": {"FollowBone": "obj:Bat", "GroundLayerMask": ["Default"]}}]}]})");
        c.transform().SetPosition(bone);
        return c;
    }
    static eng::GameObject& ShadowOf(eng::GameObject& c) { return c.transform().GetChild(0).gameObject(); }
};

TEST_F(BlobShadowTest, UnderABoneTwoUpTheShadowHasScaleTwoOnTheGround) {
    auto& bat = Creature({3, 2, 1});
    Frames(2);
    auto& shadow = ShadowOf(bat);
    EXPECT_NEAR(shadow.transform().position().y, 0, 1e-3f);
    EXPECT_NEAR(shadow.transform().position().x, 3, 1e-3f);
    EXPECT_NEAR(shadow.transform().lossyScale().x, 2, 1e-3f);
    EXPECT_TRUE(shadow.GetComponent<eng::MeshRenderer>()->enabled());
    bat.transform().SetPosition({3, 0.5f, 1});
    Frames(2);
    // Both heights fit 1 + height / 2: 2 up gives 1 + 1 = 2, and 0.5 up gives 1 + 0.25 = 1.25.
    EXPECT_NEAR(shadow.transform().lossyScale().x, 1.25f, 1e-3f);
}

TEST_F(BlobShadowTest, WithNoGroundWithinTenTheShadowHidesAndComesBack) {
    // Half a metre beyond the ten, and half a metre within it below. Only the renderer is switched
    // off, so the shadow object stays active and can come back.
    auto& bat = Creature({0, 10.5f, 0});
    Frames(2);
    EXPECT_FALSE(ShadowOf(bat).GetComponent<eng::MeshRenderer>()->enabled());
    bat.transform().SetPosition({0, 9.5f, 0});
    Frames(2);
    EXPECT_TRUE(ShadowOf(bat).GetComponent<eng::MeshRenderer>()->enabled());
}

TEST_F(BlobShadowTest, OnASlopeTheShadowTiltsWithTheGround) {
    Spawn(R"({"name": "Ramp", "transform": {"position": [10, 0, 0], "rotation": [0, 0, 20]},
              "components": [{"type": "BoxCollider", "fields": {"size": [6, 1, 6], "center": [0, -0.5, 0]}}]})");
    auto& bat = Creature({10, 2, 0});
    Frames(2);
    // Measures the shadow's up against the vertical, which on the ramp must match its rotation of
    // 20 degrees.
    EXPECT_NEAR(eng::Angle(ShadowOf(bat).transform().up(), eng::vec3::up), 20, 0.5f);
}

// ---- Signs and Unparent ----------------------------------------------------------------------

TEST_F(AmbientTest, ASignTurnsTowardTheCameraAboutTheVerticalAndRidesAboveItsOldParent) {
    Spawn(
        R"({"name": "Camera", "tag": "MainCamera", "transform": {"position": [10, 5, 0]}, "components": [{"type": "Camera"}]})");
    // Smooth rotation is off, so the facing can be checked exactly after a few frames.
    auto& post = Spawn(R"({"name": "Post", "children": [{"name": "Sign", "transform": {"position": [0, 2, 0]},
        "components": [{"type": "vLookAtCamera", "fields": {"detachOnStart": true, "alignUp": true, "height": 2,
                                                            "useSmothRotation": false}}]}]})");
    Frames(2);
    eng::GameObject* sign = world().Find("Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->transform().parent(), nullptr);
    // The camera is 3 higher than the sign, so an unlevelled look would slope upward and leave x
    // clearly under 1.
    EXPECT_NEAR(sign->transform().forward().x, 1, 1e-3f) << "faces the camera, level";
    post.transform().SetPosition({0, 0, 4});
    Frames(3);
    // The post moved although the sign is no longer its child, so the sign must follow by itself
    // and keep its height of 2 above it.
    EXPECT_NEAR(sign->transform().position().z, 4, 1e-3f);
    EXPECT_NEAR(sign->transform().position().y, 2, 1e-3f);
    // From the sign at (0, 2, 4) to the camera at (10, 5, 0) is (10, 3, -4); the height is dropped
    // because the sign turns about the vertical only.
    Vec3 toCamera = eng::Normalized(Vec3(10, 0, -4));
    EXPECT_NEAR(glm::dot(sign->transform().forward(), toCamera), 1, 1e-3f);
}

TEST_F(AmbientTest, ASmoothSignTurnsGraduallyAndFindsACameraThatCameLater) {
    auto& sign = Spawn(R"({"name": "Sign", "components": [{"type": "vLookAtCamera"}]})");
    // These frames run with no camera in the world, so the component must get by without one and
    // go on searching.
    Frames(2);
    Spawn(
        R"({"name": "Camera", "tag": "MainCamera", "transform": {"position": [-10, 0, 0]}, "components": [{"type": "Camera"}]})");
    Seconds(0.1f);
    // The sign starts facing +z and the camera is toward -x, a quarter turn away, of which more
    // than 20 degrees must be left after 0.1 s.
    float early = eng::Angle(sign.transform().forward(), Vec3(-1, 0, 0));
    EXPECT_GT(early, 20) << "still turning";
    Seconds(3);
    EXPECT_LT(eng::Angle(sign.transform().forward(), Vec3(-1, 0, 0)), 1.0f);
}

TEST_F(AmbientTest, AnUnparentedObjectOutlivesSceneLoadsWithTheHeroAndGoesInTheFrameAfterIt) {
    auto& hero = Spawn(R"({"name": "Hero", "tag": "Player"})");
    // The hero has to survive the load as well, since the aura goes when no hero is left.
    world().DontDestroyOnLoad(hero);
    Spawn(
        R"({"name": "Holder", "children": [{"name": "Aura", "components": [{"type": "Unparent", "fields": {"dontDestroyOnLoad": true}}]}]})");
    Frames(1);
    eng::GameObject* aura = world().Find("Aura");
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->transform().parent(), nullptr);
    ASSERT_TRUE(world().LoadScene("RenderTest"));
    Frames(1);
    EXPECT_NE(world().Find("Aura"), nullptr);
    // The old parent goes with its scene, which the aura escapes only because it was detached and
    // marked to persist.
    EXPECT_EQ(world().Find("Holder"), nullptr);
    world().Destroy(hero);
    // The aura outlasts the hero by one frame and is gone after the second, so both frames are
    // checked apart.
    Frames(1);
    EXPECT_NE(world().Find("Aura"), nullptr);
    Frames(1);
    EXPECT_EQ(world().Find("Aura"), nullptr);
}

TEST_F(AmbientTest, AnUnparentedObjectWithNoHeroGoesAtOnce) {
    Spawn(R"({"name": "Aura", "components": [{"type": "Unparent"}]})");
    Frames(2);
    EXPECT_EQ(world().Find("Aura"), nullptr);
}

}  // namespace
