// The base camp chapter of the campaign, played through keys and clicks only: Vale's
// chain of kill quests (the slimes, an ogre, the shades, the arena's champion), Hugo's
// errands to Bram and Nell, a fall to the monsters and a retry from the check point,
// the status and skill windows, a potion, a save through the pause menu and a load
// from the title, a hired companion who fights beside the hero, the strider, a swim
// in the mere, the paddle boat, and the road back to the city.
#include <gtest/gtest.h>

#include <chrono>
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
#include "game/items/inventory.h"
#include "game/items/skill_window.h"
#include "game/quests/quest_stat.h"
#include "game/vehicles/mount_controller.h"
#include "game/world/interface_set.h"
#include "tests/scenarios/basecamp_player.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

constexpr int kSlimeCull = 1, kBruteForce = 2, kShadesAtDusk = 3, kArenaChampion = 9;
constexpr int kWordToTheSmith = 6, kLostScout = 7;
constexpr int kSlime = 0, kOgre = 1, kShade = 2;  // CampPlayer's kinds
constexpr int kFireballSlot = 0;                  // the skill tree's first slot: Fireball, one point
constexpr int kFireball = 1;                      // skill number
constexpr int kRedPotion = 1;                     // item number

// Walks, talks and clicks; what the chapter does between the fights.
class Visitor : public scenario::PathWalker {
public:
    using PathWalker::PathWalker;

    game::StatusC& status() { return *hero()->GetComponent<game::StatusC>(); }
    game::QuestStatC& quests() { return *hero()->GetComponent<game::QuestStatC>(); }
    game::InventoryC& bag() { return *hero()->GetComponent<game::InventoryC>(); }

    // Plays (standing) until `done`, at most `seconds`.
    template <class F>
    bool Until(F done, float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Walks up to `name` and presses E a step at a time until `done`, at most `presses`.
    template <class F>
    bool Talk(std::string_view name, F done, int presses = 12) {
        if (!WalkTo(scenario::PositionOf(world_, name), 1.9f)) return false;
        for (int i = 0; i < presses && !done(); ++i) Press("e");
        return done();
    }
    // Walks until the active scene is no longer `scene`, at most `seconds`.
    bool LeaveThrough(Vec3 gate, const std::string& scene, float seconds) {
        for (int i = 0; i < int(seconds * 60) && world_.activeScene() == scene; ++i)
            if (!WalkTo(gate, 0.3f, 30)) continue;
        return world_.activeScene() != scene;
    }

    // The control drawn with this caption (or this style), or one whose caption starts so.
    const eng::DrawRecord* Drawn(std::string_view name, bool byStyle = false, bool prefix = false) {
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records()) {
            const std::string& s = byStyle ? r->styleName : r->caption;
            if (s == name || (prefix && s.starts_with(name))) return r;
        }
        return nullptr;
    }
    bool Click(std::string_view name, bool byStyle = false, bool prefix = false) {
        const eng::DrawRecord* r = Drawn(name, byStyle, prefix);
        if (!r) return false;
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world_.screen)).Frame()).Run(world_);
        Wait(1);
        return true;
    }
    // A shown widget of the hero's interface set by its path.
    bool ClickWidget(const std::string& path) {
        auto* set = hero()->GetComponent<game::UiMasterC>();
        eng::Transform* t = set && set->ev ? set->ev->transform().Find(path) : nullptr;
        if (!t || !t->gameObject().activeInHierarchy()) return false;
        const eng::Rect r = t->gameObject().GetComponent<eng::RectTransform>()->screenRect();
        eng::InputPlayer(eng::InputSession().Click({r.x + r.width / 2, r.y + r.height / 2}).Frame()).Run(world_);
        Wait(1);
        return true;
    }
    // Closes the advert card shown as the pause menu or the game-over screen opens.
    void CloseAdvert() {
        Wait(1);
        if (world_.Get<eng::AdvertService>().showing()) Click("Close");
        Wait(1);
    }
};

bool Cleared(int quest) { return game::QuestStatC::questProgress[size_t(quest)] >= 9; }


// Fights with `fighter` until `done` (true) or `seconds` of game time pass (false);
// `each` looks at the world after every frame.
template <class F, class E>
bool FightUntil(eng::World& world, scenario::CampPlayer& fighter, F done, float seconds, E each) {
    const float end = world.time.time + seconds;
    while (!done() && world.time.time < end) {
        fighter.Step();
        each();
    }
    fighter.Rest(20);
    return done();
}
template <class F>
bool FightUntil(eng::World& world, scenario::CampPlayer& fighter, F done, float seconds) {
    return FightUntil(world, fighter, done, seconds, [] {});
}

