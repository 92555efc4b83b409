// The shared rules every subsystem leans on: who an attack of each side hurts or
// afflicts, and 32-bit statistics arithmetic that wraps without undefined behaviour.
#include <gtest/gtest.h>

#include <climits>

#include "game/core/types.h"

namespace {

// Checks the side rules and the wrapping arithmetic as pure functions, without a world. The table
// shows that hurting and afflicting differ for some pairs, such as a Player attack on an NPC, and
// that sides match by exact case, since "player" in lower case does not hurt an Enemy.
TEST(SideRules, EachSideHurtsAndAfflictsOnlyItsTargets) {
    struct Case {
        const char* side;
        const char* tag;
        bool hurts, afflicts;
    } cases[] = {
        {"Player", "Enemy", true, true},    {"Player", "NPC", true, false},  {"Player", "Ally", false, false},
        {"Player", "Player", false, false}, {"Enemy", "Player", true, true}, {"Enemy", "Ally", true, true},
        {"Enemy", "Ally2", true, false},    {"Enemy", "Ally3", true, false}, {"Enemy", "NPC", false, false},
        {"Enemy", "Enemy", false, false},   {"Enemy", "Wall", false, false}, {"player", "Enemy", false, false},
        {"", "Enemy", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::IsHostile(c.side, c.tag), c.hurts) << c.side << " vs " << c.tag;
        EXPECT_EQ(game::CanAfflict(c.side, c.tag), c.afflicts) << c.side << " vs " << c.tag;
    }
}

TEST(StatisticsArithmetic, WrapsAsThirtyTwoBitTwosComplement) {
    EXPECT_EQ(game::AddWrap(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(game::SubWrap(INT_MIN, 1), INT_MAX);
    // The product 500000000000 less 116 times 2^32 leaves 1783793664, which fits a positive int.
    EXPECT_EQ(game::MulWrap(1000000000, 500), 1783793664);
    EXPECT_EQ(game::MulWrap(-7, 6), -42);
    EXPECT_EQ(game::DivWrap(-7, 2), -3) << "truncated toward zero";
    // The true quotient 2147483648 is one above INT_MAX and wraps back to INT_MIN.
    EXPECT_EQ(game::DivWrap(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(game::DivWrap(50, 0), 0);
}

}  // namespace
