// The event interpreter: start conditions, the prompt, the counted freeze, control
// flow, switches and variables, and the limits of scene data.
#include <gtest/gtest.h>

#include <climits>

#include "engine/input/session.h"
#include "game/core/global_condition.h"
#include "game/core/interaction.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "game/events/sequence_overlay.h"
#include "game/items/inventory.h"
#include "tests/game/events/sequence_fixture.h"

namespace {

using game::EventActivator;
using game::EventSetting;
using game::GlobalConditionC;
using P = game::ParametersType;

// The variable tables and freeze flags are static members, not part of a sequence. Rows of one
// test therefore see what earlier rows left, and the loops below set the entries they check before
// each start.
class SequenceTest : public test::SequenceFixture {};

TEST_F(SequenceTest, KeyTriggerOffersCheckIgnoresTheKeyUnderFreezeAllAndWithdrawsOnLeaving) {
    // The volume has radius 2 around z = 3, so the hero at z = 2 stands 1 unit from its centre,
    // inside from the start.
    EventActivator& seq =
        Sequence(R"("startCondition": "KeyTrigger")", {R"("type": "ControlBoolean", "intVar": 4, "boolVar": true)"},
                 {0, 0, 3}, /*volume=*/2);
    eng::GameObject& hero = Hero({0, 0, 2});
    Frames(3);
    ASSERT_TRUE(seq.enter);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "[E] Check");
    // The same key press is played twice, first with the flag up and then with it down, so the
    // freeze is the one thing that can account for the different results.
    GlobalConditionC::freezeAll = true;
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    EXPECT_FALSE(EventSetting::globalBoolean[4]) << "nothing starts while the world is frozen";
    GlobalConditionC::freezeAll = false;
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    EXPECT_TRUE(EventSetting::globalBoolean[4]);
    // At z = -20 the hero is 23 units from the centre, far beyond the radius of 2. Leaving has to
    // clear both the flag and the prompt text.
    hero.transform().SetPosition({0, 0, -20});
    Frames(3);
    EXPECT_FALSE(seq.enter);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "");
}

TEST_F(SequenceTest, TheStartConditionsStartTheirSequenceOnlyTheirWay) {
    struct Case {
        const char* condition;
        bool byEntering, atOnce;
    } cases[] = {{"KeyTrigger", false, false},
                 {"TriggerEnter", true, false},
                 {"AutoStart", false, true},
                 {"None", false, false}};
    // The step adds 1 instead of setting a value, so a second start would show as 2. The AutoStart
    // row relies on this: it reads 1 before the hero exists and must still read 1 after the hero
    // has entered the volume.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        EventSetting::globalInt[1] = 0;
        EventActivator& seq =
            Sequence(std::string(R"("startCondition": ")") + c.condition + "\"",
                     {R"("type": "ControlVariable", "intVar": 1, "math": "Plus", "intVar2": 1)"}, {40, 0, 0}, 2);
        Frames(2);
        EXPECT_EQ(EventSetting::globalInt[1], c.atOnce ? 1 : 0) << "on the first frame";
        eng::GameObject& hero = Hero({40, 0, 0});
        Frames(3);
        EXPECT_EQ(EventSetting::globalInt[1], (c.atOnce || c.byEntering) ? 1 : 0) << "after the hero entered";
        // Both objects go before the next row, which puts its own volume and hero at the same
        // spot; a leftover sequence would add to the same variable. The frame lets the removal
        // take effect.
        world().Destroy(hero);
        world().Destroy(seq.gameObject());
        Frames(1);
    }
}

