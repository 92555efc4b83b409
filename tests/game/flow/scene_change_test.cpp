// The splash and its fades, the timed scene changer, the keep-alive, the check point and
// the save point.
#include <gtest/gtest.h>

#include "engine/platform/advert.h"
#include "engine/ui/widgets.h"
#include "game/flow/scene_change.h"
#include "game/flow/screen_fader.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using namespace flow_test;

// Both tests run against the scene the constructor loads. The image begins at full alpha, so a
// fade-in takes alpha from 1 down to 0 and a fade-out takes it back up.
class SplashTest : public FlowWorld {
protected:
    // The components refer to each other by object name or path: the splash to "Fader", the fader
    // to the Image on "UI/Fade". Renaming an object here breaks those references and the lookup in
    // Fade().
    SplashTest() {
        LoadSceneJson("Splash", R"({"objects": [
            {"name": "UI", "layer": 5, "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
                {"name": "Fade", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": "#000000ff"}}]}]},
            {"name": "Fader", "components": [{"type": "ScreenFader", "fields": {"FadeImage": "obj:UI/Fade#Image"}}]},
            {"name": "Splash", "components": [{"type": "SplashScreen", "fields": {"screenFader": "obj:Fader", "levelToLoad": "Camp"}}]}]})");
    }
    // Looks the image up afresh on each call and follows every step without a null check, so it
    // must not be called once the scene has changed.
    eng::Image& Fade() {
        return *world().Find("UI")->transform().Find("Fade")->gameObject().GetComponent<eng::Image>();
    }
};

TEST_F(SplashTest, FadesInOverOneAndAHalfSecondsOutFromTwoAndLoadsAtThreeAndAHalf) {
    // Held as a Ref so that the checks made while the image is put away need no lookup of an
    // inactive object.
    eng::Ref<eng::GameObject> fade = &Fade().gameObject();
    // Half of the 1.5 s fade-in: alpha is 1 - 0.75 / 1.5 = 0.5.
    Seconds(0.75f);
    EXPECT_NEAR(Fade().color.a, 0.5f, 0.03f) << "half way in";
    Seconds(0.8f);
    EXPECT_FALSE(fade->activeSelf()) << "faded in: the image is put away";
    Seconds(0.5f);  // 2.05 s: the fade-out has begun
    EXPECT_TRUE(fade->activeSelf());
    // Now at 2.8 s, which is 0.8 s into the fade-out: 0.8 / 1.5 = 0.53, hence the wider tolerance
    // than for the fade-in.
    Seconds(0.75f);
    EXPECT_NEAR(Fade().color.a, 0.5f, 0.05f) << "half way out";
    EXPECT_EQ(world().activeScene(), "Splash");
    Seconds(0.75f);  // 3.55 s
    EXPECT_EQ(world().activeScene(), "Camp");
}

TEST_F(SplashTest, AFadeStartedWhileAnotherRunsReplacesIt) {
    world().Destroy(*world().Find("Splash"));  // only the fader's own fades here
    auto* fader = world().Find("Fader")->GetComponent<game::ScreenFader>();
    eng::Ref<eng::GameObject> fade = &Fade().gameObject();
    // A third of the fade-in is done, so alpha is about 0.67 when the fade-out is asked for.
    Seconds(0.5f);
    // The fade-out asked for in the middle of the fade-in: the fade-in must not finish
    // meanwhile and put the black image away under the fade-out.
    fader->EndScene("Arena");
    // A linear fade-out begun again from clear would stand at 1.1 / 1.5 = 0.73 here. The limit of
    // 0.8 therefore also requires it to go on from the alpha that the fade-in had reached.
    Seconds(1.1f);  // past the end the fade-in would have had
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_GT(Fade().color.a, 0.8f);
    EXPECT_EQ(world().activeScene(), "Splash");
    // 1.6 s after EndScene, just past the length of a fade. The scene that loads is the one passed
    // to EndScene, not the splash's own "Camp".
    Seconds(0.5f);
    EXPECT_EQ(world().activeScene(), "Arena");
}

class SceneChangeTest : public FlowWorld {};

