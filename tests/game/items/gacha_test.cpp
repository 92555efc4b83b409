// The gacha: a rewarded advert card, then a prize from the table of a watched or a
// skipped card, shown on its display for a while.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/advert.h"
#include "game/items/gacha.h"
#include "tests/game/items/inventory_fixture.h"

namespace {

using namespace inventory_test;
using game::Gacha;

// A prize is a pair of equipment id and cash. The rolls lie on both sides of the borders between
// rows: with a watched card 70 still gives piece 20 and 71 gives 10000 cash, with a skipped one 30
// gives piece 14 and 31 gives 1000 cash.
TEST(GachaPrizeTable, RollsAtTheEdgesOfTheRowsGiveTheirPrizes) {
    struct Case {
        bool watched;
        int r;
        Gacha::Prize prize;
    } cases[] = {
        {true, 0, {14, 0}},   {true, 10, {14, 0}},    {true, 11, {15, 0}},    {true, 12, {15, 0}},
        {true, 13, {16, 0}},  {true, 30, {17, 0}},    {true, 40, {18, 0}},    {true, 60, {19, 0}},
        {true, 70, {20, 0}},  {true, 71, {0, 10000}}, {true, 99, {0, 10000}}, {false, 0, {12, 0}},
        {false, 5, {12, 0}},  {false, 6, {13, 0}},    {false, 17, {13, 0}},   {false, 18, {14, 0}},
        {false, 30, {14, 0}}, {false, 31, {0, 1000}}, {false, 99, {0, 1000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gacha::PrizeFor(c.watched, c.r), c.prize) << (c.watched ? "watched " : "skipped ") << c.r;
}

// A hero and a machine with two hidden prize displays. The draw is random, so the tests work out
// the coming roll and compare the outcome with the prize table instead of fixing a seed.
class GachaTest : public InventoryWorld {
protected:
    // Two free equipment slots leave room to see that a single piece is given. The frame at the
    // end lets the machine start before a test calls it.
    GachaTest() {
        hero = &Hero();
        Inv(*hero).equipment = {0, 0};
        machine = &Spawn(R"({"name": "Gacha Machine", "components": [{"type": "Gacha", "fields": {
            "Exp": "obj:Gacha Machine/Cash Display", "Costume": "obj:Gacha Machine/Costume Display", "waktu": 2}}],
            "children": [{"name": "Cash Display", "active": false}, {"name": "Costume Display", "active": false}]})");
        Frames(1);
    }
    Gacha& Machine() { return *machine->GetComponent<Gacha>(); }
    eng::AdvertService& Ads() { return world().Get<eng::AdvertService>(); }
    bool Shown(const char* display) { return machine->transform().Find(display)->gameObject().activeSelf(); }
    // The roll the machine is about to draw.
    int NextRoll() {
        // Drawing from a copy leaves the world's own generator where it was, so the machine gets
        // the same number. It holds only if nothing else draws in between.
        eng::Random copy = world().random;
        return copy.Range(0, 100);
    }
    // Compares whole lines, so a text that is only part of a logged line does not count.
    bool LogHas(std::string_view text) {
        for (auto& l : world().log.lines())
            if (l.text == text) return true;
        return false;
    }
    // The prize the hero got: the costume added to the bag, or the cash gained.
    Gacha::Prize Got(int cashBefore) { return {Inv(*hero).equipment[0], Inv(*hero).cash - cashBefore}; }

    eng::Ref<eng::GameObject> hero, machine;
};

TEST_F(GachaTest, AWatchedCardGivesThePrizeOfTheWatchedTableAndShowsItForAWhile) {
    const int cash = Inv(*hero).cash;
    Machine().Reward();
    ASSERT_TRUE(Ads().showing());
    EXPECT_EQ(Ads().kind(), eng::AdvertKind::Rewarded);
    Machine().Reward();  // a second press while the card is up asks for nothing more
    // The roll is made when the card ends and not when it is asked for, so looking ahead while the
    // card is still up gives the right number.
    const int r = NextRoll();
    // A little longer than the card lasts, so that it ends by itself and counts as watched.
    Seconds(Ads().rewardedSeconds + 0.1f);
    EXPECT_FALSE(Ads().showing());
    EXPECT_TRUE(LogHas("Give reward"));
    const Gacha::Prize prize = Gacha::PrizeFor(true, r);
    EXPECT_EQ(Got(cash), prize);
    EXPECT_EQ(Inv(*hero).equipment[1], 0) << "one prize";
    // Id 0 means that the prize is cash, and this decides which of the two displays must be up.
    const char* display = prize.equipment ? "Costume Display" : "Cash Display";
    EXPECT_TRUE(Shown(display));
    EXPECT_THAT(Machine().shownText(), ::testing::StartsWith("You won "));
    // The machine's `waktu` is 2, so just over two seconds later the display must be hidden again.
    Seconds(2.1f);
    EXPECT_FALSE(Shown(display));
}