TEST_F(SequenceTest, ActivateEventOnARunningSequenceIsIgnoredAndAfterTheEndItStartsAgainAtZero) {
    EventActivator& seq = Sequence(R"("startCondition": "None")",
                                   {R"("type": "ControlVariable", "intVar": 2, "math": "Plus", "intVar2": 1)",
                                    R"("type": "Wait", "floatVar": 1)"});
    // ActivateEvent runs steps inside the call until one has to wait. That is why the variable is
    // already 1 with no frame in between, and runEvent is 1, the index of the Wait.
    seq.ActivateEvent();
    EXPECT_EQ(EventSetting::globalInt[2], 1);
    EXPECT_EQ(seq.runEvent, 1);
    seq.ActivateEvent();
    // A start by step number has to be refused as well. Had it been accepted, step 0 would run
    // again and leave 2 in the variable.
    seq.ActivateEventId(0);
    EXPECT_EQ(EventSetting::globalInt[2], 1) << "both starts are ignored while it runs";
    // 1.1 seconds outlast the 1 second wait. The end puts runEvent back to 0, so the next start
    // runs the addition again and the variable goes from 1 to 2.
    Seconds(1.1f);
    EXPECT_FALSE(seq.eventRunning);
    EXPECT_EQ(seq.runEvent, 0);
    seq.ActivateEvent();
    EXPECT_EQ(EventSetting::globalInt[2], 2);
    EXPECT_TRUE(seq.eventRunning);
}

TEST_F(SequenceTest, APassedBooleanCheckJumpsOverTheWaitToTheCashAndEnds) {
    eng::GameObject& hero = Hero({30, 0, 30});
    GlobalConditionC::mainPlayer = &hero;
    auto& bag = *hero.GetComponent<game::InventoryC>();
    // Read before the start, so the check is on the gain of 25 and does not depend on how much
    // cash the hero begins with.
    const int cash = bag.cash;
    // Step 0 sets boolean 5 to true. Step 1 compares it with boolVar, passes and goes to intVar3,
    // step 3, past the Wait at index 2. A failed check would go to intVar4, step 0. No step on
    // this path waits, so everything is over when ActivateEvent returns.
    EventActivator& seq =
        Sequence(R"("startCondition": "None")",
                 {R"("type": "ControlBoolean", "intVar": 5, "boolVar": true)",
                  R"("type": "ConditionCheck", "intVar": 5, "boolVar": true, "intVar3": 3, "intVar4": 0)",
                  R"("type": "Wait", "floatVar": 5)", R"("type": "AddCash", "intVar": 25)"});
    seq.ActivateEvent();
    EXPECT_EQ(bag.cash, cash + 25);
    EXPECT_FALSE(seq.eventRunning) << "the wait was skipped and the last step ended the sequence";
    EXPECT_EQ(seq.runEvent, 0);
}

TEST_F(SequenceTest, ConditionCheckComparesTheVariableAndAComparisonOutsideTheTableFails) {
    // Each condi from 0 to 5 has one pair that passes and one that fails: 4 passes for 2 against 3
    // and fails for 3 against 3. The values 6 and -1 lie outside the table and fail even though
    // both sides are equal.
    struct Case {
        int value, operand, condi;
        bool passes;
    } cases[] = {{3, 3, 0, true},  {2, 3, 0, false}, {4, 3, 1, true},  {3, 3, 1, false}, {3, 3, 2, true},
                 {4, 3, 2, false}, {3, 3, 3, true},  {4, 3, 3, false}, {2, 3, 4, true},  {3, 3, 4, false},
                 {4, 3, 5, true},  {3, 3, 5, false}, {3, 3, 6, false}, {3, 3, -1, false}};
    // A pass goes to step 1, which sets boolean 9 to true, and BreakEvent then stops the run
    // before step 3 can set it back to false. A failure goes straight to step 3. Integer 9 and
    // boolean 9 share an index but sit in separate tables.
    EventActivator& seq =
        Sequence(R"("startCondition": "None")",
                 {R"("type": "ConditionCheck", "intVar": 9, "intVar3": 1, "intVar4": 3)",
                  R"("type": "ControlBoolean", "intVar": 9, "boolVar": true)", R"("type": "BreakEvent")",
                  R"("type": "ControlBoolean", "intVar": 9, "boolVar": false)"});
    // One sequence serves all rows: its first step is changed in place before each start. This
    // works because every run has ended by the time ActivateEvent returns.
    EventSetting& check = *seq.Step(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " vs " << c.operand << " by " << c.condi);
        EventSetting::globalInt[9] = c.value;
        // Starts at the opposite of the expected result, so the check below passes only if the
        // right branch wrote it.
        EventSetting::globalBoolean[9] = !c.passes;
        check.intVar2 = c.operand;
        check.condi = game::ConditionChecker(c.condi);
        EXPECT_EQ(check.CheckCondition(), c.passes);
        seq.ActivateEvent();
        EXPECT_EQ(EventSetting::globalBoolean[9], c.passes) << "the branch taken";
    }
}

