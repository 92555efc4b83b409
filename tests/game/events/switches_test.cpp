// World switches: the volume switches on the hero walking in and out, the store
// switches on their counters, the hero-identity switches, the timed hider and the
// older eventVar watcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/platform/prefs.h"
#include "game/combat/status.h"
#include "game/core/global_condition.h"
#include "tests/support/fixture.h"

namespace {

class SwitchTest : public test::WorldTest {
protected:
    // The box is 1 high and centred at -0.5, so its top is at y = 0. It reaches from -20 to 20 on
    // x and z, which covers both the switch and the place at x = 10 where bodies wait.
    SwitchTest() {
        Spawn(
            R"({"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [40, 1, 40]}}]})");
    }
    // A switch of `type` at the origin with a trigger volume and two children, "On"
    // (hidden at first) and "Off" (shown); `fields` name them ("muncul": "obj:Switch/On").
    eng::GameObject& Switch(const std::string& type, const std::string& fields) {
        // The volume spans -1 to 1 on x and z and 0 to 2 on y. The object's name is part of the
        // paths in `fields`, and the order of the children gives the numbers that Shown takes: 0
        // for On, 1 for Off.
        eng::GameObject& s = Spawn(R"({"name": "Switch", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]}},
            {"type": ")" + type + R"(", "fields": {)" +
                                   fields + R"(}}],
            "children": [{"name": "On", "active": false}, {"name": "Off"}]})");
        return s;
    }
    // A body with a capsule, tagged `tag`, standing away from the switch.
    eng::GameObject& Body(const std::string& tag, int playerID = 0) {
        // The capsule is centred at 0.9 and 1.8 high, so it stands on the floor. At x = 10 it is
        // well clear of the volume, and a test has to move it in.
        return Spawn(R"({"name": "Body", "tag": ")" + tag + R"(", "transform": {"position": [10, 0, 0]}, "components": [
            {"type": "StatusC", "fields": {"playerID": )" +
                     std::to_string(playerID) + R"(}},
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}}]})");
    }
    // Sets the position in one jump, so the body passes through nothing on the way. The frames
    // afterwards give the volume time to notice that the body has come or gone.
    void Walk(eng::GameObject& body, eng::Vec3 to) {
        body.transform().SetPosition(to);
        Frames(2);
    }
    // Reads the child's own flag, which is what the switches change, whatever the state of its
    // parent.
    static bool Shown(eng::GameObject& sw, int child) {
        return sw.transform().GetChild(child).gameObject().activeSelf();
    }
    eng::PrefStore& prefs() { return world().Get<eng::PrefStore>(); }
};

// ---- Volume switches ----

struct VolumeCase {
    const char* type;
    const char* fields;
    bool onShownInside, offShownInside;  // the two children while the hero stands inside
    // When true, leaving must bring back the starting state, On hidden and Off shown. When false,
    // what held inside must still hold outside.
    bool undoneOnLeave;
};

