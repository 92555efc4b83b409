// The dating spot: gated dates on the relationship counters, the hero's siblings, the
// refusals, and the date's talk that listens for the companion.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/session.h"
#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/companions/dating.h"
#include "game/companions/spawn_partner.h"
#include "game/items/inventory.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

// Most tests here share one order: set the counters in the preferences, spawn the hero, build the
// spot, call Open, then Click a caption that the window drew. Click works on what is on screen, so
// a button that is not drawn makes it return false instead of pressing nothing.
class DatingTest : public test::WorldTest {
protected:
    // The box is centred at y -0.5 and is 1 high, so the walking surface lies at y 0 and reaches
    // 20 units from the origin along x and z.
    DatingTest() {
        Spawn(
            R"({"name": "Floor", "components": [{"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [40, 1, 40]}}]})");
    }
    // A dating spot at (0, 0, 5) listing Rose (entry 2), Ken (5), Sara (6) and Cassie (7).
    game::Dating& Spot() {
        std::string entries;
        // The order of the names is part of the test, because the window treats entries by their
        // position. Entry 8 is captioned Nobody but carries Rose's template, so a date started
        // from it by mistake would appear in Dates().
        for (int i = 0; i < 9; ++i) {
            const char* names[] = {"Kaoru", "Eliza", "Rose", "Erica", "Nadia", "Ken", "Sara", "Cassie", "Nobody"};
            if (i) entries += ", ";
            entries += R"({"className": ")" + std::string(names[i]) + R"(", "mercenaryPrefab": "template:cast/)" +
                       (i == 8 ? "Rose" : names[i]) +
                       R"(", "level": 7, "atk": 31, "def": 22, "matk": 13, "mdef": 9, "hp": 777, "price": 300})";
        }
        // With the object at z 5, the trigger covers x -2 to 2, y 0 to 2 and z 3 to 7, so Open
        // places the hero in the middle of it.
        eng::GameObject& o = Spawn(R"({"name": "Spot", "transform": {"position": [0, 0, 5]}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 4]}},
            {"type": "Dating", "fields": {"mercenariesInfo": [)" +
                                   entries + "]}}]}");
        return *o.GetComponent<game::Dating>();
    }
    eng::GameObject& Hero(int playerID = 0, int cash = 1000) {
        eng::GameObject& h = test::SpawnHero(world());
        h.GetComponent<game::StatusC>()->playerID = playerID;
        h.GetComponent<game::InventoryC>()->cash = cash;
        return h;
    }
    // The hero walks into the spot and the window opens.
    void Open(eng::GameObject& hero, game::Dating& spot) {
        hero.transform().SetPosition({0, 0, 5});
        // These frames run before Party() so that the trigger can notice the hero. The single
        // frame after Party() draws the window, which Click needs.
        Frames(3);
        spot.Party();
        Frames(1);
    }
    // The whole caption must match, line break included. The first match wins, and null means that
    // nothing on screen carries the text.
    const eng::DrawRecord* Drawn(std::string_view caption) {
        for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records())
            if (r->caption == caption) return r;
        return nullptr;
    }
    bool Click(std::string_view caption) {
        const eng::DrawRecord* r = Drawn(caption);
        if (!r) return false;
        // The click lands on the centre of the drawn record. One more frame follows, so that
        // callers read a screen drawn after the click took effect.
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world().screen)).Frame()).Run(world());
        Frames(1);
        return true;
    }
    // The level and pay repeat the 7 and 300 that Spot() writes into its entries. Change them
    // together, or no button will be found.
    static std::string Caption(const char* name) { return std::string(name) + " : LV 7\n Pay :300"; }
    eng::PrefStore& prefs() { return world().Get<eng::PrefStore>(); }
    // Counts by Rose's name alone, so a sibling's date has to be looked up with Find. Objects
    // already marked for destruction are left out.
    int Dates() {
        int n = 0;
        for (const eng::GameObject* o : world().objects()) n += o->name == "Rose" && !o->destroying();
        return n;
    }
};

TEST_F(DatingTest, AnUnbefriendedCharacterShowsTheRefusalAndNothingElseChanges) {
    eng::GameObject& hero = Hero();
    game::Dating& spot = Spot();
    // A Ref turns false once its target is gone, so the last check shows that a refusal leaves the
    // spot standing.
    eng::Ref<game::Dating> kept(&spot);
    Open(hero, spot);
    ASSERT_TRUE(Click(Caption("Rose")));
    EXPECT_TRUE(spot.noCash);
    EXPECT_NE(Drawn("You haven't befriend!"), nullptr);
    EXPECT_EQ(Drawn("Not Enough Cash"), nullptr);
    EXPECT_EQ(hero.GetComponent<game::InventoryC>()->cash, 1000);
    EXPECT_EQ(Dates(), 0);
    EXPECT_EQ(prefs().GetInt("LoveRose"), 0);
    EXPECT_TRUE(kept);
}

