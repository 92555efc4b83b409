// The party roster and the recruitment windows: slots and their order, the hire
// procedure's charges and statistics, the friendship gates, refusals, placement at the
// hero, and the roster ending with the hero's game.
#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "engine/input/session.h"
#include "game/companions/mercenary.h"
#include "game/events/dialogue.h"
#include "game/companions/recruit_window.h"
#include "game/companions/spawn_partner.h"
#include "game/items/inventory.h"
#include "tests/game/companions/companion_fixture.h"

namespace {

using namespace companion_test;
using game::HireResult;
using game::SpawnPartnerC;

// The roster tests call HireMercenary directly, while the window tests go through keys, messages
// and clicks on drawn buttons. Both spawn the same small template, so a recruited member is
// counted under the name Merc(Clone).
class PartyTest : public CompanionWorld {
protected:
    PartyTest() {
        // Level 7 and attack 70 differ from what the entries carry, so a test can tell whether a
        // member kept its template's numbers or received the entry's.
        merc_ = Template(R"({"name": "Merc", "components": [{"type": "StatusC", "fields": {"level": 7, "atk": 70}},
                    {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.35}},
                    {"type": "AIfriendC"}]})",
                 "test/Merc");
    }
    // The inventory is added without a cash value, and its starting 500 is the figure that the
    // cash checks below count from.
    eng::GameObject& Hero(Vec3 p = {}, int playerID = 0) {
        return test::SpawnCharacter(world(), {.name = "Hero",
                                              .tag = "Player",
                                              .at = p,
                                              .statistics = R"("playerID": )" + std::to_string(playerID),
                                              .mover = test::Capsule{1.8f, 0.4f},
                                              .components = R"({"type": "InventoryC"})"});
    }
    // At the default price of 100, a hero with 500 can pay for four hires in a row, which the full
    // roster test needs. Without a template the prefab stays unset, which is the empty entry of
    // the refusal test.
    game::MercenaryInfo Entry(int price = 100, bool withTemplate = true) {
        game::HiredInfo e;
        e.className = "Merc";
        e.price = price;
        if (withTemplate) e.mercenaryPrefab = merc_;
        return e;
    }
    // The expectation does not stop the test, so after a failed hire the caller would receive
    // null.
    eng::GameObject* HireOne(eng::GameObject& hero) {
        eng::GameObject* hired = nullptr;
        EXPECT_EQ(game::HireMercenary(hero, Entry(), true, &hired), HireResult::Hired);
        return hired;
    }
    // Dereferences without a check. The hero needs its SpawnPartnerC first, which comes from a
    // hire, from the spawn description or from AddComponent.
    static SpawnPartnerC& Roster(eng::GameObject& hero) { return *hero.GetComponent<SpawnPartnerC>(); }
    static int& Cash(eng::GameObject& hero) { return hero.GetComponent<game::InventoryC>()->cash; }

    const eng::DrawList& drawn() { return world().Get<eng::Interface>().drawList(); }
    void PressKey(std::string_view key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); }
    // A fatal assertion in a helper leaves the helper but not the calling test. With a missing
    // button the failure is recorded, no click is sent and the test runs on.
    void Click(const eng::DrawRecord* r) {
        ASSERT_NE(r, nullptr);
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world().screen)).Frame()).Run(world());
    }
    // A recruitment window of `type` around the origin with the given entries (JSON).
    eng::GameObject& Window(const std::string& type, const std::string& entries) {
        return Spawn(R"({"name": "Spot", "components": [
            {"type": "SphereCollider", "fields": {"radius": 3, "isTrigger": true}},
            {"type": ")" + type + R"(", "fields": {"mercenariesInfo": )" + entries + "}}]}");
    }
    eng::TemplateRef merc_;
    // A destroyed object can still be listed for a while, so objects marked for destruction are
    // left out of the count.
    int Count(const std::string& name) {
        int n = 0;
        for (eng::GameObject* o : world().objects())
            if (o->name == name && !o->destroying()) ++n;
        return n;
    }
};

