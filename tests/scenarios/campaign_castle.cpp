// The campaign's last chapter, played through keys and clicks only: from the city to
// Rose's garden and back; the mall (a gacha draw, the café's dating window, a paid
// date); the herald's cut-scene into the castle; the gatehouse (a chest, the captives,
// the sentries' quest); the halls of arrows, embers, poison, turrets and casters; the
// Warden fought with the party; back out through the castle's gate to the classroom,
// where the last quest handed in starts the ending, which returns to the title.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/prefs.h"
#include "game/companions/ai_friend.h"
#include "game/companions/dating.h"
#include "game/companions/spawn_partner.h"
#include "game/core/interaction.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "game/enemies/monster_skill.h"
#include "game/flow/teleporter.h"
#include "game/items/gacha.h"
#include "game/items/inventory.h"
#include "game/items/treasure.h"
#include "game/quests/quest_progressive_npc.h"
#include "game/quests/quest_stat.h"
#include "tests/scenarios/campaign_chapters.h"
#include "tests/support/fixture.h"

namespace campaign {
namespace {

using eng::Vec3;

constexpr int kCaptives = 16, kSentries = 18, kWarden = 21;

bool Failed() { return ::testing::Test::HasFatalFailure(); }
// Where the scene object `name` stands; the test fails (and the hero's place stands in) without it.
Vec3 At(eng::World& world, std::string_view name) {
    if (eng::GameObject* o = Named(world, name)) return o->transform().position();
    ADD_FAILURE() << "no " << name;
    eng::GameObject* hero = game::FindHero(world);
    return hero ? hero->transform().position() : Vec3(0);
}

// The party's members, slot order.
std::vector<eng::GameObject*> Party(Player& p) {
    std::vector<eng::GameObject*> members;
    if (auto* roster = p.hero()->GetComponent<game::SpawnPartnerC>())
        for (const auto& m : roster->currentPartner)
            if (m) members.push_back(m.get());
    return members;
}

// The teleporter of this scene that leads to `scene`, as its sign shows it.
eng::GameObject* GateTo(eng::World& world, std::string_view scene) {
    for (auto* t : world.FindObjectsOfType<game::Teleporter>())
        if (t->teleportToMap == scene) return &t->gameObject();
    return nullptr;
}
bool TakeGateTo(Player& p, std::string_view scene) {
    eng::GameObject* gate = GateTo(p.world(), scene);
    if (!gate || !p.WalkOut(gate->transform().position(), 40)) return false;
    p.Wait(10);
    return p.world().activeScene() == scene;
}

// Walks through the gate to `scene` and arrives at `spawn` there.
void Travel(Player& p, std::string_view scene, std::string_view spawn) {
    ASSERT_TRUE(TakeGateTo(p, scene)) << "a gate to " << scene;
    EXPECT_LT(glm::distance(p.hero()->transform().position(), At(p.world(), spawn)), 2.5f) << "at " << spawn;
}

// A drawn control whose caption begins with `start`.
const eng::DrawRecord* DrawnStarting(Player& p, std::string_view start) {
    for (const eng::DrawRecord* r : p.world().Get<eng::Interface>().drawList().records())
        if (r->caption.starts_with(start)) return r;
    return nullptr;
}

// A running cut-scene waits for the player on a page.
bool PageShown(eng::World& world) {
    for (auto* a : world.FindObjectsOfType<game::EventActivator>()) {
        const game::EventSetting* step = a->underWay() ? a->Step(a->runEvent) : nullptr;
        if (step && step->waiting() == game::StepWait::Player) return true;
    }
    return false;
}
// Plays on through a cut-scene, E on each page it shows (once to finish the typing,
// once to go on), until `scene` is loaded; the number of pages read, -1 if it never was.
int SitThrough(Player& p, std::string_view scene, float seconds) {
    int pages = 0;
    for (int f = 0; f < int(seconds * 60) && p.world().activeScene() != scene; ++f) {
        if (!PageShown(p.world())) {
            p.Wait(1);
            continue;
        }
        p.Press("e", 2);
        p.Press("e", 2);
        ++pages;
    }
    p.Wait(5);
    return p.world().activeScene() == scene ? pages : -1;
}

// Walks to `goal`, then fights whatever stands within `radius` there.
bool Cross(Player& p, Vec3 goal, float radius = 7) {
    return p.WalkTo(goal, 1.0f, 60 * 30) && p.FightAround(radius, 90);
}

// Rose's garden, through the city's garden gate: her talk befriends her; back by the
// garden's gate.
void VisitRose(Player& p) {
    Travel(p, "Rose", "FromCity");
    if (Failed()) return;
    auto& prefs = p.world().Get<eng::PrefStore>();
    const int love = prefs.GetInt("LoveRose");
    ASSERT_TRUE(p.Talk("Rose"));
    p.Wait(5);
    EXPECT_EQ(prefs.GetInt("LoveRose"), std::max(love, 1)) << "friends";
    Travel(p, "City", "FromRose");
}

// The mall, through the city's arch: a draw from the gacha with its advert card watched
// to the end, the café host's talk that opens the dating window, a paid date with a
// friend who follows to the date table, and back to the city.
void VisitMall(Player& p) {
    Travel(p, "Mall", "FromCity");
    if (Failed()) return;
    eng::World& world = p.world();
    auto& bag = p.bag();
    auto& ads = world.Get<eng::AdvertService>();
    ASSERT_TRUE(p.WalkTo({0, 0, 11.0f}, 0.5f)) << "onto the gacha's stage";
    EXPECT_EQ(game::PromptOf(*p.hero())->prompt(), "[E] Draw from the gacha");
    const int cash = bag.cash;
    const std::vector<int> pieces = bag.equipment;
    p.Press("e", 0);
    ASSERT_TRUE(ads.showing());
    ASSERT_TRUE(p.Until([&] { return !ads.showing(); }, ads.rewardedSeconds + 1));
    EXPECT_TRUE(bag.cash > cash || bag.equipment != pieces) << "the prize went into the purse or the bag";
    EXPECT_NE(Named(world, "Gacha Machine")->GetComponent<game::Gacha>()->shownText().find("You won"),
              std::string::npos);

    // The café's host opens the window listing the friends the hero can date.
    auto& spot = *Named(world, "Cafe Counter")->GetComponent<game::Dating>();
    ASSERT_TRUE(p.Talk("Cafe Counter", [&spot] { return spot.begin; }, 2.2f));
    const eng::DrawRecord* entry = DrawnStarting(p, "Rose : LV");
    if (!entry) entry = DrawnStarting(p, "Erica : LV");
    ASSERT_NE(entry, nullptr) << "a friend is offered";
    const std::string date = entry->caption.substr(0, entry->caption.find(' '));
    const int fee = std::stoi(entry->caption.substr(entry->caption.find("Pay :") + 5));
    auto& prefs = world.Get<eng::PrefStore>();
    const int love = prefs.GetInt("Love" + date), before = bag.cash;
    const size_t party = Party(p).size();
    ASSERT_GE(before, fee) << "the hero can pay for the date";
    ASSERT_TRUE(p.Click(entry));
    p.Wait(2);
    EXPECT_EQ(bag.cash, before - fee);
    EXPECT_EQ(prefs.GetInt("Love" + date), love + 1);
    EXPECT_EQ(Party(p).size(), std::min(party + 1, game::SpawnPartnerC::kSlots)) << date << " joins the party";
    EXPECT_EQ(Named(world, "Cafe Counter")->GetComponent<game::Dating>(), nullptr) << "one date per visit";

    // The date follows to the table, where the date's talk opens.
    auto& talk = *Named(world, "Date Table")->GetComponent<game::DialogueDating>();
    ASSERT_TRUE(p.WalkTo(At(world, "Date Table"), 1.6f));
    ASSERT_TRUE(p.Until([&talk] { return talk.enter; }, 3)) << date << " came along";
    ASSERT_TRUE(p.Click("talk", true));
    ASSERT_TRUE(p.Talk("Date Table", [&talk] { return talk.talkFinish; }));
    EXPECT_TRUE(Named(world, "Shared Dessert")->activeInHierarchy());
    Travel(p, "City", "FromMall");
}

// The herald at his banner: his cut-scene gives the quest against the Warden and ends in
// the castle.
void CallTheHerald(Player& p) {
    ASSERT_TRUE(p.WalkTo(At(p.world(), "Herald Listen Spot") + Vec3(0.3f, 0, 0.3f), 0.5f));
    EXPECT_EQ(game::PromptOf(*p.hero())->prompt(), "[E] Call the herald");
    p.Press("e", 1);
    EXPECT_GE(SitThrough(p, "Castle", 90), 4) << "the herald's talk was read";
    EXPECT_TRUE(p.quests().CheckQuestSlot(kWarden)) << "the herald's writ against the Warden";
}

// The gatehouse: the chest, Brenna's captives freed and handed in, Hale's quest taken.
void Gatehouse(Player& p) {
    eng::World& world = p.world();
    auto& log = p.quests();
    auto& bag = p.bag();
    auto& chest = *Named(world, "Gate Chest")->GetComponent<game::Treasure>();
    const int cash = bag.cash;
    ASSERT_TRUE(p.WalkTo(At(world, "Gate Chest"), 1.3f));
    ASSERT_TRUE(p.Until(
        [&] {
            p.Press("e");
            return chest.talkFinish;
        },
        2));
    if (Named(world, "Gate Chest Coins")) {
        ASSERT_TRUE(p.WalkTo(At(world, "Gate Chest Coins"), 0.5f));
    }
    EXPECT_GT(bag.cash, cash) << "the chest's coins";

    ASSERT_TRUE(p.Talk("Brenna", [&log] { return log.CheckQuestSlot(kCaptives); }, 1.9f));
    for (const char* name : {"Captive 1", "Captive 2", "Captive 3"}) {
        eng::Ref<eng::GameObject> captive = Named(world, name);
        ASSERT_TRUE(captive) << name;
        ASSERT_TRUE(p.WalkTo(captive->transform().position(), 1.0f)) << name;
        EXPECT_TRUE(p.Until(
            [&] {
                if (captive) p.Press("e", 30);
                return !captive;
            },
            6))
            << name << " is freed and goes home";
    }
    EXPECT_EQ(log.CheckQuestProgress(kCaptives), 3);
    ASSERT_TRUE(p.Talk("Brenna", [&log] { return !log.CheckQuestSlot(kCaptives); }, 1.9f));
    ASSERT_TRUE(p.Talk("Hale", [&log] { return log.CheckQuestSlot(kSentries); }, 1.9f));
}

// A sentry's word for Hale's quest: E at the sentry, and the game goes on.
void HearSentry(Player& p, const char* name) {
    auto& log = p.quests();
    auto& sentry = *Named(p.world(), name)->GetComponent<game::QuestProgressiveNPCC>();
    const int progress = log.CheckQuestProgress(kSentries);
    ASSERT_TRUE(p.WalkTo(At(p.world(), name), 1.9f)) << name;
    EXPECT_EQ(game::PromptOf(*p.hero())->prompt(), std::string("[E] Talk to ") + name);
    ASSERT_TRUE(p.Until(
        [&] {
            const bool heard = log.CheckQuestProgress(kSentries) > progress && !sentry.showGui;
            if (!heard) p.Press("e");
            return heard;
        },
        3))
        << name;
    EXPECT_EQ(p.world().time.timeScale, 1) << "no other talk opened beside " << name << "'s";
}

// The casters: the pyromancers of the fire hall and the venom slimes of the cistern
// (the monsters with skills, but for the Warden).
std::vector<eng::Ref<eng::GameObject>> Casters(eng::World& world) {
    std::vector<eng::Ref<eng::GameObject>> casters;
    for (eng::GameObject* m : world.FindGameObjectsWithTag("Enemy"))
        if (m->GetComponent<game::MonsterSkillC>() && m->name != "Warden" && Player::Alive(m)) casters.emplace_back(m);
    return casters;
}

// The halls to the throne, the sentries on the way, then the Warden with the party. A
// hall crossed, the player goes after the casters still standing behind it.
void CrossTheCastle(Player& p) {
    eng::World& world = p.world();
    const auto casters = Casters(world);
    ASSERT_EQ(casters.size(), 5u);
    const auto clearBehind = [&](float z) {
        for (const auto& caster : casters)
            if (Player::Alive(caster.get()) && caster->transform().position().z < z) p.Fight(*caster, 60);
    };
    HearSentry(p, "Ilsa");
    ASSERT_TRUE(p.WalkTo({0, 0, 22}, 1.0f));
    EXPECT_TRUE(p.Until([&] { return Named(world, "Arrow(Clone)"); }, 3)) << "the corridor's slits shoot";
    ASSERT_TRUE(Cross(p, {0, 0, 33}));
    HearSentry(p, "Corin");
    for (float z : {36.0f, 46.0f, 57.0f}) ASSERT_TRUE(Cross(p, {0, 0, z})) << "the fire hall, " << z;
    clearBehind(58);
    ASSERT_TRUE(Cross(p, {0, 0, 60}));
    ASSERT_TRUE(p.WalkTo({0, 0, 70}, 1.0f));
    EXPECT_TRUE(p.Until([&] { return Named(world, "TurretBolt(Clone)"); }, 3)) << "the cistern's turrets shoot";
    for (float z : {70.0f, 81.0f}) ASSERT_TRUE(Cross(p, {0, 0, z})) << "the cistern, " << z;
    clearBehind(82);
    ASSERT_TRUE(Cross(p, {0, 0, 85}));
    for (const auto& caster : casters) EXPECT_FALSE(Player::Alive(caster.get())) << "each caster on the way fell";
    EXPECT_EQ(p.quests().CheckQuestProgress(kSentries), 2);

    eng::Ref<eng::GameObject> warden = Named(world, "Warden");
    ASSERT_TRUE(warden);
    ASSERT_FALSE(Party(p).empty()) << "the party came along";
    bool partyFought = false;
    for (int round = 0; round < 60 && Player::Alive(warden.get()); ++round) {
        p.Fight(*warden, 2);
        ASSERT_TRUE(Player::Alive(p.hero())) << "the hero fell to the Warden";
        for (eng::GameObject* m : Party(p))
            if (auto* brain = m->GetComponent<game::AIfriendC>())
                partyFought = partyFought || brain->followTarget.get() == warden.get();
    }
    EXPECT_FALSE(Player::Alive(warden.get())) << "the Warden is down";
    EXPECT_TRUE(partyFought) << "the party fought the Warden";
    if (p.quests().CheckQuestSlot(kWarden)) {
        EXPECT_EQ(p.quests().CheckQuestProgress(kWarden), 1) << "the herald's quest is done";
    }
}

// Back to the gatehouse: Hale hears the news; out through the castle's gate.
void LeaveTheCastle(Player& p) {
    auto& log = p.quests();
    for (float z : {81.0f, 60.0f, 57.0f, 36.0f, 33.0f, 13.0f}) ASSERT_TRUE(p.WalkTo({0, 0, z}, 1.0f)) << z;
    ASSERT_TRUE(p.Talk("Hale", [&log] { return !log.CheckQuestSlot(kSentries); }, 1.9f));
    EXPECT_GE(game::QuestStatC::questProgress[kSentries], 12) << "cleared";
    Travel(p, "City", "FromCastle");
}

// The classroom: the last quest handed in to Nadia starts the ending, which saves the
// slot as finished and ends on the title.
void TheEnding(Player& p) {
    eng::World& world = p.world();
    ASSERT_TRUE(TakeGateTo(p, "Classroom"));
    auto& log = p.quests();
    // One talk a quest: an errand of hers not yet handed in (the letter) comes first.
    for (int talk = 0; talk < 3 && log.CheckQuestSlot(kWarden); ++talk)
        ASSERT_TRUE(p.Talk("Nadia", [&log] { return !log.CheckQuestSlot(kWarden); }, 1.9f));
    EXPECT_GE(game::QuestStatC::questProgress[kWarden], 10) << "handed in";
    ASSERT_TRUE(Named(world, "The Ending")->activeSelf()) << "the hand-in starts the ending";
    EXPECT_GE(SitThrough(p, "Title", 180), 3) << "the closing talk was read";
    ASSERT_EQ(world.activeScene(), "Title");
    EXPECT_EQ(world.FindWithTag("Player"), nullptr) << "the hero stays behind";
    const auto& prefs = world.Get<eng::PrefStore>();
    EXPECT_EQ(prefs.GetInt("Campaign.Ended" + std::to_string(prefs.GetInt("SaveSlot"))), 1)
        << "the slot remembers the ending";
}

}  // namespace

void PlayCastleAndEnding(Player& p) {
    ASSERT_EQ(p.world().activeScene(), "City");
    for (auto part : {VisitRose, VisitMall, CallTheHerald, Gatehouse, CrossTheCastle, LeaveTheCastle, TheEnding}) {
        part(p);
        if (Failed()) return;
    }
}

TEST(CampaignCastle, FromTheCityThroughTheCastleToTheEndingByInputOnly) {
    auto owned = test::MakeWorld(27);
    eng::World& world = *owned;
    Player p(world);
    // The hero as the base camp leaves it, made here for this chapter alone (the chained
    // campaign brings the real one): a companion hired at the camp's tent through its
    // window, and the experience of the camp's fights given directly.
    ASSERT_TRUE(world.LoadScene("BaseCamp"));
    p.Wait(30);
    ASSERT_TRUE(p.WalkTo(At(world, "Mercenary Post"), 1.5f));
    p.Press("e", 2);
    ASSERT_TRUE(p.Click("Kaoru : LV 3\n Pay :200"));
    p.Wait(2);
    ASSERT_EQ(Party(p).size(), 1u);
    p.status().gainEXP(900);
    // Nadia's errands as the earlier chapters leave them, set here: the cupboard handed
    // in, the letter read by Vale and not yet reported back to her.
    auto& log = p.quests();
    log.AddQuest(19);
    game::QuestStatC::questProgress[19] = 100;
    log.Clear(19);
    log.AddQuest(20);
    log.Progress(20);
    ASSERT_TRUE(world.LoadScene("City"));
    p.Wait(10);
    const auto wall = std::chrono::steady_clock::now();
    const float start = world.time.time;
    const int frame = world.time.frameCount;
    PlayCastleAndEnding(p);
    EXPECT_TRUE(p.NoWarnings());
    std::printf("[ campaign ] castle chapter: %.1f s of game time, %d frames, %.2f s of wall time\n",
                double(world.time.time - start), world.time.frameCount - frame,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
}

}  // namespace campaign
