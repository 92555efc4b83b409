// The base camp chapter of the campaign, played through keys and clicks only: the check
// point, Nadia's letter to Vale (when the hero carries it), Vale's chain of kill quests
// (the slimes, an ogre, the shades, the arena's champion), Hugo's errands to Bram and
// Nell, a fall to the monsters and a retry from the check point, the status and skill
// windows, a potion, a save through the pause menu and a load from the title, the
// strider, a swim in the mere, the paddle boat, hired companions who fight beside the
// hero, and the road back to the city with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/companions/ai_friend.h"
#include "game/companions/spawn_partner.h"
#include "game/control/underwater.h"
#include "game/core/global_condition.h"
#include "game/events/dialogue.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "game/items/inventory.h"
#include "game/items/skill_window.h"
#include "game/quests/quest_stat.h"
#include "game/vehicles/mount_controller.h"
#include "game/world/interface_set.h"
#include "tests/scenarios/basecamp_player.h"
#include "tests/scenarios/campaign_chapters.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

constexpr int kSlimeCull = 1, kBruteForce = 2, kShadesAtDusk = 3, kArenaChampion = 9;
constexpr int kWordToTheSmith = 6, kLostScout = 7, kLetter = 20;
constexpr int kSlime = 0, kOgre = 1, kShade = 2;  // CampPlayer's kinds
// What the camp's monster kinds leave when they fall.
constexpr const char* kCorpses[] = {"YoungSlimeCorpse", "SlimeCorpse", "OgreCorpse", "ShadeCorpse"};
constexpr int kFireballSlot = 0;                  // the skill tree's first slot: Fireball, one point
constexpr int kFireball = 1;                      // skill number
constexpr int kPotions[] = {1, 2, 3};             // item numbers: red and blue potions, elixir

// Objects whose name starts with `name` that exist now.
int CountNamed(eng::World& world, std::string_view name) {
    int n = 0;
    for (eng::GameObject* o : world.objects()) n += o->name.starts_with(name) && !o->destroying();
    return n;
}

float Flat(Vec3 d) {
    d.y = 0;
    return glm::length(d);
}

// The live monster (named `name`, when given) nearest to `at`, or null.
eng::GameObject* Nearest(eng::World& world, Vec3 at, std::string_view name = {}) {
    eng::GameObject* best = nullptr;
    float bestDistance = 1e9f;
    for (eng::GameObject* m : world.FindGameObjectsWithTag("Enemy"))
        if (const float d = glm::length(m->transform().position() - at);
            campaign::Player::Alive(m) && (name.empty() || m->name == name) && d < bestDistance)
            best = m, bestDistance = d;
    return best;
}


// After a fall: the game-over screen's "Retry" (past its advert). False when no hero
// comes back.
bool Rise(campaign::Player& p) {
    if (p.hero()) return true;
    p.Until([&] { return p.world().Get<eng::AdvertService>().showing() || p.Drawn("Retry", true); }, 8);
    p.CloseAdvert();
    if (!p.Click("Retry", true)) return false;
    p.Wait(2);
    return p.hero() != nullptr;
}

// Walks to within `radius` of `goal` along the navigation path, getting back up after
// a fall; stuck, it cuts down a monster at hand or steps aside (a companion in a gap).
bool Travel(campaign::Player& p, Vec3 goal, float radius, float seconds = 60) {
    for (float spent = 0; spent < seconds; spent += 5) {
        if (!Rise(p)) return false;
        const Vec3 from = p.at();
        if (p.WalkTo(goal, radius, 5 * 60)) return true;
        if (!p.hero() || Flat(p.at() - from) > 1) continue;
        if (eng::GameObject* m = Nearest(p.world(), p.at()); m && Flat(m->transform().position() - p.at()) < 2.5f) {
            p.Fight(*m, 10);
        } else {
            const Vec3 d = glm::normalize(Vec3(goal.x - from.x, 0, goal.z - from.z));
            p.WalkTo(from + 2.0f * Vec3(d.z, 0, -d.x), 0.5f, 60);
        }
    }
    return false;
}