TEST_F(SequenceTest, ControlVariableComputesWithoutOverflowAndDividesByZeroToZero) {
    // Division cuts toward zero, so -7 / 2 gives -3. Sums and products keep the low 32 bits:
    // INT_MAX + 1 becomes INT_MIN, and 65536 * 65536 is 2^32, which leaves 0. INT_MIN / -1 has no
    // int result and stays INT_MIN. Signed overflow and division by zero are undefined in C++, so
    // plain int operators would not guarantee these rows.
    struct Case {
        const char* math;
        int value, operand, result;
    } cases[] = {{"Equal", 7, -3, -3},          {"Plus", 2, 3, 5},
                 {"Minus", 2, 5, -3},           {"Multiply", -4, 6, -24},
                 {"Divide", 7, 2, 3},           {"Divide", -7, 2, -3},
                 {"Divide", 9, 0, 0},           {"Divide", INT_MIN, -1, INT_MIN},
                 {"Plus", INT_MAX, 1, INT_MIN}, {"Multiply", 65536, 65536, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.math << " " << c.operand);
        EventSetting::globalInt[11] = c.value;
        EventActivator& seq = Sequence(R"("startCondition": "None")",
                                       {std::string(R"("type": "ControlVariable", "intVar": 11, "math": ")") + c.math +
                                        R"(", "intVar2": )" + std::to_string(c.operand)});
        seq.ActivateEvent();
        EXPECT_EQ(EventSetting::globalInt[11], c.result);
    }
}

TEST_F(SequenceTest, ADialogueStepWithoutATextWidgetLogsAndTheNextStepRuns) {
    EventActivator& seq = Sequence(
        R"("startCondition": "None")",
        {R"("type": "Dialogue", "message": "Hello")", R"("type": "ControlBoolean", "intVar": 6, "boolVar": true)"});
    // No frame runs after this call, so the dialogue step must hand over at once when it has
    // nowhere to show its text, instead of waiting for a reader.
    seq.ActivateEvent();
    EXPECT_TRUE(world().log.Contains("You didn't Text source yet"));
    EXPECT_TRUE(EventSetting::globalBoolean[6]);
}

TEST_F(SequenceTest, TwoOverlappingFreezingSequencesKeepTheWorldFrozenUntilTheSecondEnds) {
    EventActivator& a = Sequence(R"("startCondition": "None", "freezePlayerDuringEvent": true, "lockCam": true)",
                                 {R"("type": "Wait", "floatVar": 1)"});
    EventActivator& b =
        Sequence(R"("startCondition": "None", "freezePlayerDuringEvent": true)", {R"("type": "Wait", "floatVar": 2)"});
    a.ActivateEvent();
    b.ActivateEvent();
    EXPECT_TRUE(GlobalConditionC::freezeAll);
    EXPECT_TRUE(GlobalConditionC::freezeCam);
    EXPECT_TRUE(EventActivator::onInteracting);
    // At 1.5 seconds the first wait of 1 second is over and the second still has half a second to
    // go. A plain flag cleared by whichever sequence ends first would already have let the world
    // move.
    Seconds(1.5f);
    EXPECT_FALSE(a.eventRunning);
    EXPECT_TRUE(GlobalConditionC::freezeAll) << "the second still holds the world";
    EXPECT_TRUE(EventActivator::onInteracting);
    EXPECT_FALSE(GlobalConditionC::freezeCam) << "only the first held the camera";
    Seconds(1);
    EXPECT_FALSE(GlobalConditionC::freezeAll);
    EXPECT_FALSE(EventActivator::onInteracting);
}

TEST_F(SequenceTest, AFreezingSequenceReleasesItsShareWhenItsObjectIsDestroyedOrItsSceneUnloads) {
    EventActivator& seq = Sequence(R"("startCondition": "None", "freezePlayerDuringEvent": true, "lockCam": true)",
                                   {R"("type": "Wait", "floatVar": 10)"});
    seq.ActivateEvent();
    // The wait is 10 seconds long, so the release one frame later cannot come from the sequence
    // reaching its end.
    world().Destroy(seq.gameObject());
    Frames(1);
    EXPECT_FALSE(GlobalConditionC::freezeAll);
    EXPECT_FALSE(GlobalConditionC::freezeCam);

    // The empty scene is loaded first so that the world can go back to it by name once the
    // freezing scene is running.
    ASSERT_TRUE(LoadSceneJson("Empty", R"({"objects": []})"));
    ASSERT_TRUE(LoadSceneJson("Frozen", R"({"objects": [{"name": "Cut", "components": [
        {"type": "EventActivator", "fields": {"startCondition": "AutoStart", "freezePlayerDuringEvent": true}},
        {"type": "EventSetting", "fields": {"type": "Wait", "floatVar": 10}}]}]})"));
    Frames(2);
    // Without a freeze in place here, the checks after the unload would pass without showing
    // anything.
    ASSERT_TRUE(GlobalConditionC::freezeAll);
    ASSERT_TRUE(world().LoadScene("Empty"));  // the same world: the sequence unloads with its scene
    Frames(1);
    EXPECT_FALSE(GlobalConditionC::freezeAll);
    EXPECT_FALSE(EventActivator::onInteracting);
}

