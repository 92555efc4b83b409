// Pickups: the hero walks into one and takes it, unless the bag is full.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/combat/damage_popup.h"
#include "game/items/pickups.h"
#include "tests/game/items/inventory_fixture.h"

namespace {

using namespace inventory_test;
using ::testing::ElementsAre;

// Spawns pickups from JSON at the origin, walks a hero through them and checks the bag, the cash
// and the popup text. Walker prepares a small empty bag and a start 3 m away, and Walk then moves
// the hero in steps with a frame after each, so that contact comes from real movement. The
// double-contact test calls OnTriggerEnter itself, and the timeout tests only let time run.
// Pickups are mostly held through eng::Ref, which turns false once the object is gone.
class PickupTest : public InventoryWorld {
protected:
    // The template has to be registered before a pickup names it as template:test/Popup, so it is
    // added ahead of every test body.
    PickupTest() { AddFile("templates/test/Popup.json", R"({"name": "Popup", "components": [{"type": "DamagePopupC"}]})"); }
    // A hero with a capsule mover standing 3 m from the origin, walked onto it by Walk().
    eng::GameObject& Walker() {
        auto& hero = Hero();
        auto& cc = hero.AddComponent<eng::CharacterController>();
        cc.center = {0, 1, 0};
        hero.transform().SetPosition({-3, 0, 0});
        // Zero marks an empty slot. Two item slots and one equipment slot keep the expected lists
        // short and let a single sword fill the equipment.
        Inv(hero).itemSlot = {0, 0};
        Inv(hero).itemQuantity = {0, 0};
        Inv(hero).equipment = {0};
        return hero;
    }
    void Walk(eng::GameObject& hero) {
        // Forty steps of 0.1 m make 4 m, from x = -3 through the pickup to about x = 1. The frame
        // after each step lets the contact be noticed on the way.
        for (int f = 0; f < 40; ++f) {
            hero.GetComponent<eng::CharacterController>()->Move({0.1f, 0, 0});
            Frames(1);
        }
    }
    // The fields text is pasted into the JSON object as it stands, so it must be a valid list of
    // members. An empty text leaves the component at its defaults.
    eng::GameObject& Pickup(const std::string& type, const std::string& fields) {
        return Spawn(R"({"name": "Loot", "components": [{"type": ")" + type + R"(", "fields": {)" + fields +
                     R"(}}, {"type": "SphereCollider", "fields": {"radius": 0.5, "center": [0, 0.5, 0]}}],
                        "children": [{"name": "Gem"}]})");
    }
    // Gives the text of the first popup that is not already being destroyed, or an empty string
    // when there is none.
    std::string PopupText() {
        for (eng::GameObject* o : world().objects())
            if (auto* p = o->GetComponent<game::DamagePopupC>(); p && !o->destroying()) return p->damage;
        return "";
    }
};

TEST_F(PickupTest, WalkingOverAnItemPutsItInTheBagShowsItsTextAndRemovesThePickup) {
    auto& hero = Walker();
    eng::Ref<eng::GameObject> loot = &Pickup("AddItemC", R"("itemID": 1, "itemQuantity": 2, "textPopup": "Potion",
                                                            "popup": "template:test/Popup")");
    Walk(hero);
    EXPECT_THAT(Inv(hero).itemSlot, ElementsAre(kPotion, 0));
    EXPECT_THAT(Inv(hero).itemQuantity, ElementsAre(2, 0));
    EXPECT_FALSE(loot);
    EXPECT_EQ(PopupText(), "Potion");
}

TEST_F(PickupTest, AFullBagLeavesTheEquipmentLyingToBeTakenLater) {
    auto& hero = Walker();
    Inv(hero).equipment = {kSword};
    eng::Ref<eng::GameObject> loot = &Pickup("AddItemC", R"("itemID": 2, "itemType": "Equipment", "duration": 0)");
    Walk(hero);
    EXPECT_TRUE(loot) << "still there";
    EXPECT_THAT(Inv(hero).equipment, ElementsAre(kSword));
    Inv(hero).equipment = {0};
    // The first walk ended beyond the pickup, so the hero goes back to the start and the second
    // walk enters it anew.
    hero.transform().SetPosition({-3, 0, 0});
    Frames(2);
    Walk(hero);
    EXPECT_FALSE(loot);
    EXPECT_THAT(Inv(hero).equipment, ElementsAre(kSpear));
}

