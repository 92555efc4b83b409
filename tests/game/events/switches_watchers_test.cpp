// The condition watchers on the event globals, the sequence chooser and the hero's
// forward probe.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/core/global_condition.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "game/events/switches/condition_activate_event.h"
#include "game/events/switches/condition_watchers.h"
#include "game/events/switches/player_activate_event.h"
#include "tests/support/fixture.h"

namespace {

using game::EventSetting;

// Counts the "Ping" messages its object receives.
class Pinged : public eng::Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
    // Listing Ping here lets a watcher reach it by name, as the "sendMsgPass": "Ping" fields in
    // the cases below do.
    static void Reflect(eng::Reflector<Pinged>& r) { ENG_METHODS(r, Ping); }
};

// Each test spawns a watcher through JSON, steps whole frames and then reads what happened to its
// child target. The event globals are static, so a test sets the entries it depends on before the
// watcher's first frame.
class WatcherTest : public test::WorldTest {
protected:
    // The JSON in Watcher names this type, so it has to be registered before the first Spawn.
    WatcherTest() { world().registry().Add<Pinged>("TestPinged"); }
    // A watcher of `type` with `fields`, and its target "Target" (a child, hidden with `hidden`).
    eng::GameObject& Watcher(const std::string& type, const std::string& fields, bool hidden = false) {
        // `fields` is pasted in after targetObject, and the comma is added only when there is
        // something to paste, so an empty string still gives valid JSON. The position (2, 0, 3) is
        // away from the origin so that a copy's place can be told from a default one.
        return Spawn(R"({"name": "Watcher", "transform": {"position": [2, 0, 3]}, "components": [
            {"type": ")" +
                     type + R"(", "fields": {"targetObject": "obj:Watcher/Target")" +
                     (fields.empty() ? "" : ", " + fields) + R"(}}],
            "children": [{"name": "Target", "active": )" +
                     (hidden ? "false" : "true") + R"(, "components": [{"type": "TestPinged"}]}]})");
    }
    // Valid only while the target exists: once a pass has deleted it, the watcher has no child 0.
    static eng::GameObject& Target(eng::GameObject& w) { return w.transform().GetChild(0).gameObject(); }
    // The match is on the whole name, so "Target" itself is not counted as "Target(Clone)".
    // Objects already marked for destruction are left out although they may still be in the list.
    int Count(std::string_view name) {
        return int(std::count_if(world().objects().begin(), world().objects().end(),
                                 [name](const eng::GameObject* o) { return o->name == name && !o->destroying(); }));
    }
    // A sequence that waits 5 s (so it is seen running), started only from code.
    game::EventActivator& Sequence(const std::string& name) {
        return *Spawn(R"({"name": ")" + name + R"(", "components": [
            {"type": "EventActivator", "fields": {"startCondition": "None"}},
            {"type": "EventSetting", "fields": {"type": "Wait", "floatVar": 5}}]})")
                    .GetComponent<game::EventActivator>();
    }
};

// ---- SpawnCondition ----

TEST_F(WatcherTest, ADefaultSpawnConditionOnAVariableAlreadyMetSpawnsOnceOnItsFirstFrame) {
    // The cases name neither a variable nor a value, so the pass rests on the watcher's defaults
    // being met by entry 1 holding 1.
    EventSetting::globalInt[1] = 1;
    struct Case {
        const char* fields;
        int copies;  // after 5 frames
    };
    // Without the stop, the first frame checks twice (its first-frame check and its frame step).
    const Case cases[] = {
        {"", 1}, {R"("keepUpdate": true)", 1}, {R"("keepUpdate": true, "stopCheckingWhenPass": false)", 6}};
    // The last case gives 6 copies in 5 frames: two from the first frame and one from each of the
    // other four. With the stop left on, the first pass ends the checking, so keepUpdate alone
    // still gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        eng::GameObject& w = Watcher("SpawnCondition", c.fields);
        Frames(5);
        EXPECT_EQ(Count("Target(Clone)"), c.copies);
        // With no copy the zero vector stands in for its position, so the test fails on the
        // comparison instead of dereferencing null.
        EXPECT_EQ(Count("Target(Clone)") > 0 ? world().Find("Target(Clone)")->transform().position() : eng::Vec3{},
                  (eng::Vec3{2, 0, 3}));
        world().Destroy(w);
        // Copies outlive their watcher and must be removed by name, or the next case would count
        // them too. The loop relies on Destroy leaving the object list unchanged while it runs.
        for (eng::GameObject* o : world().objects())
            if (o->name == "Target(Clone)") world().Destroy(*o);
        Frames(1);
    }
}