TEST_F(PartyTest, AHireGetsExactlyTheEntrysStatisticsBesideTheHero) {
    // The hero stands away from the origin on purpose. A member placed around the world's origin
    // instead of around the hero would fail the distance checks.
    auto& hero = Hero({4, 0, 4});
    game::HiredInfo e;
    e.mercenaryPrefab = merc_;
    // The values all differ, so two statistics swapped while copying would be noticed.
    e.level = 5, e.atk = 21, e.def = 22, e.matk = 23, e.mdef = 24, e.hp = 777, e.price = 120;
    eng::GameObject* hired = nullptr;
    ASSERT_EQ(game::HireMercenary(hero, e, true, &hired), HireResult::Hired);
    const auto& s = Status(*hired);
    EXPECT_EQ(s.level, 5);
    EXPECT_EQ(s.atk, 21);
    EXPECT_EQ(s.def, 22);
    EXPECT_EQ(s.matk, 23);
    EXPECT_EQ(s.mdef, 24);
    EXPECT_EQ(s.maxHealth, 777);
    EXPECT_EQ(s.health, 777);
    EXPECT_EQ(Cash(hero), 500 - 120);
    const Vec3 d = hired->transform().position() - Vec3(4, 0, 4);
    EXPECT_LE(std::abs(d.x), 1.5f);
    EXPECT_LE(std::abs(d.z), 1.5f);
    // Members are placed 0.2 above the hero's own height, while x and z may differ by up to 1.5.
    EXPECT_NEAR(d.y, 0.2f, 1e-4f);
    EXPECT_EQ(Brain(*hired).master.get(), &hero);
    EXPECT_TRUE(hired->dontDestroyOnLoad());
    EXPECT_EQ(Roster(hero).currentPartner[0].get(), hired);
}

TEST_F(PartyTest, WithoutStatisticsTheTemplateKeepsItsOwn) {
    auto& hero = Hero();
    eng::GameObject* hired = nullptr;
    // With false as the third argument the entry's statistics are not applied, so the template's
    // level 7 and attack 70 must survive the hire.
    ASSERT_EQ(game::HireMercenary(hero, Entry(), false, &hired), HireResult::Hired);
    EXPECT_EQ(Status(*hired).level, 7);
    EXPECT_EQ(Status(*hired).atk, 70);
}

struct RefusalCase {
    const char* name;
    int price;
    bool withTemplate;
    HireResult expected;
    // An empty string means that the case expects no log line, and the test then skips that check.
    const char* logLine;
};
class RefusalTest : public PartyTest, public ::testing::WithParamInterface<RefusalCase> {};

// The purse, the object count and the result are checked together, because a hire that charged
// first and refused later would still return the right result.
TEST_P(RefusalTest, ARefusedHireTakesNothingAndSpawnsNothing) {
    auto& hero = Hero();
    EXPECT_EQ(game::HireMercenary(hero, Entry(GetParam().price, GetParam().withTemplate), true), GetParam().expected);
    EXPECT_EQ(Cash(hero), 500);
    EXPECT_EQ(Count("Merc(Clone)"), 0);
    if (*GetParam().logLine) {
        EXPECT_TRUE(world().log.Contains(GetParam().logLine));
    }
}

// 501 is one more than the hero's 500, the smallest price that must be refused. The empty entry
// costs an affordable 100, so its refusal can come from the missing template alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(RefusalCase{"too_little_cash", 501, true, HireResult::NoCash, ""},
                      RefusalCase{"an_empty_entry_is_not_charged", 100, false, HireResult::NoTemplate,
                                  "Please Assign Mercenary Prefab"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PartyTest, AFourthHireDropsTheOldestAndShiftsTheOthersDown) {
    auto& hero = Hero();
    eng::GameObject* a = HireOne(hero);
    eng::GameObject* b = HireOne(hero);
    eng::GameObject* c = HireOne(hero);
    eng::GameObject* d = HireOne(hero);
    // Three hires fill the slots with a, b and c. The fourth pushes a out, moves b and c down one
    // slot and puts d last. No frame has run since, so a can still be asked whether it is being
    // destroyed.
    const auto& slots = Roster(hero).currentPartner;
    EXPECT_EQ(slots[0].get(), b);
    EXPECT_EQ(slots[1].get(), c);
    EXPECT_EQ(slots[2].get(), d);
    EXPECT_TRUE(a->destroying());
    EXPECT_TRUE(world().log.Contains("Full"));
}

struct SortCase {
    const char* name;
    std::array<int, 3> before, after;  // member numbers, 0 for an empty slot
};
class SortTest : public PartyTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortTest, SortMovesMembersDownKeepingTheirOrder) {
    auto& hero = Hero();
    auto& roster = hero.AddComponent<SpawnPartnerC>();
    // Index 0 holds null, so the numbers in a case work directly as indexes, with 0 giving an
    // empty slot.
    eng::GameObject* members[4] = {nullptr, &Companion({}, "", "A"), &Companion({}, "", "B"), &Companion({}, "", "C")};
    for (size_t i = 0; i < 3; ++i) roster.currentPartner[i] = members[GetParam().before[i]];
    roster.Sort();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(roster.currentPartner[i].get(), members[GetParam().after[i]]) << i;
}

