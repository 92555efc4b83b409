// Experience, level-ups and regeneration on StatusC, and the skill window learning by level.
#include <gtest/gtest.h>

#include "game/combat/regen.h"
#include "tests/game/items/items_fixture.h"

namespace {

using namespace items_test;

// Feeds experience to the status component and checks levels, thresholds, points and refilled
// health, then the regeneration component that restores health and mana. Gaining experience loops
// through as many levels as the amount pays for, taking each threshold off before the next is
// computed. The skill window is told of the new level and fills its list from its learning table.
class LevellingTest : public ItemsWorld {};

TEST_F(LevellingTest, FourHundredExperienceAtLevelOneRaisesThreeLevelsInOneCall) {
    auto& hero = Hero();
    Frames(1);
    game::StatusC& s = Status(hero);
    s.health = 30;
    s.mana = 5;
    // 400 - 100 = 300, 300 - 125 = 175 and 175 - 156 = 19, which is short of 195. That makes three
    // levels, each worth 5 status points and 1 skill point, and both pools end full at their new
    // maximum.
    s.gainEXP(400);
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.exp, 19);
    EXPECT_EQ(s.maxExp, 195);
    EXPECT_EQ(s.statusPoint, 15);
    EXPECT_EQ(s.skillPoint, 3);
    EXPECT_EQ(s.maxHealth, 400);
    EXPECT_EQ(s.health, 400);
    EXPECT_EQ(s.maxMana, 130);
    EXPECT_EQ(s.mana, 130);
}

TEST_F(LevellingTest, TheThresholdsGrowByAQuarterTruncated) {
    auto& hero = Hero();
    Frames(1);
    game::StatusC& s = Status(hero);
    // Each value comes from the truncated one before it, so the rounding adds up: 125 gives
    // 156.25, kept as 156, and 195 gives 243.75, kept as 243.
    const int thresholds[] = {100, 125, 156, 195, 243, 303, 378, 472, 590, 737};
    for (int level = 1; level <= 10; ++level) {
        EXPECT_EQ(s.level, level);
        EXPECT_EQ(s.maxExp, thresholds[level - 1]);
        s.gainEXP(s.maxExp - 1);
        EXPECT_EQ(s.level, level) << "one short of the threshold";
        // Reaching the threshold exactly is enough, and nothing is left over, so every round
        // starts again from 0.
        s.gainEXP(1);
        EXPECT_EQ(s.exp, 0);
    }
}

TEST_F(LevellingTest, EveryLevelOfOneCallTellsTheSkillWindowTheFinalLevel) {
    // Listed from the highest level down: told 2, then 3, then 4, the window would learn
    // Quake first; told 4 each time, it learns them in table order.
    auto& hero = Hero(R"("learnSkill": [{"level": 4, "skillId": 3}, {"level": 3, "skillId": 2}, {"level": 2, "skillId": 1}])");
    Frames(1);
    Status(hero).gainEXP(400);
    const std::vector<int>& learned = Skills(hero).skillListSlot;
    EXPECT_EQ(learned[0], kBolt);
    EXPECT_EQ(learned[1], kIce);
    EXPECT_EQ(learned[2], kFire);
    // Although told of level 4 three times, the window lists each skill once, so the fourth slot
    // stays empty.
    EXPECT_EQ(learned[3], 0);
}

TEST_F(LevellingTest, LevelUpRaisesOneLevelAndRetestsTheRemainder) {
    auto& hero = Hero();
    Frames(1);
    game::StatusC& s = Status(hero);
    // The argument is the experience left after a level has been paid. It raises level 1 to 2, and
    // the 130 then pays the 125 for level 3, leaving 5.
    s.LevelUp(130);
    EXPECT_EQ(s.level, 3) << "130 left reaches the new threshold of 125";
    EXPECT_EQ(s.exp, 5);
    EXPECT_EQ(s.maxExp, 156);
}

TEST_F(LevellingTest, ABrokenThresholdOfZeroGainsNoLevelAndReturns) {
    auto& hero = Hero();
    Frames(1);
    game::StatusC& s = Status(hero);
    // A quarter more than 0 is still 0, so each retest would succeed and the loop would not end.
    // The experience is kept, but no level is given.
    s.maxExp = 0;
    s.gainEXP(50);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.exp, 50);
}

// Gains are truncated percentages: 1 percent of 199 is 1.99 and gives 1, and 1 percent of 250 is
// 2.5 and gives 2.
struct RegenCase {
    const char* name;
    int percent, maximum, gain;
};

class RegenStepTest : public ItemsWorld, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(RegenStepTest, ARecoveryGivesThePercentOfTheMaximumAndAtLeastOne) {
    auto& hero = Hero("", R"(, {"type": "HpMpRegenC"})");
    Frames(1);
    auto& regen = *hero.GetComponent<game::HpMpRegenC>();
    game::StatusC& s = Status(hero);
    s.maxHealth = GetParam().maximum;
    // Starting at 10 leaves room below every maximum, so the cap cannot hide a wrong gain.
    s.health = 10;
    s.maxMana = GetParam().maximum;
    s.mana = 10;
    regen.hpRegen = regen.mpRegen = GetParam().percent;
    // Called directly, so the amounts are checked apart from the timer, which the last test
    // covers.
    regen.HPRecovery();
    regen.MPRecovery();
    EXPECT_EQ(s.health, 10 + GetParam().gain);
    EXPECT_EQ(s.mana, 10 + GetParam().gain);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegenStepTest,
                         ::testing::Values(RegenCase{"one_percent_of_150", 1, 150, 1},
                                           RegenCase{"one_percent_of_250", 1, 250, 2},
                                           RegenCase{"one_percent_of_199", 1, 199, 1},
                                           RegenCase{"three_percent_of_100", 3, 100, 3}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(LevellingTest, ManaComesBackEveryThreeSecondsAndStopsAtTheMaximum) {
    auto& hero = Hero("", R"(, {"type": "HpMpRegenC"})");
    Frames(1);
    game::StatusC& s = Status(hero);
    s.mana = 95;
    s.health = 50;
    // 2.9 seconds stop just short of the first recovery and the next 0.2 pass it. The third wait
    // reaches the second recovery, where 98 + 3 would be 101 and is cut to 100.
    Seconds(2.9f);
    EXPECT_EQ(s.mana, 95);
    Seconds(0.2f);
    EXPECT_EQ(s.mana, 98);
    Seconds(3.1f);
    EXPECT_EQ(s.mana, 100) << "capped";
    EXPECT_EQ(s.health, 50) << "hpRegen 0 regains nothing";
}

}  // namespace