// The variable is the left operand: "Greater" with 4 means 4 > 3. Each comparison has one row that
// passes and one that fails, and the rows at 3 separate the strict forms from those that include
// equality.
TEST_F(WatcherTest, EachComparisonPassesOnlyWhereItHolds) {
    struct Case {
        const char* condition;
        int variable;  // against the value 3
        bool passes;
    };
    const Case cases[] = {{"GreaterOrEqual", 3, true}, {"GreaterOrEqual", 2, false}, {"Greater", 3, false},
                          {"Greater", 4, true},        {"Equal", 3, true},           {"Equal", 4, false},
                          {"LessOrEqual", 3, true},    {"LessOrEqual", 4, false},    {"Less", 2, true},
                          {"Less", 3, false},          {"NotEqual", 4, true},        {"NotEqual", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " " + std::to_string(c.variable));
        EventSetting::globalInt[7] = c.variable;
        // The target starts hidden and a pass enables it, so its active flag after one frame is
        // exactly the result of the comparison.
        eng::GameObject& w = Watcher("SpawnCondition",
                                     R"("varId": 7, "conditionValue": 3, "eventAction": "Enable", "condition": ")" +
                                         std::string(c.condition) + "\"",
                                     true);
        Frames(1);
        EXPECT_EQ(Target(w).activeSelf(), c.passes);
        world().Destroy(w);
        Frames(1);
    }
}