TEST_F(SwitchTest, EachVolumeSwitchChangesItsObjectsOnEnterAndOnlyTheRestoringOnesUndoThemOnLeave) {
    // A child the switch does not name must keep its state: Muncul names On alone, so Off stays
    // shown inside and outside.
    const VolumeCase cases[] = {
        {"SetActive", R"("muncul": "obj:Switch/On")", true, true, false},
        {"SetNotActive", R"("hilang": "obj:Switch/Off")", false, false, false},
        {"Muncul", R"("Ngetok": "obj:Switch/On")", true, true, true},
        {"Menghilang", R"("Ngilang": "obj:Switch/Off")", false, false, true},
        {"Hilangmuncul", R"("Ngetok": "obj:Switch/On", "Ngilang": "obj:Switch/Off")", true, false, true},
        {"Hilangmunculterus", R"("Ngetok": "obj:Switch/On", "Ngilang": "obj:Switch/Off")", true, false, false},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.type);
        eng::GameObject& sw = Switch(c.type, c.fields);
        eng::GameObject& hero = Body("Player");
        Frames(1);
        Walk(hero, {0, 0, 0});
        EXPECT_EQ(Shown(sw, 0), c.onShownInside);
        EXPECT_EQ(Shown(sw, 1), c.offShownInside);
        Walk(hero, {10, 0, 0});
        EXPECT_EQ(Shown(sw, 0), c.undoneOnLeave ? false : c.onShownInside);
        EXPECT_EQ(Shown(sw, 1), c.undoneOnLeave ? true : c.offShownInside);
        // Each row spawns objects with the same names at the same places, so the old pair has to
        // be gone before the next one comes.
        world().Destroy(sw);
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(SwitchTest, ABodyThatIsNotTheHeroWalksThroughAVolumeSwitchAndChangesNothing) {
    // This type changes both children for the hero, so a reaction to the wrong body would show on
    // either of them.
    eng::GameObject& sw = Switch("Hilangmunculterus", R"("Ngetok": "obj:Switch/On", "Ngilang": "obj:Switch/Off")");
    eng::GameObject& ally = Body("Ally");
    Walk(ally, {0, 0, 0});
    EXPECT_FALSE(Shown(sw, 0));
    EXPECT_TRUE(Shown(sw, 1));
}

TEST_F(SwitchTest, AVolumeSwitchWithItsObjectsLeftEmptyIgnoresTheHero) {
    // With no fields given, neither object is set. Entering and leaving must both cope with that
    // and leave the children as they were.
    eng::GameObject& sw = Switch("Hilangmuncul", "");
    eng::GameObject& hero = Body("Player");
    Walk(hero, {0, 0, 0});
    Walk(hero, {10, 0, 0});
    EXPECT_FALSE(Shown(sw, 0));
    EXPECT_TRUE(Shown(sw, 1));
}

// ---- Store switches ----

struct CounterCase {
    const char* type;
    const char* fields;
    const char* key;  // the default key of the type
    int counter;
    bool onShown, offShown;  // after the first frame
};

TEST_F(SwitchTest, StoreSwitchesReadTheirDefaultKeysAndActFromACounterOfOne) {
    // No row names a key, so each switch reads the default of its type. A count of 3 works like 1,
    // and -1 works like 0, so the switches act from 1 upward and not on any value other than 0.
    const CounterCase cases[] = {
        {"SetActivePref", R"("muncul": "obj:Switch/On")", "Eliselove", 0, false, true},
        {"SetActivePref", R"("muncul": "obj:Switch/On")", "Eliselove", 1, true, true},
        {"SetNotActivePref", R"("hilang": "obj:Switch/Off")", "LoveErica", 0, false, true},
        {"SetNotActivePref", R"("hilang": "obj:Switch/Off")", "LoveErica", 3, false, false},
        {"SetObjectPref", R"("muncul": "obj:Switch/On", "hilang": "obj:Switch/Off")", "Q5", -1, false, true},
        {"SetObjectPref", R"("muncul": "obj:Switch/On", "hilang": "obj:Switch/Off")", "Q5", 1, true, false},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.counter));
        // Set before the switch exists, because SetActivePref looks at its counter on its first
        // frame and not again.
        prefs().SetInt(c.key, c.counter);
        eng::GameObject& sw = Switch(c.type, c.fields);
        Frames(1);
        EXPECT_EQ(Shown(sw, 0), c.onShown);
        EXPECT_EQ(Shown(sw, 1), c.offShown);
        world().Destroy(sw);
        prefs().DeleteKey(c.key);
        Frames(1);
    }
}

TEST_F(SwitchTest, OnlySetObjectPrefFollowsACounterRaisedWhileTheSceneRuns) {
    // Both switches are given the same key, so one change of the counter reaches both and the
    // difference lies in how often they read it.
    eng::GameObject& once = Switch("SetActivePref", R"("muncul": "obj:Switch/On", "prefs": "Gate")");
    eng::GameObject& always =
        Switch("SetObjectPref", R"("muncul": "obj:Switch/On", "hilang": "obj:Switch/Off", "prefs": "Gate")");
    // The key is still missing here and reads as off. These frames use up the single read of the
    // first switch before the counter is raised.
    Frames(2);
    EXPECT_FALSE(Shown(always, 0));
    prefs().SetInt("Gate", 1);
    Frames(1);
    EXPECT_FALSE(Shown(once, 0)) << "read on the first frame only";
    EXPECT_TRUE(Shown(always, 0));
    EXPECT_FALSE(Shown(always, 1));
    always.transform().GetChild(0).gameObject().SetActive(false);  // something else hides it
    Frames(1);
    EXPECT_TRUE(Shown(always, 0)) << "shown again on the next frame while the counter is on";
}