// Talks to `name` (a talk at a time: a hand-in, then the next offer) until `done`;
// the way there is the traveller's.
template <class F>
bool TalkUntil(campaign::Player& p, std::string_view name, F done) {
    auto standingDone = [&] { return p.hero() && done(); };  // a fallen hero reads nothing
    for (int talk = 0; talk < 6 && !standingDone(); ++talk)
        if (!Travel(p, scenario::PositionOf(p.world(), name), 1.6f) || !p.Talk(name, standingDone)) p.Wait(30);
    return standingDone();
}

// Clicks a shown widget of the hero's interface set ("Skills/Frame/Slot0"); false while
// it is hidden.
bool ClickWidget(campaign::Player& p, std::string_view path) {
    const auto* set = p.hero()->GetComponent<game::UiMasterC>();
    if (!set || !set->ev || !p.ClickWidget(*set->ev, path)) return false;
    p.Wait(1);
    return true;
}

// Fights with `fighter` until `done` (true) or `seconds` of game time pass (false),
// retrying after a fall; `each` looks at the world after every frame.
template <class F, class E>
bool FightUntil(campaign::Player& p, scenario::CampPlayer& fighter, F done, float seconds, E each) {
    eng::World& world = p.world();
    const float end = world.time.time + seconds;
    while (Rise(p) && !done() && world.time.time < end) {
        fighter.Step();
        each();
    }
    fighter.Rest(20);
    return Rise(p) && done();
}

// Members in the hero's party.
int PartySize(campaign::Player& p) {
    const auto* roster = p.hero() ? p.hero()->GetComponent<game::SpawnPartnerC>() : nullptr;
    return roster ? int(std::count_if(roster->currentPartner.begin(), roster->currentPartner.end(),
                                      [](const eng::Ref<eng::GameObject>& m) { return bool(m); }))
                  : 0;
}

// The price on a hiring button's caption ("Rose : LV 3\n Pay :180"), -1 when it shows none.
int PriceOf(const std::string& caption) {
    const size_t at = caption.find("Pay :");
    return at == std::string::npos ? -1 : std::atoi(caption.c_str() + at + 5);
}

// At the mercenary tent ("E"), hires up to `count` different companions the purse
// allows, in the order shown; what they cost.
int Hire(campaign::Player& p, int count) {
    if (!Travel(p, scenario::PositionOf(p.world(), "Mercenary Post"), 1.5f)) return 0;
    p.Press("e");
    std::vector<std::string> hired;
    const int cash = p.bag().cash;
    for (int k = 0; k < count; ++k)
        for (const eng::DrawRecord* r : p.world().Get<eng::Interface>().drawList().records())
            if (r->kind == eng::DrawKind::Label && PriceOf(r->caption) >= 0 && PriceOf(r->caption) <= p.bag().cash &&
                std::find(hired.begin(), hired.end(), r->caption) == hired.end()) {
                hired.push_back(r->caption);
                p.Click(r);
                p.Wait(2);
                break;
            }
    p.Press("e");
    return cash - p.bag().cash;
}

}  // namespace