TEST_F(WatcherTest, EveryActionOfAPassReachesItsTargetWithTheMessage) {
    EventSetting::globalInt[1] = 1;
    struct Case {
        const char* action;
        bool hiddenBefore;
        bool shownAfter, gone;
        int pings;
    };
    // The ping count shows the order of the steps. "None" leaves the target as it was but still
    // sends the message, while the count for "Delete" is never read because the target is gone by
    // then.
    const Case cases[] = {{"Enable", true, true, false, 1},     // shown first, then told
                          {"Disable", false, false, false, 1},  // told first, then hidden
                          {"Delete", false, false, true, 0},
                          {"None", false, true, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        eng::GameObject& w =
            Watcher("SpawnCondition", R"("eventAction": ")" + std::string(c.action) + R"(", "sendMsgPass": "Ping")",
                    c.hiddenBefore);
        // Taken before the frame, since the "Delete" row leaves no child to look up afterwards.
        // The reference turns empty when its object is destroyed, which is what `gone` is compared
        // with.
        eng::Ref<eng::GameObject> target = &Target(w);
        Frames(1);
        EXPECT_EQ(!target, c.gone);
        if (target) {
            EXPECT_EQ(target->activeSelf(), c.shownAfter);
            EXPECT_EQ(target->GetComponent<Pinged>()->pings, c.pings);
        }
        world().Destroy(w);
        Frames(1);
    }
}

TEST_F(WatcherTest, ASpawnWithAMessageTellsTheCopyAndDestroyWhenPassRemovesTheWatcher) {
    EventSetting::globalInt[1] = 1;
    // Held as a reference because the watcher destroys itself during the next frame; a plain C++
    // reference would dangle at the last check.
    eng::Ref<eng::GameObject> w = &Watcher("SpawnCondition", R"("sendMsgPass": "Ping", "destroyWhenPass": true)");
    Frames(1);
    // The copy is not a child of the watcher, so it is still there to be found after the watcher
    // has gone.
    eng::GameObject* copy = world().Find("Target(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Pinged>()->pings, 1);
    EXPECT_FALSE(w) << "gone at the end of its passing frame, its target with it";
}

// ---- SpawnConditionBool ----

TEST_F(WatcherTest, AKeptBoolWatcherThatDisablesOnFailureFollowsItsSwitchEveryFrame) {
    // Both keepUpdate and a cleared stopCheckingWhenPass are needed here: the target has to be
    // switched again after the first pass.
    eng::GameObject& w = Watcher("SpawnConditionBool", R"("boolId": 4, "eventAction": "Enable", "keepUpdate": true,
        "disableWhenFail": true, "stopCheckingWhenPass": false)");
    for (int frame = 0; frame < 6; ++frame) {
        // Even frames clear the switch and odd frames set it. The target starts shown, so frame 0
        // already proves that a failed check hides it, and frames 1, 3 and 5 show it again.
        EventSetting::globalBoolean[4] = frame % 2 == 1;
        Frames(1);
        EXPECT_EQ(Target(w).activeSelf(), frame % 2 == 1) << "frame " << frame;
    }
    // Three passes have happened by now and none of them may have set the stop.
    EXPECT_FALSE(w.GetComponent<game::SpawnConditionBool>()->stop);
}

TEST_F(WatcherTest, ABoolWatcherWaitingForFalsePassesOnAClearSwitch) {
    eng::GameObject& w = Watcher("SpawnConditionBool", R"("boolId": 9, "condition": false, "eventAction": "Disable")");
    Frames(1);
    EXPECT_FALSE(Target(w).activeSelf());
    // stopCheckingWhenPass is not given here, so its default applies and the pass sets the stop.
    EXPECT_TRUE(w.GetComponent<game::SpawnConditionBool>()->stop);
}

TEST_F(WatcherTest, AnIndexOutsideTheEventTablesLogsOnceAndNeverPasses) {
    struct Case {
        const char* type;
        const char* fields;
        const char* line;
    };
    // The values are picked so that reading a missing entry as 0 or false would show up: 0 lies
    // above -5, and false is what the second watcher waits for. Its disableWhenFail also proves
    // that a bad index does not count as a failure, since the target must stay shown.
    const Case cases[] = {
        {"SpawnCondition", R"("varId": 300, "conditionValue": -5, "eventAction": "Disable")",
         "SpawnCondition on Watcher: globalInt index 300 is outside 0 to 299; it never passes"},
        {"SpawnConditionBool", R"("boolId": -1, "condition": false, "eventAction": "Disable", "disableWhenFail": true)",
         "SpawnConditionBool on Watcher: globalBoolean index -1 is outside 0 to 299; it never passes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // keepUpdate makes the watcher check on all four frames, so a count of 1 means that the
        // line is not repeated per check.
        eng::GameObject& w = Watcher(c.type, std::string(c.fields) + R"(, "keepUpdate": true)");
        Frames(4);
        EXPECT_TRUE(Target(w).activeSelf());
        EXPECT_EQ(world().log.Count(c.line), 1);
        world().Destroy(w);
        Frames(1);
    }
}

// ---- The sequence chooser ----

TEST_F(WatcherTest, TheChooserStartsTheFurthestEntryTheVariableHasReachedAndLogsIt) {
    game::EventActivator* sequences[] = {&Sequence("Intro"), &Sequence("Middle"), &Sequence("Finale")};
    auto& chooser =
        *Spawn(R"({"name": "Chooser", "components": [{"type": "ConditionActivateEvent", "fields": {"varId": 12,
        "eventStep": [{"events": null, "progress": 0}, {"events": null, "progress": 3}, {"events": null, "progress": 5}]}}]})")
             .GetComponent<game::ConditionActivateEvent>();
    // The JSON leaves `events` null and the pointers are filled in here, in the order of the
    // entries, so index i means the same in both arrays.
    for (size_t i = 0; i < 3; ++i) chooser.eventStep[i].events = sequences[i];
    struct Case {
        int v;
        size_t started;
        const char* line;
    };
    // The entries begin at 0, 3 and 5. A variable of 4 has reached 0 and 3, so entry 1 starts; 9
    // has reached all three and starts entry 2; 1 has reached only the first.
    for (const Case& c : {Case{4, 1, "1 : Progress 4"}, Case{9, 2, "2 : Progress 9"}, Case{1, 0, "0 : Progress 1"}}) {
        SCOPED_TRACE(c.v);
        EventSetting::globalInt[12] = c.v;
        chooser.StartEvent();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(sequences[i]->eventRunning, i == c.started) << "entry " << i;
        EXPECT_TRUE(world().log.Contains(c.line));
        // Nothing else ends the 5 s wait, as no frames run here, so without this the sequence
        // would still be running in the next case.
        sequences[c.started]->EndEvent();
    }
}