// In gap_between, 1 stays in slot 0 and 2 moves from slot 2 to slot 1, leaving the last slot
// empty. In one_last the member has to cross two gaps, so a sort that moved members by one slot
// would fail.
INSTANTIATE_TEST_SUITE_P(Cases, SortTest,
                         ::testing::Values(SortCase{"gap_first", {0, 1, 2}, {1, 2, 0}},
                                           SortCase{"gap_between", {1, 0, 2}, {1, 2, 0}},
                                           SortCase{"one_last", {0, 0, 3}, {3, 0, 0}},
                                           SortCase{"full", {1, 2, 3}, {1, 2, 3}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PartyTest, AHeroWithAStartingCompanionHasItBehindOnTheFirstFrame) {
    // No hire is made here: the component brings the companion itself. A spawnId of 1 picks the
    // second prefab, and the first is null so that a wrong index would spawn nothing.
    auto& hero = test::SpawnCharacter(
        world(), {.name = "Hero",
                  .tag = "Player",
                  .at = {3, 0, 3},
                  .components = R"({"type": "SpawnPartnerC", "fields": {
                      "mercenariesPrefab": [null, "template:test/Merc"], "spawnId": 1}})"});
    Frames(1);
    eng::GameObject* first = Roster(hero).currentPartner[0].get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Merc(Clone)");
    const Vec3 p = first->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    // The hero stands at z 3 with no rotation given, so the companion at z 0 is 3 units behind it.
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_EQ(Brain(*first).master.get(), &hero);
}

TEST_F(PartyTest, AMemberKilledInBattleLeavesItsSlotForTheNext) {
    auto& hero = Hero();
    HireOne(hero);
    eng::GameObject* b = HireOne(hero);
    world().Destroy(*b);
    // The frame lets the destruction finish, which empties slot 1. The next hire must take that
    // slot, and the missing "Full" line shows that nobody was pushed out.
    Frames(1);
    eng::GameObject* c = HireOne(hero);
    EXPECT_EQ(Roster(hero).currentPartner[1].get(), c);
    EXPECT_FALSE(world().log.Contains("Full"));
}

TEST_F(PartyTest, ArrivingMembersStandAroundTheHeroTheFirstOnItsSpot) {
    auto& hero = Hero();
    eng::GameObject* a = HireOne(hero);
    eng::GameObject* b = HireOne(hero);
    eng::GameObject* c = HireOne(hero);
    hero.transform().SetPosition({30, 2, -12});
    // Positions are read straight after the message with no frame between, so what is checked is
    // the placement itself and not any walking afterwards. The height is the hero's 2 plus the
    // usual 0.2.
    hero.SendMessage("MoveToMaster");
    const Vec3 first = a->transform().position();
    EXPECT_FLOAT_EQ(first.x, 30);
    EXPECT_FLOAT_EQ(first.z, -12);
    EXPECT_NEAR(first.y, 2.2f, 1e-4f);
    for (eng::GameObject* m : {b, c}) {
        const Vec3 d = m->transform().position() - Vec3(30, 2.2f, -12);
        EXPECT_LE(std::abs(d.x), 1.5f);
        EXPECT_LE(std::abs(d.z), 1.5f);
        EXPECT_NEAR(d.y, 0, 1e-4f);
    }
}

TEST_F(PartyTest, AFallenHerosMembersJoinTheNextHeroUpToThree) {
    auto& fallen = Hero();
    eng::GameObject* members[3] = {HireOne(fallen), HireOne(fallen), HireOne(fallen)};
    auto& stray = Companion({2, 0, 0}, "", "Stray");  // follows the hero, not in its roster
    Frames(1);
    // The stray gets its master by hand and never enters the roster. It competes for a place with
    // the next hero, where the three members already fill the slots.
    Brain(stray).master = &fallen;
    Status(fallen).health = 1;
    // The damage of 100 is far above the 1 health left, so the hero dies in battle. That differs
    // from being destroyed alive, which ends the members as well.
    Status(fallen).OnDamage(100, 0);
    Frames(2);
    for (eng::GameObject* m : members) ASSERT_FALSE(m->destroying()) << "a fall ends no member";
    auto& next = Hero({5, 0, 5});
    Frames(2);
    // The members must keep their slot order under the new hero, and each one's master must change
    // too. A roster updated alone would leave them following the fallen hero.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Roster(next).currentPartner[i].get(), members[i]);
        EXPECT_EQ(Brain(*members[i]).master.get(), &next);
    }
    EXPECT_EQ(Count("Stray"), 0) << "no room for a fourth";
}