TEST_F(SequenceTest, IndicesOutsideTheTablesAndLoopsWithoutAWaitLogOneLineAndEnd) {
    // Both targets of the ConditionCheck are -2, so it fails whichever way the check turns out.
    // The last row jumps to itself and would spin inside ActivateEvent for good if steps without a
    // wait were not limited.
    struct Case {
        const char* step;
        const char* logged;
    } cases[] = {{R"("type": "GoToEvent", "intVar": 7)", "no step 7 of 2"},
                 {R"("type": "ControlBoolean", "intVar": 300)", "outside 0 to 299"},
                 {R"("type": "ControlVariable", "intVar": -1)", "outside 0 to 299"},
                 {R"("type": "ConditionCheck", "intVar": 0, "intVar3": -2, "intVar4": -2)", "no step -2 of 2"},
                 {R"("type": "GoToEvent", "intVar": 0)", "steps without a wait"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Two rows expect the same text, so the second would count the first one's line as well if
        // the log were kept.
        world().log.Clear();
        EventSetting::globalBoolean[12] = false;
        EventActivator& seq = Sequence(R"("startCondition": "None", "freezePlayerDuringEvent": true)",
                                       {c.step, R"("type": "ControlBoolean", "intVar": 12, "boolVar": true)"});
        // Each row starts frozen, so a run cut short by a fault must also give back its hold on
        // the world. Step 1 would set boolean 12, which shows whether the run went on after the
        // fault.
        seq.ActivateEvent();
        int lines = 0;
        for (const auto& line : world().log.lines()) lines += line.text.find(c.logged) != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_FALSE(seq.eventRunning);
        EXPECT_FALSE(GlobalConditionC::freezeAll);
        EXPECT_FALSE(EventSetting::globalBoolean[12]) << "nothing after the fault ran";
    }
}

TEST_F(SequenceTest, AutoStartRunsOnTheFirstFrameFrozenWithoutMarkingItselfRunning) {
    EventActivator& seq = Sequence(R"("startCondition": "AutoStart", "freezePlayerDuringEvent": true, "lockCam": true)",
                                   {R"("type": "Wait", "floatVar": 0.5)"});
    Frames(1);
    // An AutoStart run leaves eventRunning false, so code that needs to know whether such a
    // sequence is busy has to ask underWay.
    EXPECT_FALSE(seq.eventRunning);
    EXPECT_TRUE(seq.underWay());
    EXPECT_TRUE(GlobalConditionC::freezeAll);
    EXPECT_TRUE(GlobalConditionC::freezeCam);
    Seconds(0.6f);
    EXPECT_FALSE(GlobalConditionC::freezeAll);
    EXPECT_FALSE(GlobalConditionC::freezeCam);
}

TEST_F(SequenceTest, TheStartingLooksTurnTheModelAndTheHeroToFaceEachOther) {
    eng::GameObject& hero = Hero({0, 0, -4});
    // Frozen, so that the hero's camera does not turn the hero meanwhile.
    EventActivator& seq = Sequence(R"("startCondition": "None", "lookAtPlayer": true, "lookNpc": true,
                                      "freezePlayerDuringEvent": true)",
                                   {R"("type": "Wait", "floatVar": 3)"}, {0, 0, 0});
    // Turned by 90 degrees, the model starts with a forward z of 0. The hero stands at z = -4, so
    // facing the hero means a forward z of -1, which the model can reach only by turning.
    seq.gameObject().transform().SetEulerAngles({0, 90, 0});
    Frames(1);
    seq.ActivateEvent();
    EXPECT_TRUE(seq.onLooking);
    EXPECT_TRUE(seq.playerLooking);
    // The looks are done after 1.2 seconds while the Wait of 3 seconds still runs, so the hero is
    // still frozen when the directions are checked.
    Seconds(1.2f);
    EXPECT_FALSE(seq.onLooking);
    EXPECT_NEAR(seq.gameObject().transform().forward().z, -1, 1e-3) << "the model faces the hero";
    EXPECT_NEAR(hero.transform().forward().z, 1, 1e-3) << "the hero faces the model";
}

}  // namespace