TEST_F(WatcherTest, AChooserWithNothingToStartSaysWhyAndStartsNothing) {
    game::EventActivator& only = Sequence("Only");
    auto& chooser = *Spawn(R"({"name": "Chooser", "components": [{"type": "ConditionActivateEvent"}]})")
                         .GetComponent<game::ConditionActivateEvent>();
    chooser.StartEvent();  // two entries of progress 0, neither with a sequence: entry 1 is chosen
    EXPECT_TRUE(world().log.Contains("ConditionActivateEvent on Chooser: entry 1 has no sequence"));
    chooser.eventStep.clear();
    chooser.StartEvent();
    EXPECT_TRUE(world().log.Contains("ConditionActivateEvent on Chooser has no entries"));
    // One entry is chosen whatever the variable; a freeze stops a chooser that obeys it.
    chooser.eventStep = {{&only, 50}};
    chooser.notAtvIfFreeze = true;
    // The freeze is a static flag shared by the whole program, so it must be cleared again before
    // the test ends.
    game::GlobalConditionC::freezeAll = true;
    chooser.StartEvent();
    EXPECT_FALSE(only.eventRunning);
    game::GlobalConditionC::freezeAll = false;
    chooser.StartEvent();
    EXPECT_TRUE(only.eventRunning);
}

// ---- The forward probe ----

class ProbeTest : public WatcherTest {
protected:
    // The hero at the origin facing +z, its probe at chest height.
    game::PlayerActivateEvent& Probe() {
        eng::GameObject& hero = Spawn(R"({"name": "Hero", "tag": "Player", "components": [
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}}],
            "children": [{"name": "Probe", "transform": {"position": [0, 1, 0]}, "components": [{"type": "PlayerActivateEvent"}]}]})");
        return *hero.transform().GetChild(0).gameObject().GetComponent<game::PlayerActivateEvent>();
    }
    // A box tagged for the probe at `z` ahead, with a KeyTrigger sequence unless `bare`.
    game::EventActivator* Sign(float z, bool bare = false) {
        // No startCondition is written, so the activator keeps its default, which the key can
        // trigger.
        std::string sequence =
            bare
                ? ""
                : R"(, {"type": "EventActivator"}, {"type": "EventSetting", "fields": {"type": "Wait", "floatVar": 5}})";
        eng::GameObject& s = Spawn(R"({"name": "Sign", "tag": "TriggerEvent", "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 2, 0.2]}})" +
                                   sequence + "]}");
        // The box is 0.2 deep, so its near face is 0.1 closer than `z`: 1.1 m away for a sign at
        // 1.2, and 1.8 m for one at 1.9. Its centre is level with the probe at height 1.
        s.transform().SetPosition({0, 1, z});
        // Null for a bare sign, so callers must check before using it.
        return s.GetComponent<game::EventActivator>();
    }
    bool LabelShown() {
        for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records())
            if (r->caption == "[e] Check") return true;
        return false;
    }
    // The extra frame after the key press gives a started sequence time to show as running.
    void Press() {
        eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
        Frames(1);
    }
};

TEST_F(ProbeTest, FacingASequenceWithinReachShowsTheCheckLabelAndTheKeyStartsIt) {
    game::PlayerActivateEvent& probe = Probe();
    game::EventActivator* sign = Sign(1.2f);
    Frames(2);
    EXPECT_EQ(probe.player.get(), world().Find("Hero")) << "the hero's root";
    EXPECT_TRUE(probe.showUi);
    EXPECT_TRUE(LabelShown());
    Press();
    EXPECT_TRUE(sign->eventRunning);
}

TEST_F(ProbeTest, TheProbeIgnoresWhatIsOutOfReachUnsequencedOrFrozen) {
    struct Case {
        const char* what;
        float z;
        bool bare, frozen;
    };
    // Each case breaks one condition and keeps the others met, so a label or a start points to the
    // one that was ignored.
    for (const Case& c :
         {Case{"beyond 1.5 m", 1.9f, false, false}, Case{"a tagged object without a sequence", 1.2f, true, false},
          Case{"while the world is frozen", 1.2f, false, true}}) {
        SCOPED_TRACE(c.what);
        game::PlayerActivateEvent& probe = Probe();
        game::EventActivator* sign = Sign(c.z, c.bare);
        game::GlobalConditionC::freezeAll = c.frozen;
        Frames(2);
        EXPECT_FALSE(LabelShown());
        Press();
        if (sign) {
            EXPECT_FALSE(sign->eventRunning);
        }
        // Cleared before the next case, which may need an unfrozen world, and so that the flag
        // does not reach later tests.
        game::GlobalConditionC::freezeAll = false;
        world().Destroy(probe.transform().root().gameObject());
        // Looked up by name because `sign` is null in the bare case. The frame that follows lets
        // both objects go before the next pair with the same names is spawned.
        world().Destroy(*world().Find("Sign"));
        Frames(1);
    }
}

}  // namespace