TEST_F(SwitchTest, SetPrefOnASceneLoadedTwiceRaisesItsCounterTwiceFromAMissingKey) {
    // The first object gives no key and so raises the default, LoveSara; the second raises School.
    // Two counters show that a given key replaces the default.
    const char* scene = R"({"objects": [{"name": "Raiser", "components": [{"type": "SetPref"}]},
        {"name": "Other", "components": [{"type": "SetPref", "fields": {"prefs": "School"}}]}]})";
    ASSERT_FALSE(prefs().HasKey("LoveSara"));
    ASSERT_TRUE(LoadSceneJson("Garden", scene));
    Frames(1);
    EXPECT_EQ(prefs().GetInt("LoveSara"), 1);
    // Loading by name builds the scene's objects anew, so each SetPref acts once more and both
    // counters go from 1 to 2.
    ASSERT_TRUE(world().LoadScene("Garden"));
    Frames(1);
    EXPECT_EQ(prefs().GetInt("LoveSara"), 2);
    EXPECT_EQ(prefs().GetInt("School"), 2);
    Frames(10);
    EXPECT_EQ(prefs().GetInt("LoveSara"), 2) << "once per load, not per frame";
}

TEST_F(SwitchTest, SetPrefLeavesACounterAtItsLargestValueThere) {
    // One more would overflow a 32-bit integer, so 2147483647 has to stay as it is instead of
    // turning negative.
    prefs().SetInt("LoveSara", std::numeric_limits<int32_t>::max());
    Spawn(R"({"name": "Raiser", "components": [{"type": "SetPref"}]})");
    Frames(1);
    EXPECT_EQ(prefs().GetInt("LoveSara"), std::numeric_limits<int32_t>::max());
}

// ---- Hero-identity switches ----

struct IdentityCase {
    const char* type;
    int playerID;
    bool onShown, offShown;  // "On" is psatu, "Off" is pdua; both shown at first
};

