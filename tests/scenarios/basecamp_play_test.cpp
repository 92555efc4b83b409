// The base camp played headless by a scripted player for up to four minutes of game
// time: the hero walks out of the camp into the arena, kills monsters of every kind,
// levels up at least twice, learns Healing Light by level, puts it on a shortcut
// through the skill window and casts it, and nothing is logged at warning or above.
#include <gtest/gtest.h>

#include "tests/scenarios/basecamp_player.h"
#include "tests/support/fixture.h"

namespace {

class BaseCampPlay : public test::WorldTest {
protected:
    void SetUp() override { ASSERT_TRUE(world().LoadScene("BaseCamp")); }
};

TEST_F(BaseCampPlay, TheHeroKillsEveryKindLevelsTwiceAndCastsTheSkillItLearned) {
    scenario::CampPlayer player(world());
    auto done = [&] {
        game::StatusC* s = player.status();
        return s && s->level >= 3 && player.kills[0] > 0 && player.kills[1] > 0 && player.kills[2] > 0 &&
               player.healingCasts > 0;
    };
    const int limit = 4 * 60 * 60;
    int frame = 0;
    for (; frame < limit && !done(); ++frame) {
        player.Step();
        game::StatusC* s = player.status();
        ASSERT_TRUE(s && !s->dead) << "the hero died at " << world().time.time << " s";
    }
    game::StatusC& s = *player.status();
    EXPECT_GT(player.kills[0], 0) << "slimes";
    EXPECT_GT(player.kills[1], 0) << "ogres";
    EXPECT_GT(player.kills[2], 0) << "shades";
    EXPECT_GE(s.level, 3);
    EXPECT_TRUE(player.sawLearnedBanner);
    EXPECT_TRUE(player.assignedHealing);
    EXPECT_GT(player.healingCasts, 0);
    std::string complaints;
    for (const eng::Log::Line& line : world().log.lines())
        if (line.level != eng::LogLevel::Info) complaints += line.text + "\n";
    EXPECT_EQ(complaints, "");
    std::printf("played %.1f s: level %d, kills %d/%d/%d, healing casts %d, potions %d\n", double(world().time.time),
                s.level, player.kills[0], player.kills[1], player.kills[2], player.healingCasts, player.potionsDrunk);
}

}  // namespace
