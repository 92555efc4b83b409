// The quest reader of the sequences: the named message "ReadQuestState" puts the hero's
// state of one quest into a global variable, where a condition step can branch on it.
#include <gtest/gtest.h>

#include "game/events/event_setting.h"
#include "game/events/switches/quest_state_variable.h"
#include "tests/game/quests/quests_fixture.h"

namespace {

using game::EventSetting;
using State = game::QuestStateVariable::State;

class QuestStateTest : public quests_test::QuestsWorld {
protected:
    // Quest 2 is fixed here and a test picks just the variable: 23 lies inside the table, 300
    // outside it.
    eng::GameObject& Reader(int varId) {
        return Spawn(R"({"name": "Reader", "components": [{"type": "QuestStateVariable", "fields": {"questId": 2, "varId": )" +
                     std::to_string(varId) + "}}]}");
    }
};

TEST_F(QuestStateTest, TheReadWritesWhereTheHeroStandsWithTheQuest) {
    struct Case {
        const char* name;
        std::vector<int> slots;
        int progress;  // of quest 2 (finishProgress 5)
        State expected;
    };
    // Quest 2 sits second in one row and first in another, so its place must not matter. With
    // quest 2 in no slot the progress decides: 0 reads as NotTaken, 14 and 15 as Cleared.
    const Case cases[] = {
        {"never_taken", {1, 0, 0, 0, 0}, 0, State::NotTaken},
        {"under_way", {1, 2, 0, 0, 0}, 4, State::UnderWay},
        {"complete", {2, 0, 0, 0, 0}, 5, State::Complete},
        {"cleared", {1, 0, 0, 0, 0}, 15, State::Cleared},
        {"cleared_at_the_threshold", {0, 0, 0, 0, 0}, 14, State::Cleared},
        {"cancelled_after_progress", {0, 0, 0, 0, 0}, 0, State::NotTaken},
    };
    eng::GameObject& hero = Hero();
    eng::GameObject& reader = Reader(23);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log(hero).questSlot = c.slots;
        ProgressOf(2) = c.progress;
        // Wipes the previous row's answer. Two Cleared rows follow each other, so a read that
        // wrote nothing would otherwise pass on the second.
        EventSetting::globalInt[23] = -1;
        reader.SendMessage("ReadQuestState");
        EXPECT_EQ(EventSetting::globalInt[23], int(c.expected));
    }
}

TEST_F(QuestStateTest, WithoutAHeroTheQuestReadsAsNotTaken) {
    eng::GameObject& reader = Reader(23);
    Frames(1);
    // A leftover value, so that the missing hero has to cause a write and not a skipped one.
    EventSetting::globalInt[23] = 3;
    reader.SendMessage("ReadQuestState");
    EXPECT_EQ(EventSetting::globalInt[23], int(State::NotTaken));
}

TEST_F(QuestStateTest, AVariableOutsideTheTableIsNamedInTheLogAndNothingIsWritten) {
    Hero();
    eng::GameObject& reader = Reader(300);
    Frames(1);
    // The whole table is kept, because a bad index has no entry of its own to check.
    const auto before = EventSetting::globalInt;
    reader.SendMessage("ReadQuestState");
    // The second message gives the warning a chance to repeat; the count below must stay at 1.
    reader.SendMessage("ReadQuestState");
    EXPECT_EQ(EventSetting::globalInt, before);
    int warnings = 0;
    for (auto& l : world().log.lines()) warnings += l.text.find("globalInt index 300") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "said once";
}

}  // namespace