void campaign::PlayCamp(campaign::Player& p) {
    eng::World& world = p.world();
    scenario::CampPlayer fighter(world);
    scenario::Pilot pilot(world);
    eng::PrefStore& prefs = world.Get<eng::PrefStore>();
    p.Wait(10);
    ASSERT_EQ(world.activeScene(), "BaseCamp");
    ASSERT_NE(p.hero(), nullptr);
    const int atkBefore = p.status().atk, defBefore = p.status().def;

    // ---- the check point by the road: the retry comes back here.
    ASSERT_TRUE(Travel(p, scenario::PositionOf(world, "Check Point"), 0.5f));
    p.Wait(5);
    const Vec3 checkPoint{prefs.GetFloat("PlayerX"), prefs.GetFloat("PlayerY"), prefs.GetFloat("PlayerZ")};
    EXPECT_LT(glm::length(checkPoint - scenario::PositionOf(world, "Check Point")), 2.5f) << "touched, recorded";

    // ---- Nadia's letter, when the hero carries it: Vale reads it in his place, a line
    // at a time (E), and then is himself again.
    if (eng::GameObject* reader = campaign::Named(world, "Vale With The Letter"); reader && reader->activeSelf()) {
        ASSERT_TRUE(Travel(p, reader->transform().position() + Vec3(0, 0, -1.3f), 0.5f));
        p.Press("e");
        const auto& letter = *reader->GetComponent<game::EventActivator>();
        ASSERT_TRUE(letter.underWay());
        for (int f = 0; f < 60 * 90 && letter.underWay(); ++f) {
            const game::EventSetting* step = letter.Step(letter.runEvent);
            if (step && step->waiting() == game::StepWait::Player)
                p.Press("e", 2);
            else
                p.Wait(1);
        }
        EXPECT_EQ(p.quests().CheckQuestProgress(kLetter), 1) << "the letter delivered";
    }

    // ---- Vale's first quest: the slimes.
    ASSERT_TRUE(TalkUntil(p, "Vale", [&] { return p.Taken(kSlimeCull); }));

    // ---- Hugo's errands: a word to Bram the smith, then the lost scout Nell.
    ASSERT_TRUE(TalkUntil(p, "Hugo", [&] { return p.Taken(kWordToTheSmith); }));
    ASSERT_TRUE(TalkUntil(p, "Bram", [&] { return p.quests().CheckQuestProgress(kWordToTheSmith) == 1; }));
    ASSERT_TRUE(TalkUntil(p, "Hugo", [&] { return p.Taken(kLostScout); }));
    EXPECT_TRUE(p.Cleared(kWordToTheSmith));
    ASSERT_TRUE(TalkUntil(p, "Nell", [&] { return p.quests().CheckQuestProgress(kLostScout) == 1; }));
    ASSERT_TRUE(TalkUntil(p, "Hugo", [&] { return p.Cleared(kLostScout); }));

    // ---- into the arena's lairs without fighting back: the hero falls, and "Retry"
    // brings it back at the check point with what it had. Only what blocks the way is
    // cut down.
    int levelAtFall = p.status().level;
    static constexpr Vec3 kLairs[] = {{-7, 0, 42}, {-2, 0, 50}, {5, 0, 43}};
    for (int round = 0; round < 60 && p.hero(); ++round) {
        levelAtFall = p.status().level;
        const Vec3 from = p.at();
        p.WalkTo(kLairs[round % 3], 1.5f, 8 * 60);
        if (!p.hero()) break;
        eng::GameObject* blocker = Nearest(world, p.at());
        if (Flat(p.at() - from) < 1 && blocker && Flat(blocker->transform().position() - p.at()) < 2.5f)
            p.Fight(*blocker, 8);
        p.Until([&] { return p.hero() == nullptr; }, 4);
    }
    ASSERT_EQ(p.hero(), nullptr) << "the monsters bring the hero down";
    ASSERT_TRUE(Rise(p));
    EXPECT_EQ(p.status().level, levelAtFall);
    EXPECT_TRUE(p.Taken(kSlimeCull)) << "the quest log came back with the hero";
    EXPECT_LT(glm::length(p.at() - checkPoint), 1.0f);

    // ---- the slimes, an ogre, the shades: each handed in to Vale, who gives the next.
    // Between fights the fighter spends status points ("c", "+") and puts Healing Light
    // on the third shortcut from the skill tree ("k") once it is learned.
    struct Hunt {
        int quest, next, kind, count;
    };
    std::array<bool, std::size(kCorpses)> fallen{};  // a corpse of each kind seen
    auto lookAtTheFallen = [&] {
        for (size_t k = 0; k < fallen.size(); ++k) fallen[k] = fallen[k] || CountNamed(world, kCorpses[k]) > 0;
    };
    for (const Hunt h : {Hunt{kSlimeCull, kBruteForce, kSlime, 5}, Hunt{kBruteForce, kShadesAtDusk, kOgre, 1},
                         Hunt{kShadesAtDusk, kArenaChampion, kShade, 3}}) {
        fighter.wanted = fighter.kills;
        fighter.wanted[size_t(h.kind)] += h.count;
        ASSERT_TRUE(FightUntil(p, fighter, [&] { return p.quests().CheckQuestProgress(h.quest) >= h.count; }, 240,
                               lookAtTheFallen))
            << "quest " << h.quest << " at " << p.quests().CheckQuestProgress(h.quest);
        ASSERT_TRUE(TalkUntil(p, "Vale", [&] { return p.Taken(h.next); })) << "quest " << h.next;
        EXPECT_TRUE(p.Cleared(h.quest));
    }
    for (size_t k = 0; k < std::size(kCorpses); ++k) EXPECT_TRUE(fallen[k]) << kCorpses[k] << ": every kind fought";
    EXPECT_TRUE(fighter.assignedHealing) << "Healing Light on the third shortcut";
    EXPECT_GT(fighter.healingCasts, 0);

    // ---- the status window: what is left of the points goes on defence and attack.
    p.Press("c");
    for (int i = 0; p.status().statusPoint > 0 && i < 40; ++i)
        ASSERT_TRUE(ClickWidget(p, i % 2 ? "Status/Frame/Up0" : "Status/Frame/Up1"));
    p.Press("c");
    EXPECT_EQ(p.status().statusPoint, 0);
    EXPECT_GT(p.status().atk + p.status().def, atkBefore + defBefore);

    // ---- the skill tree: a point spent on Fireball, which goes onto the first shortcut.
    auto& skills = *p.hero()->GetComponent<game::SkillWindowC>();
    ASSERT_GT(p.status().skillPoint, 0);
    const int points = p.status().skillPoint;
    p.Press("k");
    const std::string fireball = "Skills/Frame/Slot" + std::to_string(kFireballSlot);
    ASSERT_TRUE(ClickWidget(p, fireball));
    ASSERT_TRUE(skills.HaveSkill(kFireball)) << "learned";
    EXPECT_EQ(p.status().skillPoint, points - 1);
    ASSERT_TRUE(ClickWidget(p, fireball));
    ASSERT_TRUE(ClickWidget(p, "Skills/ShortcutPanel/Shortcut1"));
    p.Press("k");
    EXPECT_EQ(skills.skill[0], kFireball);

    // ---- a potion from the bag ("i", its row, "i"): the first kind it holds.
    int row = -1;
    for (const int item : kPotions)
        if (row < 0) row = p.bag().FindItemSlot(item);
    ASSERT_GE(row, 0) << "a potion in the bag (Vale's rewards hold some)";
    const int potions = p.bag().itemQuantity[size_t(row)];
    p.Press("i");
    ASSERT_TRUE(ClickWidget(p, "Inventory/Frame/ItemIcon" + std::to_string(row)));
    p.Press("i");
    EXPECT_EQ(p.bag().itemQuantity[size_t(row)], potions - 1);

    // ---- save through the pause menu, quit to the title, and load the slot back.
    p.Press("escape");
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Save Game", true));
    const int slot = prefs.GetInt("SaveSlot");
    EXPECT_EQ(prefs.GetInt("PreviousSave" + std::to_string(slot)), 10);
    const Vec3 saved = p.at();
    const int level = p.status().level, exp = p.status().exp;
    const std::string name = p.status().characterName;
    p.Press("escape");
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Quit Game", true));
    p.Wait(2);
    ASSERT_EQ(world.activeScene(), "Title");
    ASSERT_TRUE(p.Click("Load Game", true));
    ASSERT_TRUE(p.Click(name + "\nLevel " + std::to_string(level)));
    ASSERT_TRUE(p.Until([&] { return world.activeScene() == "BaseCamp" && p.hero(); }, 3));
    p.Wait(3);
    EXPECT_LT(glm::length(p.at() - saved), 1.0f);
    EXPECT_EQ(p.status().exp, exp);
    EXPECT_TRUE(p.Taken(kArenaChampion));

    // ---- the new skill, cast from its shortcut with the camp quiet around.
    p.Press("1", 0);
    EXPECT_TRUE(p.Until([&] { return CountNamed(world, "Fireball(Clone)") > 0; }, 3)) << "a fireball flies";

    // ---- the strider: up to its flank from the east, facing it, F.
    game::RideController& strider = scenario::On<game::RideController>(world, "Strider");
    ASSERT_TRUE(Travel(p, {-3.6f, 0, -7.8f}, 0.4f));
    pilot.LookAlong(270);
    ASSERT_TRUE(pilot.Go(*p.hero(), {-4.6f, 0, -7.8f}, 0.3f, 200));
    pilot.Tap("f");
    ASSERT_TRUE(strider.onRiding) << "mounted";
    p.Wait(60);
    // Out between the tents and the fire, through the north gap and round to the mere.
    for (const Vec3 waypoint : {Vec3{-5.2f, 0, -5.5f}, Vec3{-4.9f, 0, 3}, Vec3{0.8f, 0, 5.2f}, Vec3{1.2f, 0, 10},
                                Vec3{0.5f, 0, 16}, Vec3{-9, 0, 27}, Vec3{-18, 0, 29}, Vec3{-18, 0, 44.5f}})
        ASSERT_TRUE(pilot.Go(strider.gameObject(), waypoint, 1.2f, 900)) << waypoint.x << ", " << waypoint.z;
    pilot.Tap("space");
    p.Wait(60);
    EXPECT_FALSE(strider.onRiding);
    EXPECT_FALSE(game::GlobalConditionC::freezePlayer) << "on its own feet";

    // ---- up the ramp, along the wall, onto the jetty and off its end into the mere.
    eng::GameObject& hero = *p.hero();
    auto& water = *world.Find("Mere Water")->GetComponent<game::UnderwaterC>();
    for (const Vec3 waypoint :
         {Vec3{-17.2f, 0, 48.4f}, Vec3{-22.8f, 0, 48.4f}, Vec3{-22.0f, 0, 50.4f}, Vec3{-21, 0, 52.5f}})
        ASSERT_TRUE(pilot.Go(hero, waypoint, 0.35f, 600)) << waypoint.x << ", " << waypoint.z;
    ASSERT_TRUE(pilot.Go(hero, {-21, 0, 56}, 0.5f, 300));
    p.Wait(120);
    ASSERT_TRUE(water.onUnderwater) << "swimming";
    // Out to the far wall and back to the landing step, then up out of the water.
    pilot.LookAlong(0);
    const float startZ = hero.transform().position().z;
    pilot.HoldFor({"w"}, 50);
    EXPECT_GT(hero.transform().position().z, startZ + 2.5f) << "swam north";
    pilot.LookAlong(180);
    ASSERT_TRUE(pilot.Go(hero, {-21, 0, 54.8f}, 0.4f, 300));
    pilot.HoldFor({"space", "w"}, 40);
    p.Wait(30);
    EXPECT_FALSE(water.onUnderwater) << "climbed out";
    ASSERT_TRUE(pilot.Go(hero, {-21, 0, 52.2f}, 0.35f, 300));

    // ---- the paddle boat: its talk boards it; out over the water and back, then off.
    auto* boatHire = world.Find("Boat Hire")->GetComponent<game::Dialogue>();
    for (int i = 0; i < 8 && !boatHire->talkFinish; ++i) p.Press("e", 6);
    game::RideController& boat = scenario::On<game::RideController>(world, "Boat");
    ASSERT_TRUE(boat.onRiding) << "in the boat";
    p.Wait(60);
    const Vec3 moored = boat.transform().position();
    pilot.HoldFor({"d"}, 60);  // the camera looks south: d paddles west
    EXPECT_GT(glm::length(boat.transform().position() - moored), 2) << "paddled off";
    ASSERT_TRUE(pilot.Go(boat.gameObject(), moored, 0.8f, 300)) << "back at the jetty";
    pilot.Tap("space");
    p.Wait(60);
    EXPECT_FALSE(boat.onRiding);
    EXPECT_TRUE(p.Until([&] { return water.onUnderwater; }, 5)) << "off the side, into the water";
    // Clear of the boat and round the step's corner to the landing step, up onto the
    // jetty and down the ramp.
    for (const Vec3 waypoint : {Vec3{hero.transform().position().x, 0, 56}, Vec3{-21, 0, 56}, Vec3{-21, 0, 54.8f}})
        ASSERT_TRUE(pilot.Go(hero, waypoint, 0.4f, 300)) << waypoint.x << ", " << waypoint.z;
    pilot.HoldFor({"space", "w"}, 40);
    p.Wait(30);
    EXPECT_FALSE(water.onUnderwater);
    // Along the jetty and over the wall to the top of the ramp, down it (or off its side)
    // to the grass.
    for (const Vec3 waypoint : {Vec3{-21, 0, 52.2f}, Vec3{-22.0f, 0, 50.4f}, Vec3{-22.8f, 0, 48.4f}})
        ASSERT_TRUE(pilot.Go(hero, waypoint, 0.35f, 600)) << waypoint.x << ", " << waypoint.z;
    for (const Vec3 grass : {Vec3{-17.2f, 0, 48.4f}, Vec3{-19.5f, 0, 46.2f}, Vec3{-16, 0, 46.5f}})
        if (hero.transform().position().y >= 0.3f) pilot.Go(hero, grass, 0.35f, 300);
    ASSERT_LT(hero.transform().position().y, 0.3f) << "down on the grass";

    // ---- companions from the mercenary tent: the first two the purse allows.
    ASSERT_GT(Hire(p, 2), 0) << "cash " << p.bag().cash;
    ASSERT_GT(PartySize(p), 0);
    eng::Ref<eng::GameObject> companion = p.hero()->GetComponent<game::SpawnPartnerC>()->currentPartner[0];

    // ---- the arena's champion: ten kills of anything, the companion fighting alongside.
    fighter.wanted = fighter.kills;
    for (int& w : fighter.wanted) w += 4;
    bool companionFought = false;
    ASSERT_TRUE(FightUntil(
        p, fighter, [&] { return p.quests().CheckQuestProgress(kArenaChampion) >= 10; }, 300,
        [&] {
            auto* ally = companion ? companion->GetComponent<game::AIfriendC>() : nullptr;
            companionFought = companionFought || (ally && ally->followTarget);
        }));
    EXPECT_TRUE(companionFought) << "the companion took on a monster";
    ASSERT_TRUE(TalkUntil(p, "Vale", [&] { return p.Cleared(kArenaChampion); }));

    // ---- back along the road to the city, with a party for the castle: a fallen one is
    // replaced at the tent.
    for (int trip = 0; trip < 3; ++trip) {
        if (PartySize(p) == 0) Hire(p, 2);
        ASSERT_TRUE(Travel(p, scenario::PositionOf(world, "Road To City"), 4));
        if (PartySize(p) > 0) break;
    }
    ASSERT_TRUE(p.WalkOut("Road To City", 20));
    p.Wait(10);
    ASSERT_EQ(world.activeScene(), "City");
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_GE(p.status().level, 6) << "ready for the castle";
    EXPECT_GT(PartySize(p), 0) << "the party came along";
}

