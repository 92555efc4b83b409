// The campaign's first chapter, played through keys and clicks only: the splash fades
// into the title, a new game starts in the first slot with a typed name and Kaito; in
// the classroom Nadia asks about the supply cupboard, which bursts at a bump, its two
// young slimes are fought and Nadia, told, gives a letter for the camp's captain; the ring
// leads to the club room, where the stage's gold mark opens the curtain, the noticeboard
// is read and Erica befriended; back through the classroom into the city: its four kinds
// of talk, Oskar's flour, the park bench and the runabout, the market (both kinds of shop,
// the armourer's spear worn, a sword made at the workbench) and the road to the camp.
#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "game/events/dialogue.h"
#include "game/items/crafting.h"
#include "game/items/item_data.h"
#include "game/items/shop.h"
#include "game/vehicles/mount_controller.h"
#include "game/world/interface_set.h"
#include "tests/scenarios/campaign_chapters.h"
#include "tests/scenarios/key_player.h"

namespace campaign {
namespace {

// Quests, items and equipment by their database numbers.
constexpr int kFlourRun = 12, kTheCupboard = 19, kLetterForTheCamp = 20;
constexpr int kRedPotion = 1, kIronOre = 10, kHealingHerb = 11;
constexpr int kIronSword = 1, kSpear = 2, kSteelSword = 8;

void NewGame(Player& p) {
    eng::World& world = p.world();
    ASSERT_EQ(world.activeScene(), "splash");
    p.NewGameFromSplash("Aki", 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(world.activeScene(), "Classroom");
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_EQ(p.status().characterName, "Aki");
    EXPECT_EQ(p.status().playerID, 0) << "Kaito, the first character";
}

// Nadia's first quest: what lives in the supply cupboard.
void TakeTheCupboard(Player& p) {
    ASSERT_TRUE(p.Talk("Nadia", [&] { return p.Taken(kTheCupboard); }));
    p.Until([&] { return !p.TalkOpen(); }, 1);
    ASSERT_TRUE(p.Taken(kTheCupboard)) << "The Cupboard taken";
}

// Bumping the cupboard lets out two young slimes; both are fought down.
void Cupboard(Player& p) {
    eng::World& world = p.world();
    eng::GameObject& cupboard = *Named(world, "Supply Cupboard");
    // Walked into: its doors burst at the touch, a line tells what came out (E goes on).
    p.WalkTo(cupboard.transform().position(), 0.3f, 60 * 8);
    eng::GameObject& box = Named(world, "Ambush Canvas")->transform().Find("Box")->gameObject();
    ASSERT_TRUE(box.activeSelf()) << "the cupboard burst";
    EXPECT_FALSE(cupboard.transform().Find("Doors")->gameObject().activeSelf());
    ASSERT_TRUE(p.Until(
        [&] {
            if (!world.FindGameObjectsWithTag("Enemy").empty()) return true;
            p.Press("e", 30);
            return false;
        },
        10));
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 2u);
    ASSERT_TRUE(p.FightAround(8, 60)) << "both young slimes fall";
    p.Wait(30);
    EXPECT_EQ(p.quests().CheckQuestProgress(kTheCupboard), 2);
}

// Handed in to Nadia, who then gives the letter for the camp's captain.
void TakeTheLetter(Player& p) {
    // Up to her first: the slimes' coins are picked up on the way.
    ASSERT_TRUE(p.WalkTo(Named(p.world(), "Nadia")->transform().position(), 1.6f));
    const int cash = p.bag().cash;
    ASSERT_TRUE(p.Talk("Nadia", [&] { return p.Cleared(kTheCupboard); }));
    p.Until([&] { return !p.TalkOpen(); }, 1);
    ASSERT_TRUE(p.Cleared(kTheCupboard)) << "The Cupboard handed in";
    EXPECT_EQ(p.bag().cash, cash + 40);
    ASSERT_TRUE(p.Talk("Nadia", [&] { return p.Taken(kLetterForTheCamp); }));
    p.Until([&] { return !p.TalkOpen(); }, 1);
    ASSERT_TRUE(p.Taken(kLetterForTheCamp)) << "A Letter for the Camp taken";
}

// The club room: the gold mark on the stage, the noticeboard, Erica.
void ClubRoom(Player& p) {
    eng::World& world = p.world();
    auto& prefs = world.Get<eng::PrefStore>();
    ASSERT_TRUE(p.WalkOut("Door To Club Room", 20));
    p.Wait(10);
    ASSERT_EQ(world.activeScene(), "Class");

    ASSERT_TRUE(p.WalkTo(Named(world, "Stage Mark Volume")->transform().position(), 0.4f, 60 * 20));
    p.Wait(10);
    EXPECT_TRUE(Named(world, "Curtain Open")->activeSelf()) << "the gold mark opens the curtain";

    const eng::Vec3 board = Named(world, "Club Noticeboard")->transform().position();
    ASSERT_TRUE(p.WalkTo({board.x, 0, board.z - 1.1f}, 0.4f, 60 * 20));
    ASSERT_NE(p.Drawn("[e] Check"), nullptr);
    p.Press("e", 60);
    EXPECT_EQ(prefs.GetInt("LoveKaoru"), 1) << "Kaoru's note";

    ASSERT_TRUE(p.Talk("Erica"));
    p.Wait(10);
    EXPECT_EQ(prefs.GetInt("LoveErica"), 1) << "Erica's a friend";

    ASSERT_TRUE(p.WalkOut("Door To Classroom", 20));
    p.Wait(5);
    ASSERT_EQ(world.activeScene(), "Classroom");
}

void IntoTheCity(Player& p) {
    ASSERT_TRUE(p.WalkOut("Door To City", 20));
    p.Wait(5);
    ASSERT_EQ(p.world().activeScene(), "City");
}

const game::ItemDataC& Items(Player& p) { return *p.bag().database->GetComponent<game::ItemDataC>(); }

// The four kinds of city talk: the flower seller, the gate guard, the late pupil, the
// busker whose finished song shows his tune and takes off his hat.
void CityFolk(Player& p) {
    eng::World& world = p.world();
    for (const char* who : {"Tim", "Lio", "Mara"}) {
        ASSERT_TRUE(p.Talk(who)) << who;
        EXPECT_TRUE(Named(world, who)->GetComponent<game::Dialogue>()->talkFinish) << who;
        if (who == std::string_view("Lio")) {
            EXPECT_TRUE(Named(world, "Lio's Tune")->activeSelf());
            EXPECT_FALSE(Named(world, "Tip Hat")->activeSelf());
        }
    }
    EXPECT_TRUE(Named(world, "Tip Hat")->activeSelf()) << "walking away undoes the busker's finished song";
}

// Oskar's flour: taken by talking, two sacks picked up down the south street, handed in.
void FlourRun(Player& p) {
    eng::World& world = p.world();
    ASSERT_TRUE(p.Talk("Oskar", [&] { return p.Taken(kFlourRun); }));
    p.Until([&] { return !p.TalkOpen(); }, 1);
    ASSERT_TRUE(p.Taken(kFlourRun)) << "Flour Run taken";
    for (const char* sack : {"Flour 1", "Flour 2"})
        ASSERT_TRUE(p.WalkTo(Named(world, sack)->transform().position(), 0.5f, 60 * 20)) << sack;
    p.Wait(10);
    ASSERT_EQ(p.quests().CheckQuestProgress(kFlourRun), 2);
    const int cash = p.bag().cash, potions = p.Held(kRedPotion);
    ASSERT_TRUE(p.Talk("Oskar", [&] { return p.Cleared(kFlourRun); }));
    p.Until([&] { return !p.TalkOpen(); }, 1);
    EXPECT_TRUE(p.Cleared(kFlourRun));
    EXPECT_EQ(p.bag().cash, cash + 30);
    EXPECT_EQ(p.Held(kRedPotion), potions + 1);
}

// The park bench (F facing it, R to stand) and the red runabout at its kerb.
void BenchAndCar(Player& p) {
    eng::World& world = p.world();
    auto& bench = *Named(world, "Park Bench")->GetComponent<game::RideController>();
    const eng::Vec3 seat = bench.transform().position();
    scenario::Pilot pilot(world);  // turns the camera with the mouse, holds the car's pedal
    ASSERT_TRUE(p.WalkTo(seat - eng::Vec3(1.3f, 0, 0), 0.3f, 60 * 20));
    pilot.LookAlong(90);  // east, at the seat: the hero faces where the camera looks
    p.Press("f", 60);
    ASSERT_TRUE(bench.onRiding) << "seated";
    p.Press("r", 60);
    EXPECT_FALSE(bench.onRiding);

    ASSERT_TRUE(p.Talk("Keys"));
    auto& car = *Named(world, "Runabout")->GetComponent<game::RideController>();
    ASSERT_TRUE(p.Until([&] { return car.onRiding; }, 2)) << "at the wheel";
    const eng::Vec3 kerb = car.transform().position();
    pilot.HoldFor({"w"}, 90);
    EXPECT_GT(glm::length(car.transform().position() - kerb), 4.0f) << "drove up the street";
    p.Press("space", 60);
    EXPECT_FALSE(car.onRiding);
}

// The market: a potion and ore at the general store, a herb from the herbalist's cart, a
// spear at the armourer (worn), a steel sword made at the workbench from the old sword.
void Market(Player& p) {
    eng::World& world = p.world();
    int cash = p.bag().cash;
    ASSERT_GE(cash, 30 + 4 * 12 + 8 + 250) << "enough for the shopping";

    auto& store = *Named(world, "General Store")->GetComponent<game::ShopC>();
    ASSERT_TRUE(p.WalkTo(store.transform().position() + eng::Vec3(0, 0, 1.8f), 0.4f, 60 * 30));
    p.Press("e", 2);
    ASSERT_TRUE(store.menu);
    ASSERT_TRUE(p.Click("Buy"));
    ASSERT_TRUE(p.ClickRow(Items(p).UsableAt(kRedPotion).icon.get()));
    const int potions = p.Held(kRedPotion);
    ASSERT_TRUE(p.Click("Buy"));
    EXPECT_EQ(p.bag().cash, cash -= 30);
    EXPECT_EQ(p.Held(kRedPotion), potions + 1);
    ASSERT_TRUE(p.ClickRow(Items(p).UsableAt(kIronOre).icon.get()));
    p.TypeQuantity("4");
    ASSERT_TRUE(p.Click("Buy"));
    EXPECT_EQ(p.bag().cash, cash -= 48);
    EXPECT_EQ(p.Held(kIronOre), 4);
    p.Press("e", 2);
    EXPECT_FALSE(store.menu);

    eng::GameObject& cart = *Named(world, "Herbalist");
    ASSERT_TRUE(p.WalkTo(cart.transform().position() - eng::Vec3(0, 0, 1.7f), 0.4f, 60 * 30));
    p.Press("e", 2);
    ASSERT_TRUE(p.ClickWidget(cart, "Panel/Menu/Buy"));
    ASSERT_TRUE(p.ClickWidget(cart, "Panel/Goods/Icon0"));
    ASSERT_TRUE(p.ClickWidget(cart, "Panel/BuyConfirm/Buy"));
    EXPECT_EQ(p.bag().cash, cash -= 8);
    EXPECT_EQ(p.Held(kHealingHerb), 1);
    ASSERT_TRUE(p.ClickWidget(cart, "Panel/Goods/Close"));

    auto& armourer = *Named(world, "Armourer")->GetComponent<game::ShopC>();
    ASSERT_TRUE(p.WalkTo(armourer.transform().position() - eng::Vec3(0, 0, 1.8f), 0.4f, 60 * 30));
    p.Press("e", 2);
    ASSERT_TRUE(p.Click("Buy"));
    ASSERT_TRUE(p.Click("Equip"));
    ASSERT_TRUE(p.ClickRow(Items(p).EquipAt(kSpear).icon.get()));
    ASSERT_TRUE(p.Click("Buy"));
    EXPECT_EQ(p.bag().cash, cash -= 250);
    EXPECT_TRUE(p.InBag(kSpear));
    p.Press("e", 2);
    EXPECT_FALSE(armourer.menu);

    // The spear worn from the inventory panel; the sword goes back into the bag.
    auto* set = p.hero()->GetComponent<game::UiMasterC>();
    p.Press("i", 2);
    ASSERT_TRUE(p.ClickWidget(*set->ev, "Inventory/Frame/EquipIcon" + std::to_string(p.bag().FindEquipmentSlot(kSpear))));
    EXPECT_EQ(p.bag().weaponEquip, kSpear);
    p.Press("i", 2);
    ASSERT_TRUE(p.InBag(kIronSword));

    auto& bench = *Named(world, "Workbench")->GetComponent<game::CraftingC>();
    ASSERT_TRUE(p.WalkTo(bench.transform().position() + eng::Vec3(0, 0, 1.1f), 0.4f, 60 * 30));
    p.Press("e", 2);
    ASSERT_EQ(bench.uiPage, 1);
    ASSERT_TRUE(p.Click("Steel Sword"));
    ASSERT_TRUE(p.Click("Craft"));
    EXPECT_EQ(p.Held(kIronOre), 0);
    EXPECT_TRUE(p.InBag(kSteelSword));
    EXPECT_FALSE(p.InBag(kIronSword)) << "the old sword went into it";
    p.Press("e", 2);
    EXPECT_EQ(bench.uiPage, 0);
    EXPECT_EQ(p.bag().cash, cash) << "crafting costs nothing";
}

void ToTheCamp(Player& p) {
    // The gate guard by the road to the camp, then the road.
    ASSERT_TRUE(p.Talk("Pell"));
    ASSERT_TRUE(p.WalkOut("Gate To Camp", 30));
    p.Wait(5);
    ASSERT_EQ(p.world().activeScene(), "BaseCamp");
}

}  // namespace

void ReportToNadia(Player& p) {
    eng::World& world = p.world();
    ASSERT_TRUE(p.WalkOut("School Door", 60));
    p.Wait(5);
    ASSERT_EQ(world.activeScene(), "Classroom");
    ASSERT_TRUE(p.Talk("Nadia", [&] { return p.Cleared(kLetterForTheCamp); }));
    p.Until([&] { return !p.TalkOpen(); }, 2);
    EXPECT_TRUE(p.Cleared(kLetterForTheCamp)) << "A Letter for the Camp handed in";
    ASSERT_TRUE(p.WalkOut("Door To City", 30));
    p.Wait(5);
    ASSERT_EQ(world.activeScene(), "City");
}

void PlaySchool(Player& p) {
    PlayInTurn(p, {NewGame, TakeTheCupboard, Cupboard, TakeTheLetter, ClubRoom, IntoTheCity, CityFolk, FlourRun, BenchAndCar, Market, ToTheCamp});
}

}  // namespace campaign