TEST_F(SwitchTest, IdentitySwitchesShowAndHideByWhichHeroPlays) {
    // Both types give the same results: hero 0 leaves just Off shown, hero 1 leaves just On shown.
    // Hero 2 matches neither, so both objects keep the state they had.
    const IdentityCase cases[] = {
        {"SetActivePlayerID", 0, false, true},    {"SetActivePlayerID", 1, true, false},
        {"SetNotActivePlayerID", 0, false, true}, {"SetNotActivePlayerID", 1, true, false},
        {"SetActivePlayerID", 2, true, true},     {"SetNotActivePlayerID", 2, true, true},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " for hero " + std::to_string(c.playerID));
        eng::GameObject& hero = Body("Player", c.playerID);
        eng::GameObject& sw = Switch(c.type, R"("psatu": "obj:Switch/On", "pdua": "obj:Switch/Off")");
        // Switch spawns On hidden. Showing it first makes the hiding for hero 0 visible and lets
        // the rows for hero 2 prove that nothing was touched.
        sw.transform().GetChild(0).gameObject().SetActive(true);
        Frames(1);
        EXPECT_EQ(Shown(sw, 0), c.onShown);
        EXPECT_EQ(Shown(sw, 1), c.offShown);
        world().Destroy(sw);
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(SwitchTest, IdentitySwitchesSkipFramesWithoutAHeroAndFollowAHiddenOneOrTheNextHero) {
    Frames(1);
    eng::GameObject& sw = Switch("SetActivePlayerID", R"("psatu": "obj:Switch/On", "pdua": "obj:Switch/Off")");
    Frames(5);  // no hero yet: nothing changes, nothing breaks
    EXPECT_FALSE(Shown(sw, 0));
    EXPECT_TRUE(Shown(sw, 1));
    eng::GameObject* hero = &Body("Player", 1);
    Frames(1);
    EXPECT_TRUE(Shown(sw, 0));
    EXPECT_FALSE(Shown(sw, 1));
    hero->SetActive(false);  // inside a vehicle
    // Off was already hidden for hero 1, so it is shown by hand: only a switch that still acts on
    // the hidden hero will hide it again.
    sw.transform().GetChild(1).gameObject().SetActive(true);
    Frames(1);
    EXPECT_FALSE(Shown(sw, 1)) << "the hidden hero still decides";
    world().Destroy(*hero);
    Frames(3);  // between a death and the retry
    // The new hero has the other playerID, so both children must swap. A switch still holding on
    // to the destroyed hero would leave them as they were.
    hero = &Body("Player", 0);
    Frames(1);
    EXPECT_FALSE(Shown(sw, 0)) << "the retried hero is found again";
    EXPECT_TRUE(Shown(sw, 1));
}

// ---- The timed hider ----

TEST_F(SwitchTest, HilangOtomatisHidesItsObjectAfterItsSecondsOfGameTime) {
    // The wait is 2 seconds of game time. The first second counts, the 3 paused ones do not, 0.9
    // more makes 1.9 with the object still shown, and 0.2 more makes 2.1 and hides it.
    eng::GameObject& sw = Switch("HilangOtomatis", R"("hilang": "obj:Switch/Off", "tunggu": 2)");
    Seconds(1.0f);
    world().time.timeScale = 0;
    Seconds(3.0f);
    EXPECT_TRUE(Shown(sw, 1)) << "the wait stops while the game is paused";
    world().time.timeScale = 1;
    Seconds(0.9f);
    EXPECT_TRUE(Shown(sw, 1));
    Seconds(0.2f);
    EXPECT_FALSE(Shown(sw, 1));
}

// ---- The eventVar watcher ----

TEST_F(SwitchTest, TheEventVarWatcherPassesOnlyFromItsValueAndDestroysItself) {
    using game::GlobalConditionC;
    eng::GameObject& door = Spawn(R"({"name": "Door", "active": false})");
    // Defaults: eventVar[1] is 0 and the watcher needs 1.
    eng::Ref<eng::GameObject> watcher = &Spawn(
        R"({"name": "Watcher", "components": [{"type": "GlobalConditionC", "fields": {"eventAction": "Enable", "keepUpdate": true}}]})");
    watcher->GetComponent<GlobalConditionC>()->targetObject = &door;
    Frames(3);
    EXPECT_FALSE(door.activeSelf());
    EXPECT_TRUE(watcher);
    GlobalConditionC::eventVar[1] = 1;  // no game code writes it: scene data can only wait for 0 or less
    Frames(1);
    EXPECT_TRUE(door.activeSelf());
    // The Ref turns false once its object is gone, which makes this check possible; a plain
    // pointer would be left dangling.
    EXPECT_FALSE(watcher) << "destroyWhenPass";
    // Spawn copies the target at the watcher's place.
    eng::GameObject& spawner = Spawn(R"({"name": "Spawner", "transform": {"position": [3, 0, 4]}, "components": [
        {"type": "GlobalConditionC", "fields": {"conditionValue": 0, "targetObject": "obj:Spawner/Model", "destroyWhenPass": false}}],
        "children": [{"name": "Model", "transform": {"position": [1, 0, 0]}}]})");
    Frames(1);
    eng::GameObject* copy = world().Find("Model(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), (eng::Vec3{3, 0, 4}));
    Frames(2);
    // Three frames have passed since the spawn; a condition tested on every one would have left
    // several copies.
    EXPECT_EQ(std::count_if(world().objects().begin(), world().objects().end(),
                            [](const eng::GameObject* o) { return o->name == "Model(Clone)"; }),
              1)
        << "no keepUpdate: one copy";
    EXPECT_FALSE(spawner.destroying());
}

TEST_F(SwitchTest, AnEventVarIndexOutsideTheTableLogsOnceAndNeverPasses) {
    // Index 20 is the first one past the table. A condition value of 0 would pass on an untouched
    // entry, so the range check alone keeps On hidden, and with keepUpdate the five frames give
    // the log line a chance to repeat.
    eng::GameObject& sw = Switch(
        "GlobalConditionC",
        R"("eventId": 20, "conditionValue": 0, "targetObject": "obj:Switch/On", "eventAction": "Enable", "keepUpdate": true)");
    Frames(5);
    EXPECT_FALSE(Shown(sw, 0));
    EXPECT_EQ(world().log.Count("GlobalConditionC on Switch: eventVar index 20 is outside 0 to 19; it never passes"),
              1);
}

}  // namespace