namespace {

// The chapter on its own, from a new game's hero (the title's first slot) walked from
// the classroom through the city to the camp.
TEST(CampaignCamp, TheBaseCampChapterPlaysFromArrivalToTheRoadToTheCity) {
    auto owned = test::MakeWorld(7);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene(world.buildScenes().front()));
    campaign::Player player(world);
    player.NewGameFromSplash("Wren", 0);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(player.Until([&] { return world.activeScene() == "Classroom" && player.hero(); }, 2));
    ASSERT_TRUE(player.WalkOut("Door To City", 20));
    ASSERT_TRUE(player.Until([&] { return player.hero(); }, 2));
    ASSERT_TRUE(player.WalkOut("Gate To Camp", 60));
    ASSERT_TRUE(player.Until([&] { return world.activeScene() == "BaseCamp" && player.hero(); }, 2));

    const float start = world.time.time;
    const int frames = int(world.time.frameCount);
    const auto wall = std::chrono::steady_clock::now();
    campaign::PlayCamp(player);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    EXPECT_TRUE(player.NoWarnings());
    std::printf("camp chapter: level %d, %.1f game s, %d frames, %.2f wall s\n", player.status().level,
                double(world.time.time - start), int(world.time.frameCount) - frames, seconds);
}

}  // namespace