namespace {

// GoogleTest builds a new fixture object for each test, so the numbering of the sequences begins
// at 1 again and the names in the expected text stay the same whatever ran before.
class OverlayTest : public test::SequenceFixture {};

TEST_F(OverlayTest, TheOverlayListsEachRunningSequenceWithItsStepActionAndWait) {
    std::string text;
    game::WriteRunningSequences(world(), text);
    EXPECT_EQ(text, "(none)\n");
    game::EventActivator& a = Sequence(R"("startCondition": "None")", {R"("type": "ControlBoolean", "intVar": 1)",
                                                                       R"("type": "Wait", "floatVar": 2)"});
    game::EventActivator& b =
        Sequence(R"("startCondition": "None")", {R"("type": "MoveObjectTowards", "sendBack": true)"});
    eng::GameObject& box = world().CreateObject("Crate");
    // The crate and its goal are created in code, so the step gets them by pointer. The goal is 50
    // units away, which keeps the move unfinished when the text is written.
    b.Step(0)->target = &box;
    eng::GameObject& far = world().CreateObject("Far");
    far.transform().SetPosition({0, 0, 50});
    b.Step(0)->target2 = &far;
    a.ActivateEvent();
    b.ActivateEvent();
    // Half a second of the 2 second wait leaves the 1.5 in the text. Steps are counted from 0, so
    // the second of two steps reads as step 1 of 2.
    Seconds(0.5f);
    text.clear();
    game::WriteRunningSequences(world(), text);
    EXPECT_EQ(text,
              "Sequence 1: step 1 of 2, Wait, waits 1.5 s\n"
              "Sequence 2: step 0 of 1, MoveObjectTowards, waits for Crate to arrive\n");
}

}  // namespace