// Objects whose name starts with `name` that exist now.
int CountNamed(eng::World& world, std::string_view name) {
    int n = 0;
    for (eng::GameObject* o : world.objects()) n += o->name.starts_with(name) && !o->destroying();
    return n;
}

// The price on a hiring button's caption ("Rose : LV 3\n Pay :180"), -1 when it shows none.
int PriceOf(const std::string& caption) {
    const size_t at = caption.find("Pay :");
    return at == std::string::npos ? -1 : std::atoi(caption.c_str() + at + 5);
}

void PlayCampChapter(eng::World& world) {
    Visitor p(world);
    scenario::CampPlayer fighter(world);
    scenario::Pilot pilot(world);
    eng::PrefStore& prefs = world.Get<eng::PrefStore>();
    p.Wait(10);
    ASSERT_EQ(world.activeScene(), "BaseCamp");
    ASSERT_NE(p.hero(), nullptr);
    const int atkBefore = p.status().atk, defBefore = p.status().def;

    // ---- the check point by the road: the retry comes back here.
    ASSERT_TRUE(p.WalkTo(scenario::PositionOf(world, "Check Point"), 0.5f));
    p.Wait(5);
    const Vec3 checkPoint{prefs.GetFloat("PlayerX"), prefs.GetFloat("PlayerY"), prefs.GetFloat("PlayerZ")};
    EXPECT_LT(glm::length(checkPoint - scenario::PositionOf(world, "Check Point")), 2.5f) << "touched, recorded";

    // ---- Vale's first quest: the slimes.
    ASSERT_TRUE(p.Talk("Vale", [&] { return p.quests().CheckQuestSlot(kSlimeCull); }));

    // ---- Hugo's errands: a word to Bram the smith, then the lost scout Nell.
    ASSERT_TRUE(p.Talk("Hugo", [&] { return p.quests().CheckQuestSlot(kWordToTheSmith); }));
    ASSERT_TRUE(p.Talk("Bram", [&] { return p.quests().CheckQuestProgress(kWordToTheSmith) == 1; }));
    ASSERT_TRUE(p.Talk("Hugo", [&] { return p.quests().CheckQuestSlot(kLostScout); }));
    EXPECT_TRUE(Cleared(kWordToTheSmith));
    ASSERT_TRUE(p.Talk("Nell", [&] { return p.quests().CheckQuestProgress(kLostScout) == 1; }));
    ASSERT_TRUE(p.Talk("Hugo", [&] { return Cleared(kLostScout); }));

    // ---- into the ogres' lair without fighting back: the hero falls, and "Retry"
    // brings it back at the check point with what it had.
    const int levelBefore = p.status().level;
    p.WalkTo({-7, 0, 42}, 1.0f);
    ASSERT_TRUE(p.Until([&] { return p.hero() == nullptr; }, 150)) << "the monsters bring the hero down";
    ASSERT_TRUE(p.Until([&] { return world.Get<eng::AdvertService>().showing(); }, 5)) << "the game-over advert";
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Retry", true));
    p.Wait(2);
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_EQ(p.status().level, levelBefore);
    EXPECT_TRUE(p.quests().CheckQuestSlot(kSlimeCull)) << "the quest log came back with the hero";
    EXPECT_LT(glm::length(p.at() - checkPoint), 1.0f);

    // ---- the slimes, an ogre, the shades: each handed in to Vale, who gives the next.
    // Between fights the fighter spends status points ("c", "+") and puts Healing Light
    // on the third shortcut from the skill tree ("k") once it is learned.
    struct Hunt {
        int quest, next, kind, count;
    };
    for (const Hunt h : {Hunt{kSlimeCull, kBruteForce, kSlime, 5}, Hunt{kBruteForce, kShadesAtDusk, kOgre, 1},
                         Hunt{kShadesAtDusk, kArenaChampion, kShade, 3}}) {
        fighter.wanted = fighter.kills;
        fighter.wanted[size_t(h.kind)] += h.count;
        ASSERT_TRUE(FightUntil(world, fighter, [&] { return p.quests().CheckQuestProgress(h.quest) >= h.count; }, 240))
            << "quest " << h.quest << " at " << p.quests().CheckQuestProgress(h.quest);
        ASSERT_TRUE(p.Talk("Vale", [&] { return p.quests().CheckQuestSlot(h.next); })) << "quest " << h.next;
        EXPECT_TRUE(Cleared(h.quest));
    }
    EXPECT_GT(fighter.kills[kSlime] * fighter.kills[kOgre] * fighter.kills[kShade], 0) << "every kind fought";
    EXPECT_TRUE(fighter.assignedHealing) << "Healing Light on the third shortcut";
    EXPECT_GT(fighter.healingCasts, 0);

    // ---- the status window: what is left of the points goes on defence and attack.
    p.Press("c");
    for (int i = 0; p.status().statusPoint > 0 && i < 40; ++i)
        ASSERT_TRUE(p.ClickWidget(i % 2 ? "Status/Frame/Up0" : "Status/Frame/Up1"));
    p.Press("c");
    EXPECT_EQ(p.status().statusPoint, 0);
    EXPECT_GT(p.status().atk + p.status().def, atkBefore + defBefore);

    // ---- the skill tree: a point spent on Fireball, which goes onto the first shortcut
    // (the fighter casts it at the shades).
    auto& skills = *p.hero()->GetComponent<game::SkillWindowC>();
    ASSERT_GT(p.status().skillPoint, 0);
    const int points = p.status().skillPoint;
    p.Press("k");
    const std::string fireball = "Skills/Frame/Slot" + std::to_string(kFireballSlot);
    ASSERT_TRUE(p.ClickWidget(fireball));
    ASSERT_TRUE(skills.HaveSkill(kFireball)) << "learned";
    EXPECT_EQ(p.status().skillPoint, points - 1);
    ASSERT_TRUE(p.ClickWidget(fireball));
    ASSERT_TRUE(p.ClickWidget("Skills/ShortcutPanel/Shortcut1"));
    p.Press("k");
    EXPECT_EQ(skills.skill[0], kFireball);

    // ---- a red potion from the bag ("i", its row, "i").
    const int potions = p.bag().itemQuantity[size_t(p.bag().FindItemSlot(kRedPotion))];
    p.Press("i");
    ASSERT_TRUE(p.ClickWidget("Inventory/Frame/ItemIcon" + std::to_string(p.bag().FindItemSlot(kRedPotion))));
    p.Press("i");
    EXPECT_EQ(p.bag().itemQuantity[size_t(p.bag().FindItemSlot(kRedPotion))], potions - 1);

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
    EXPECT_LT(glm::length(p.at() - saved), 0.5f);
    EXPECT_EQ(p.status().exp, exp);
    EXPECT_TRUE(p.quests().CheckQuestSlot(kArenaChampion));

    // ---- the strider: up to its flank from the east, facing it, F.
    auto ride = [&](const char* name) -> game::RideController& {
        return *world.Find(name)->GetComponent<game::RideController>();
    };
    game::RideController& strider = ride("Strider");
    ASSERT_TRUE(p.WalkTo({-3.6f, 0, -7.8f}, 0.4f));
    pilot.LookAlong(270);
    ASSERT_TRUE(pilot.Go(*p.hero(), {-4.6f, 0, -7.8f}, 0.3f, 200));
    pilot.Tap("f");
    ASSERT_TRUE(strider.onRiding) << "mounted";
    p.Wait(60);
    // Out between the tents and the fire, through the north gap and round to the mere.
    for (const Vec3 waypoint : {Vec3{-5.2f, 0, -5.5f}, Vec3{-4.9f, 0, 3}, Vec3{0.8f, 0, 5.2f}, Vec3{1.2f, 0, 10},
                                Vec3{0.5f, 0, 16}, Vec3{-9, 0, 27}, Vec3{-18, 0, 29}, Vec3{-18, 0, 44.5f}})
        ASSERT_TRUE(pilot.Go(strider.gameObject(), waypoint, 1.2f, 900)) << waypoint.x << ", " << waypoint.z << " at " << strider.transform().position().x << ", " << strider.transform().position().z;
    pilot.Tap("space");
    p.Wait(60);
    EXPECT_FALSE(strider.onRiding);
    EXPECT_FALSE(game::GlobalConditionC::freezePlayer) << "on its own feet";

    // ---- up the ramp, along the wall, onto the jetty and off its end into the mere.
    eng::GameObject& hero = *p.hero();
    auto& water = *world.Find("Mere Water")->GetComponent<game::UnderwaterC>();
    for (const Vec3 waypoint :
         {Vec3{-17.2f, 0, 48.4f}, Vec3{-22.8f, 0, 48.4f}, Vec3{-22.0f, 0, 50.4f}, Vec3{-21, 0, 52.5f}})
        ASSERT_TRUE(pilot.Go(hero, waypoint, 0.35f, 600)) << waypoint.x << ", " << waypoint.z << " at " << strider.transform().position().x << ", " << strider.transform().position().z;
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
    game::RideController& boat = ride("Boat");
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
    // To the landing step, up onto the jetty and down the ramp.
    // Clear of the boat and the step's corner, then up to the step.
    for (const Vec3 waypoint : {Vec3{hero.transform().position().x, 0, 56}, Vec3{-21, 0, 56}, Vec3{-21, 0, 54.8f}})
        ASSERT_TRUE(pilot.Go(hero, waypoint, 0.4f, 300)) << waypoint.x << ", " << waypoint.z;
    pilot.HoldFor({"space", "w"}, 40);
    p.Wait(30);
    EXPECT_FALSE(water.onUnderwater);
    for (const Vec3 waypoint : {Vec3{-21, 0, 52.2f}, Vec3{-22.0f, 0, 50.4f}, Vec3{-22.8f, 0, 48.4f}})
        ASSERT_TRUE(pilot.Go(hero, waypoint, 0.35f, 600)) << waypoint.x << ", " << waypoint.z;

    // ---- a companion from the mercenary tent: the first one the purse allows.
    ASSERT_TRUE(p.WalkTo(scenario::PositionOf(world, "Mercenary Post"), 1.5f));
    p.Press("e");
    std::string hire;
    for (const eng::DrawRecord* r : world.Get<eng::Interface>().drawList().records())
        if (r->kind == eng::DrawKind::Label && PriceOf(r->caption) >= 0 && PriceOf(r->caption) <= p.bag().cash) {
            hire = r->caption;
            break;
        }
    ASSERT_FALSE(hire.empty()) << "cash " << p.bag().cash;
    const int cash = p.bag().cash;
    ASSERT_TRUE(p.Click(hire));
    EXPECT_EQ(p.bag().cash, cash - PriceOf(hire));
    auto* roster = p.hero()->GetComponent<game::SpawnPartnerC>();
    ASSERT_NE(roster, nullptr);
    eng::Ref<eng::GameObject> companion = roster->currentPartner[0];
    ASSERT_NE(companion.get(), nullptr);
    p.Press("e");

    // ---- the arena's champion: ten kills of anything, the companion fighting alongside.
    fighter.wanted = fighter.kills;
    for (int& w : fighter.wanted) w += 4;
    bool companionFought = false, fireballFlew = false;
    ASSERT_TRUE(FightUntil(
        world, fighter, [&] { return p.quests().CheckQuestProgress(kArenaChampion) >= 10; }, 300,
        [&] {
            auto* ally = companion ? companion->GetComponent<game::AIfriendC>() : nullptr;
            companionFought = companionFought || (ally && ally->followTarget);
            fireballFlew = fireballFlew || CountNamed(world, "Fireball(Clone)") > 0;
        }));
    EXPECT_TRUE(fireballFlew) << "the new skill cast";
    EXPECT_TRUE(companionFought) << "the companion took on a monster";
    ASSERT_TRUE(p.Talk("Vale", [&] { return Cleared(kArenaChampion); }));


    // ---- back along the road to the city.
    ASSERT_TRUE(p.LeaveThrough(scenario::PositionOf(world, "Road To City"), "BaseCamp", 60));
    p.Wait(10);
    ASSERT_EQ(world.activeScene(), "City");
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_GE(p.status().level, 6) << "ready for the castle";
}

TEST(CampaignCamp, TheBaseCampChapterPlaysFromArrivalToTheRoadToTheCity) {
    auto owned = test::MakeWorld(7);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene("BaseCamp"));
    const auto wall = std::chrono::steady_clock::now();
    PlayCampChapter(world);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    std::printf("camp chapter: %.1f game s, %d frames, %.2f wall s\n", double(world.time.time),
                int(world.time.frameCount), seconds);
}

}  // namespace