TEST_F(PickupTest, OnlyTheHeroTakesIt) {
    auto& hero = Walker();
    hero.SetTag("Ally");
    eng::Ref<eng::GameObject> loot = &Pickup("AddCashC", "");
    Walk(hero);
    EXPECT_TRUE(loot);
    // The hero starts with 500, so an unchanged 500 means that nothing was paid.
    EXPECT_EQ(Inv(hero).cash, 500);
}

TEST_F(PickupTest, CashFromTenToElevenIsAlwaysTenAndSaysSo) {
    // The upper bound is left out of the range, so 10 to 11 can give only 10. Repeating the round
    // makes it unlikely that a stray 11 goes unseen.
    for (int round = 0; round < 5; ++round) {
        auto& hero = Walker();
        Pickup("AddCashC", R"("cashMin": 10, "cashMax": 11, "popup": "template:test/Popup")");
        Walk(hero);
        EXPECT_EQ(Inv(hero).cash, 510);
        EXPECT_EQ(PopupText(), "Got $ 10");
        // Each round makes its own hero, so the old one is removed, with a frame to finish it,
        // before the next is created.
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(PickupTest, AnUntouchedPickupGoesAfterItsDurationAndWithZeroStays) {
    eng::Ref<eng::GameObject> timed = &Pickup("AddCashC", R"("duration": 1)");
    eng::Ref<eng::GameObject> lasting = &Pickup("AddItemC", R"("itemID": 1, "duration": 0)");
    // The two waits bracket the duration of 1 second: 0.9 is still inside it, 1.1 is past it.
    Seconds(0.9f);
    EXPECT_TRUE(timed);
    Seconds(0.2f);
    EXPECT_FALSE(timed);
    Seconds(60);
    EXPECT_TRUE(lasting);
}

TEST_F(PickupTest, TwoHeroCollidersEnteringInOneFramePayOnce) {
    auto& hero = Walker();
    auto& body = hero.AddComponent<eng::SphereCollider>();
    auto& feet = hero.AddComponent<eng::BoxCollider>();
    eng::GameObject& loot = Pickup("AddCashC", R"("cashMin": 10, "cashMax": 11)");
    eng::GameObject& gem = Pickup("AddItemC", R"("itemID": 1)");
    Frames(1);
    // No frame runs between the two calls, so the second reaches a pickup that has already paid
    // but may still exist. Paying twice would give 520 cash and two potions.
    for (eng::GameObject* pickup : {&loot, &gem}) {
        auto* take = pickup->GetComponent<game::Pickup>();
        take->OnTriggerEnter(body);
        take->OnTriggerEnter(feet);
    }
    EXPECT_EQ(Inv(hero).cash, 510);
    EXPECT_THAT(Inv(hero).itemQuantity, ElementsAre(1, 0));
}

TEST_F(PickupTest, TheTimeoutRemovesTheMasterNamedInSceneData) {
    // The coin's master is its parent, named by scene path. When the coin's second is over the
    // whole pile is removed, and the room above it must not be.
    eng::GameObject& room = Spawn(R"({"name": "Room", "children": [{"name": "Pile", "children": [{"name": "Coin",
        "components": [{"type": "AddCashC", "fields": {"duration": 1, "master": "obj:Room/Pile"}},
                       {"type": "SphereCollider"}]}]}]})");
    eng::Ref<eng::GameObject> pile = &room.transform().Find("Pile")->gameObject();
    Seconds(1.1f);
    EXPECT_FALSE(pile) << "the pile goes with its coin";
    EXPECT_FALSE(room.destroying()) << "what holds it stays";
}

}  // namespace