// Closing the card after a second does not count as watching it, yet a prize is still given, from
// the lower table. The log line speaks of no reward, but the shown text names what was won.
TEST_F(GachaTest, ClosingTheCardEarlyGivesThePrizeOfTheSkippedTable) {
    const int cash = Inv(*hero).cash;
    Machine().Reward();
    Seconds(1);
    const int r = NextRoll();
    Ads().Close();
    Frames(1);
    EXPECT_TRUE(LogHas("Ad skipped -> no reward for you"));
    EXPECT_EQ(Got(cash), Gacha::PrizeFor(false, r));
    EXPECT_THAT(Machine().shownText(), ::testing::StartsWith("Advert skipped. You won "));
}

// The prize is not known before the card ends and may be a costume, so a full bag is refused at
// once, even though a cash prize would have fitted.
TEST_F(GachaTest, ABagWithNoFreeSlotIsRefusedBeforeTheAdvert) {
    Inv(*hero).equipment = {kSword, kSpear};
    const int cash = Inv(*hero).cash;
    Machine().Reward();
    EXPECT_FALSE(Ads().showing());
    EXPECT_EQ(Machine().shownText(), "Inventory Full");
    EXPECT_EQ(Inv(*hero).cash, cash);
}

// The card outlives the machine that asked for it. Its end must then find the machine gone and do
// nothing, leaving the bag and the cash as they were.
TEST_F(GachaTest, AMachineGoneWhenTheCardEndsGivesNothing) {
    const int cash = Inv(*hero).cash;
    Machine().Reward();
    world().Destroy(*machine);
    // The frame lets the destruction take effect before the card is closed; the reference then
    // reads as empty.
    Frames(1);
    Ads().Close();
    Frames(1);
    EXPECT_FALSE(machine);
    EXPECT_EQ(Got(cash), (Gacha::Prize{0, 0}));
}

// The hero who pressed the button is gone when the card ends, so the machine has to look the hero
// up again at that moment and not use the one it knew.
TEST_F(GachaTest, ThePrizeGoesToTheHeroThereIsWhenTheCardEnds) {
    Machine().Reward();
    world().Destroy(*hero);
    Frames(1);
    eng::GameObject& next = Hero();
    Inv(next).equipment = {0, 0};
    const int cash = Inv(next).cash;
    const int r = NextRoll();
    Ads().Close();
    Frames(1);
    const Gacha::Prize prize = Gacha::PrizeFor(false, r);
    // Got() reads the fixture's first hero, which no longer exists, so the gain is worked out here
    // from the new one.
    EXPECT_EQ((Gacha::Prize{Inv(next).equipment[0], Inv(next).cash - cash}), prize);
    EXPECT_EQ(Machine().player.get(), &next);
}

TEST_F(GachaTest, ACostumePrizeIsWornByTheCostumeDisplay) {
    eng::GameObject& stand =
        Spawn(R"({"name": "Stand", "children": [{"name": "C2"}, {"name": "C5", "active": false}]})");
    Machine().costumeModels = {&stand.transform().Find("C2")->gameObject(),
                               &stand.transform().Find("C5")->gameObject()};
    // The models are indexed by armour id less 11. With an empty entry put in front, C2 is entry 1
    // for armour 12 and C5 is entry 2 for armour 13, so giving 13 hides C2 and shows C5.
    Machine().costumeModels.insert(Machine().costumeModels.begin(), eng::Ref<eng::GameObject>{});  // armour 11: none
    // Gives the prize directly, without a card or a roll; `true` selects the wording of a watched
    // card.
    Machine().Give({13, 0}, true);
    EXPECT_FALSE(stand.transform().Find("C2")->gameObject().activeSelf());
    EXPECT_TRUE(stand.transform().Find("C5")->gameObject().activeSelf()) << "armour 13 is the third entry";
    EXPECT_EQ(Inv(*hero).equipment[0], 13);
    EXPECT_EQ(Machine().shownText(), "You won Armour 13!");
}

}  // namespace