TEST_F(DatingTest, ABefriendedDateIsPaidSpawnedWithTheEntrysStatisticsCountedAndEndsTheSpot) {
    // A counter of 1 is enough to pass the gate. The date then raises it to 2, and the pay of 300
    // takes the purse from 1000 to 700.
    prefs().SetInt("LoveRose", 1);
    eng::GameObject& hero = Hero();
    // Held as a Ref because the date removes the spot, and a plain reference would dangle by the
    // time it is checked.
    eng::Ref<game::Dating> spot(&Spot());
    Open(hero, *spot);
    ASSERT_TRUE(Click(Caption("Rose")));
    EXPECT_EQ(hero.GetComponent<game::InventoryC>()->cash, 700);
    EXPECT_EQ(prefs().GetInt("LoveRose"), 2);
    EXPECT_FALSE(spot) << "one date per visit of the scene";
    ASSERT_EQ(Dates(), 1);
    eng::GameObject* rose = world().Find("Rose");
    const auto& s = *rose->GetComponent<game::StatusC>();
    EXPECT_EQ(s.level, 7);
    EXPECT_EQ(s.atk, 31);
    EXPECT_EQ(s.def, 22);
    EXPECT_EQ(s.matk, 13);
    EXPECT_EQ(s.mdef, 9);
    EXPECT_EQ(s.maxHealth, 777);
    EXPECT_EQ(s.health, 777);
    const eng::Vec3 d = rose->transform().position() - hero.transform().position();
    // A hire is placed within 1.5 of the hero on each axis. The extra 0.5 allows for movement in
    // the frames that Click runs afterwards.
    EXPECT_LE(std::abs(d.x), 1.5f + 0.5f);
    EXPECT_LE(std::abs(d.z), 1.5f + 0.5f);
    auto* roster = hero.GetComponent<game::SpawnPartnerC>();
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->currentPartner[0].get(), rose);
    Frames(1);
    EXPECT_EQ(Drawn("FRIENDS"), nullptr) << "the window is closed";
}

TEST_F(DatingTest, ADateTheHeroCannotPayForSaysNotEnoughCashAndChangesNothing) {
    prefs().SetInt("LoveRose", 1);
    // 299 is one short of the pay of 300, so this checks the edge of the price test with the
    // friendship gate already open.
    eng::GameObject& hero = Hero(0, 299);
    eng::Ref<game::Dating> spot(&Spot());
    Open(hero, *spot);
    ASSERT_TRUE(Click(Caption("Rose")));
    EXPECT_NE(Drawn("Not Enough Cash"), nullptr);
    EXPECT_EQ(prefs().GetInt("LoveRose"), 1);
    EXPECT_EQ(hero.GetComponent<game::InventoryC>()->cash, 299);
    EXPECT_EQ(Dates(), 0);
    ASSERT_TRUE(spot) << "the spot stays for a date the hero can pay";
    ASSERT_TRUE(Click("OK"));
    EXPECT_FALSE(spot->noCash);
}

TEST_F(DatingTest, EachHeroSeesOnlyTheirOwnSiblingAndASiblingDateLeavesTheCounter) {
    struct Case {
        int playerID;
        const char* sibling;
        const char* other;
        const char* key;
    };
    // The hero is destroyed at the end of each round so that the next one starts with a single
    // hero. Preferences carry over, but the two cases use different keys.
    for (const Case& c : {Case{0, "Ken", "Sara", "LoveKen"}, Case{1, "Sara", "Ken", "LoveSara"}}) {
        SCOPED_TRACE(c.sibling);
        prefs().SetInt(c.key, 1);
        eng::GameObject& hero = Hero(c.playerID);
        game::Dating& spot = Spot();
        Open(hero, spot);
        EXPECT_NE(Drawn(Caption(c.sibling)), nullptr);
        EXPECT_EQ(Drawn(Caption(c.other)), nullptr);
        ASSERT_TRUE(Click(Caption(c.sibling)));
        EXPECT_NE(world().Find(c.sibling), nullptr);
        // Unlike Rose's counter, which goes from 1 to 2 on a date, a sibling's stays at 1.
        EXPECT_EQ(prefs().GetInt(c.key), 1);
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(DatingTest, TheNooneButtonClosesTheWindowWithoutADate) {
    eng::GameObject& hero = Hero();
    game::Dating& spot = Spot();
    Open(hero, spot);
    EXPECT_NE(Drawn(Caption("Nobody")), nullptr);
    ASSERT_TRUE(Click(Caption("Nobody")));
    EXPECT_FALSE(spot.begin);
    EXPECT_EQ(Dates(), 0);
}

TEST_F(DatingTest, ADateTalkIgnoresTheHeroAndOpensForTheCompanion) {
    // The sphere's centre is (8, 1, 0) with radius 2. The hero at (8, 0, 0) is 1 away and Rose at
    // (8, 0, 1) about 1.41, so both stand inside and the outcome depends on who enters, not where.
    eng::GameObject& talk = Spawn(R"({"name": "Cafe", "transform": {"position": [8, 0, 0]}, "components": [
        {"type": "SphereCollider", "fields": {"center": [0, 1, 0], "radius": 2, "isTrigger": true}},
        {"type": "DialogueDating", "fields": {"message": [{"textLine1": "Two cakes, please."}]}}]})");
    auto& d = *talk.GetComponent<game::DialogueDating>();
    eng::GameObject& hero = Hero();
    hero.transform().SetPosition({8, 0, 0});
    Frames(3);
    EXPECT_FALSE(d.enter);
    eng::GameObject& rose = *world().Instantiate(world().templates().TryGet("cast/Rose"), {8, 0, 1}, {});
    Frames(3);
    EXPECT_TRUE(d.enter);
    EXPECT_EQ(d.player.get(), &rose) << "the talk faces the companion";
}

}  // namespace