// The counterpart of the fall above: this hero is destroyed with its health intact, so its members
// go with it and do not wait for a next hero.
TEST_F(PartyTest, AHeroRemovedAliveTakesItsMembersAlong) {
    auto& hero = Hero();
    HireOne(hero);
    HireOne(hero);
    world().Destroy(hero);
    Frames(1);
    EXPECT_EQ(Count("Merc(Clone)"), 0);
}

// ---- the windows ----

constexpr const char* kTentEntries = R"([{"className": "Kaoru", "mercenaryPrefab": "template:test/Merc",
    "level": 3, "atk": 13, "hp": 320, "price": 200}, {"className": "Rose", "mercenaryPrefab": "template:test/Merc",
    "price": 600}, {"className": "Hidden", "mercenaryPrefab": "template:test/Merc", "price": 1}])";

// The third entry has a template and costs 1, so its missing button comes from its place in the
// list and not from its price. Hiring Kaoru takes 200 from 500, and her 320 hit points show that
// the window applies the entry's statistics.
TEST_F(PartyTest, TheTentOpensWithEHiresByItsButtonsAndCloses) {
    auto& hero = Hero();
    Window("HireMercenaryC", kTentEntries);
    Frames(2);
    PressKey("e");
    Frames(1);
    EXPECT_NE(drawn().Find(eng::DrawKind::Label, "$ 500"), nullptr);
    EXPECT_EQ(drawn().FindButton("Hidden : LV 1\n Pay :1"), nullptr) << "entry 2 is not offered";
    Click(drawn().FindButton("Kaoru : LV 3\n Pay :200"));
    Frames(1);
    EXPECT_EQ(Cash(hero), 300);
    ASSERT_NE(hero.GetComponent<SpawnPartnerC>(), nullptr);
    eng::GameObject* kaoru = Roster(hero).currentPartner[0].get();
    ASSERT_NE(kaoru, nullptr);
    EXPECT_EQ(Status(*kaoru).maxHealth, 320);
    EXPECT_FALSE(world().Find("Spot")->GetComponent<game::HireMercenaryC>()->begin);
}

// A refusal swaps the window for a panel: noCash turns on and begin turns off. Clicking the
// panel's button clears noCash, and E must then open the window again for a hire the hero can pay.
TEST_F(PartyTest, TooLittleCashShowsTheRefusalAndTheWindowStaysUsable) {
    auto& hero = Hero();
    auto& spot = Window("HireMercenaryC", kTentEntries);
    auto& tent = *spot.GetComponent<game::HireMercenaryC>();
    Frames(2);
    PressKey("e");
    Frames(1);
    Click(drawn().FindButton("Rose : LV 1\n Pay :600"));
    Frames(1);
    EXPECT_TRUE(tent.noCash);
    EXPECT_FALSE(tent.begin);
    EXPECT_EQ(Cash(hero), 500);
    Click(drawn().FindButton("You haven't befriend!"));
    Frames(1);
    EXPECT_FALSE(tent.noCash);
    PressKey("e");
    Frames(1);
    Click(drawn().FindButton("Kaoru : LV 3\n Pay :200"));
    EXPECT_EQ(Cash(hero), 300);
}

constexpr const char* kPartyEntries = R"([{"className": "Kaoru", "mercenaryPrefab": "template:test/Merc"},
    {"className": "Elise", "mercenaryPrefab": "template:test/Merc"}, {"className": "Rose"}, {}, {},
    {"className": "Ken", "mercenaryPrefab": "template:test/Merc", "price": 0},
    {"className": "Stella", "mercenaryPrefab": "template:test/Merc", "price": 0},
    {"className": "Cassie", "mercenaryPrefab": "template:test/Merc", "price": 900}])";