TEST_F(SceneChangeTest, ChangeSceneLoadsAfterItsDelayAndTheKeepAliveTravels) {
    LoadSceneJson("Timer", R"({"objects": [
        {"name": "Changer", "components": [{"type": "ChangeScene", "fields": {"teleportToMap": "Camp", "delay": 2}}]},
        {"name": "Holder", "children": [{"name": "Lamp", "transform": {"position": [1, 2, 3]}, "components": [{"type": "DontDestroyOnloadC"}]}]},
        {"name": "Holder2", "transform": {"position": [10, 0, 0]}}]})");
    eng::GameObject* lamp = world().Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    // The lamp has to leave its parent to be kept: "Holder" belongs to the scene and goes away
    // with it, as the last check shows. Detaching must not move the lamp.
    EXPECT_EQ(lamp->transform().parent(), nullptr) << "detached";
    EXPECT_EQ(lamp->transform().position(), eng::Vec3(1, 2, 3));
    // The two waits bracket the 2 s delay: nothing at 1.9 s, the new scene by 2.1 s.
    Seconds(1.9f);
    EXPECT_EQ(world().activeScene(), "Timer");
    Seconds(0.2f);
    EXPECT_EQ(world().activeScene(), "Camp");
    // Compares pointers, so the lamp must be the very same object and not one made again under its
    // name.
    EXPECT_EQ(world().Find("Lamp"), lamp);
    EXPECT_EQ(world().Find("Holder"), nullptr);
}

TEST_F(SceneChangeTest, ACheckPointRecordsOnlyTheHerosTouch) {
    // The trigger box reaches from 3 to 5 in x and from -1 to 1 in z. A body spawned at the origin
    // with radius 0.4 is well outside it.
    LoadSceneJson("Stones", R"({"objects": [
        {"name": "Stone", "transform": {"position": [4, 0, 0]}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]}}, {"type": "CheckPointC"}]}]})");
    // Both bodies are alike but for the tag, so the tag alone explains why one touch is recorded
    // and the other is not.
    auto body = [&](const char* tag) -> eng::GameObject& {
        return Spawn(
            std::string(R"({"name": "Body", "tag": ")") + tag +
            R"(", "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}}]})");
    };
    eng::GameObject& slime = body("Enemy");
    // One frame outside the box first, so that the move is an entry into the trigger.
    Frames(1);
    slime.transform().SetPosition({4, 0, 0.5f});
    Frames(3);
    EXPECT_EQ(prefs().GetInt("PreviousSave"), 0);
    eng::GameObject& hero = body("Player");
    Frames(1);
    hero.transform().SetPosition({4, 0, -0.5f});
    Frames(3);
    EXPECT_EQ(prefs().GetInt("PreviousSave"), 10);
    // The stone stands at z = 0 and the slime at 0.5, so -0.5 can only be the hero's own position.
    EXPECT_FLOAT_EQ(prefs().GetFloat("PlayerX"), 4);
    EXPECT_FLOAT_EQ(prefs().GetFloat("PlayerZ"), -0.5f);
    EXPECT_TRUE(LogHas("Saved"));
}

TEST_F(SceneChangeTest, ASavePointSavesTheHerosSlotWhenItStartsAndWithoutAHeroSaysSo) {
    const char* point = R"({"name": "Ending Save", "components": [{"type": "SaveOnShowC"}]})";
    Spawn(point);
    Frames(2);
    EXPECT_TRUE(LogHas("Ending Save: no hero with a save store; nothing was saved"));
    // Asks for the key itself, because a GetInt that yields 0 could not tell a stored 0 from
    // nothing stored.
    EXPECT_FALSE(prefs().HasKey("PreviousSave0"));

    HeroInSlot(2);
    Frames(2);
    // The save happens when the component starts, and the first point has already had its start
    // without a hero, so a second one is needed.
    Spawn(point);
    Frames(2);
    EXPECT_EQ(prefs().GetInt("PreviousSave2"), 10);
    EXPECT_EQ(prefs().GetString("Name2"), "Aki") << "the hero's record, in its own slot";
    EXPECT_TRUE(LogHas("Saved"));
}

TEST_F(SceneChangeTest, TheAdvertCardAboutConsentShowsOnTheFirstRunOnly) {
    LoadSceneJson("Start", R"({"objects": [{"name": "Ads", "components": [{"type": "GDPRS"}]}]})");
    Frames(2);
    // The service is already running while the card is still waiting for its click.
    EXPECT_TRUE(world().Get<eng::AdvertService>().initialized());
    ASSERT_NE(Drawn("About adverts"), nullptr);
    Click(Drawn("OK"));
    Frames(1);
    EXPECT_EQ(Drawn("About adverts"), nullptr);
    // This stored value is what keeps the card from a later start; closing the card alone would
    // not outlast the scene.
    EXPECT_EQ(prefs().GetInt("AdsConsentShown"), 1);
    // A later start with the same store does not ask again.
    Spawn(R"({"name": "Ads2", "components": [{"type": "GDPRS"}]})");
    Frames(2);
    EXPECT_EQ(Drawn("About adverts"), nullptr);
}

}  // namespace
