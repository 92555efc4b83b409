// The mall played through input: the hero walks up to the gacha machine and draws twice,
// once letting the advert card run to the end (the watched table) and once closing it
// early with its button (the skipped table); each prize lands in the bag and is shown.
#include <gtest/gtest.h>

#include "engine/input/session.h"
#include "engine/platform/advert.h"
#include "engine/ui/interface.h"
#include "game/core/interaction.h"
#include "game/items/gacha.h"
#include "game/items/inventory.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

using game::Gacha;

// What the hero's bag and purse gained since `before`: a costume (the first new piece) or cash.
struct Purse {
    std::vector<int> pieces;
    int cash;
};
Gacha::Prize Gained(const Purse& before, const game::InventoryC& bag) {
    for (size_t k = 0; k < bag.equipment.size(); ++k)
        if (bag.equipment[k] != 0 && (k >= before.pieces.size() || before.pieces[k] != bag.equipment[k]))
            return {bag.equipment[k], bag.cash - before.cash};
    return {0, bag.cash - before.cash};
}

bool Logged(eng::World& world, std::string_view text) {
    for (auto& l : world.log.lines())
        if (l.text == text) return true;
    return false;
}

TEST(MallGachaScenario, ADrawWatchedToTheEndAndOneSkippedEachPayFromTheirTable) {
    auto owned = test::MakeWorld(7);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene("Mall"));
    scenario::PathWalker player(world);
    player.Wait(10);
    eng::GameObject& hero = *player.hero();
    auto& bag = *hero.GetComponent<game::InventoryC>();
    auto& ads = world.Get<eng::AdvertService>();
    eng::GameObject& machine = *world.Find("Gacha Machine");
    auto& gacha = *machine.GetComponent<Gacha>();
    const auto shown = [&](const char* display) { return world.Find(display) != nullptr; };

    ASSERT_TRUE(player.WalkTo({0, 0, 11.0f}, 0.5f)) << "onto the stage";
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "[E] Draw from the gacha");

    // Watched to the end.
    Purse before{bag.equipment, bag.cash};
    player.Press("e", 0);
    ASSERT_TRUE(ads.showing());
    EXPECT_EQ(ads.kind(), eng::AdvertKind::Rewarded);
    player.Wait(int(ads.rewardedSeconds * 60) - 5);
    ASSERT_TRUE(ads.showing());
    eng::Random roll = world.random;
    const Gacha::Prize watched = Gacha::PrizeFor(true, roll.Range(0, 100));
    player.Wait(10);
    EXPECT_FALSE(ads.showing());
    EXPECT_TRUE(Logged(world, "Give reward"));
    EXPECT_EQ(Gained(before, bag), watched);
    EXPECT_TRUE(shown(watched.equipment ? "Costume Display" : "Cash Display"));
    EXPECT_NE(gacha.shownText().find("You won"), std::string::npos);
    player.Wait(60 * gacha.waktu + 10);
    EXPECT_FALSE(shown("Costume Display"));
    EXPECT_FALSE(shown("Cash Display"));

    // Closed early with the card's button.
    before = {bag.equipment, bag.cash};
    player.Press("e", 30);
    ASSERT_TRUE(ads.showing());
    const eng::DrawRecord* close = world.Get<eng::Interface>().drawList().FindButton("Close");
    ASSERT_NE(close, nullptr) << "the card is drawn with its close button";
    roll = world.random;
    const Gacha::Prize skipped = Gacha::PrizeFor(false, roll.Range(0, 100));
    eng::InputPlayer(eng::InputSession().Click(close->ScreenCenter(world.screen)).Frame()).Run(world);
    player.Wait(2);
    EXPECT_FALSE(ads.showing());
    EXPECT_TRUE(Logged(world, "Ad skipped -> no reward for you"));
    EXPECT_EQ(Gained(before, bag), skipped);
    EXPECT_TRUE(shown(skipped.equipment ? "Costume Display" : "Cash Display"));
}

}  // namespace