// One press of a party button. The counter under key starts at before and must read after once the
// click is done, and joins says whether a member appears.
struct GateCase {
    const char* name;
    const char* caption;
    const char* key;
    int before;
    bool joins;
    int after;
};
class GateTest : public PartyTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, APartyButtonReadsItsFriendshipKey) {
    const GateCase& g = GetParam();
    auto& prefs = world().Get<eng::PrefStore>();
    prefs.SetInt(g.key, g.before);
    auto& hero = Hero({}, 0);
    // The unnamed entries in the list hold places 3 and 4, so that Ken, Stella and Cassie sit at
    // 5, 6 and 7.
    auto& spot = Window("Party", kPartyEntries);
    Frames(2);
    spot.SendMessage("Partymember");
    Frames(1);
    Click(drawn().FindButton(g.caption));
    Frames(1);
    EXPECT_EQ(Count("Merc(Clone)"), g.joins ? 1 : 0);
    EXPECT_EQ(prefs.GetInt(g.key), g.after);
    EXPECT_EQ(spot.GetComponent<game::Party>() == nullptr, g.joins) << "a recruitment removes the spot";
    if (!g.joins) {
        EXPECT_TRUE(spot.GetComponent<game::Party>()->noCash) << "the refusal panel";
    }
    // An entry without a price costs 500, while Ken's costs 0. The key is wrapped in a string so
    // that its text is compared and not its address.
    EXPECT_EQ(Cash(hero), g.joins ? 500 - (g.key == std::string("Kenlove") ? 0 : 500) : 500);
}

// The befriended case pays 500 out of exactly 500, so a price equal to the purse is accepted and
// leaves 0. Cassie passes the gate but costs 900, and her counter must stay at 1 because nobody
// joined.
INSTANTIATE_TEST_SUITE_P(
    Cases, GateTest,
    ::testing::Values(GateCase{"unbefriended", "Kaoru : LV 1\n Pay :500", "Kaorulove", 0, false, 0},
                      GateCase{"befriended", "Kaoru : LV 1\n Pay :500", "Kaorulove", 1, true, 2},
                      GateCase{"second_button", "Elise : LV 1\n Pay :500", "Eliselove", 3, true, 4},
                      GateCase{"the_brother_keeps_his_key", "Ken : LV 1\n Pay :0", "Kenlove", 1, true, 1},
                      GateCase{"befriended_but_too_dear", "Cassie : LV 1\n Pay :900", "Cassielove", 1, false, 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PartyTest, APartyOpenedByAMessageFindsTheHeroItNeverSaw) {
    world().Get<eng::PrefStore>().SetInt("Kaorulove", 1);
    // At 40 units from a sphere of radius 3 the trigger never reports this hero, so the
    // recruitment succeeds only if the window looks the hero up by itself.
    Hero({40, 0, 0});  // far outside the spot's volume
    auto& spot = Window("Party", kPartyEntries);
    Frames(2);
    spot.SendMessage("Partymember");
    Frames(1);
    Click(drawn().FindButton("Kaoru : LV 1\n Pay :500"));
    EXPECT_EQ(Count("Merc(Clone)"), 1);
}

TEST_F(PartyTest, ThePartyShowsTheBrotherOrTheSisterByTheHero) {
    // No counter is set, so the sibling's button is drawn whatever the friendship. Hero and spot
    // are both destroyed after each round, or the first round's window could answer for the
    // second.
    for (int id : {0, 1}) {
        auto& hero = Hero({}, id);
        auto& spot = Window("Party", kPartyEntries);
        Frames(2);
        spot.SendMessage("Partymember");
        Frames(1);
        EXPECT_EQ(drawn().FindButton("Ken : LV 1\n Pay :0") != nullptr, id == 0);
        EXPECT_EQ(drawn().FindButton("Stella : LV 1\n Pay :0") != nullptr, id == 1);
        world().Destroy(hero);
        world().Destroy(spot);
        Frames(1);
    }
}

TEST_F(PartyTest, StartAfterTalkOpensOnceWhenTheSiblingTalkFinishes) {
    Hero();
    auto& spot = Spawn(R"({"name": "Spot", "components": [
        {"type": "SphereCollider", "fields": {"radius": 3, "isTrigger": true}},
        {"type": "DialogueC"}, {"type": "HireMercenaryC", "fields": {"startAfterTalk": true}}]})");
    auto& tent = *spot.GetComponent<game::HireMercenaryC>();
    auto& talk = *spot.GetComponent<game::Dialogue>();
    Frames(2);
    PressKey("e");
    EXPECT_FALSE(tent.begin) << "the key opens only windows without a talk";
    // The flag is set by hand in place of a played talk. Opening the window must clear it, because
    // a flag left on would open the window again right after CloseWindow.
    talk.talkFinish = true;
    Frames(1);
    EXPECT_TRUE(tent.begin);
    EXPECT_FALSE(talk.talkFinish);
    tent.CloseWindow();
    Frames(1);
    EXPECT_FALSE(tent.begin) << "one finished talk opens the window once";
}

}  // namespace
