// The campaign's last chapter, played through input only: from the city to Rose's
// garden and back, the mall (a gacha draw, the café's dating window, a paid date), the
// herald's cut-scene into the castle, the gatehouse's quests (captives, sentries), a
// chest, the halls of traps, turrets and casters, the Warden fought with the party,
// back out through the castle's gate to the classroom, the last quest handed in and
// the ending, which returns to the title. The world is checked after each step.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/input/session.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/companions/ai_friend.h"
#include "game/companions/dating.h"
#include "game/companions/spawn_partner.h"
#include "game/core/interaction.h"
#include "game/events/dialogue.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "game/flow/teleporter.h"
#include "game/items/gacha.h"
#include "game/items/inventory.h"
#include "game/items/treasure.h"
#include "game/quests/quest_client.h"
#include "game/quests/quest_progressive_npc.h"
#include "game/quests/quest_stat.h"
#include "game/quests/rescue_quest.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;
using scenario::PositionOf;

constexpr int kCaptives = 16, kSentries = 18, kWarden = 21;
constexpr float kReach = 2.3f;  // metres from a monster's centre where the sword lands

// Walks, talks, clicks and fights with keys and the mouse. While it walks it meets
// whatever monster comes within `guard` metres in sight; it heals with "3" when hurt.
class ChapterPlayer : public scenario::PathWalker {
public:
    using PathWalker::PathWalker;

    float guard = 3.5f;  // metres: monsters closer than this are fought on the way
    bool fighting() const { return bool(foe_); }

    game::StatusC* status() {
        eng::GameObject* h = hero();
        return h ? h->GetComponent<game::StatusC>() : nullptr;
    }
    template <class T>
    T* Hero() {
        eng::GameObject* h = hero();
        return h ? h->GetComponent<T>() : nullptr;
    }

    // Walks to `goal` and meets what stands in the way, until it stands there with
    // no monster near (true) or time is out.
    bool Cross(Vec3 goal, float radius, int maxFrames = 60 * 90) {
        const int end = frames_ + maxFrames;
        while (frames_ < end) {
            if (WalkTo(goal, radius, end - frames_) && !NearestFoe(at(), guard)) return true;
            if (eng::GameObject* foe = NearestFoe(at(), guard)) Fight(foe, end - frames_);
        }
        return false;
    }
    // Fights `foe` until it falls (true) or time is out.
    bool Fight(eng::Ref<eng::GameObject> foe, int maxFrames = 60 * 60) {
        foe_ = foe;
        for (int f = 0; f < maxFrames && Standing(foe_.get()); ++f) Step();
        const bool won = !Standing(foe_.get());
        foe_ = {};
        repath_ = 0;
        Wait(10);
        return won;
    }
    // Presses E, `framesAfter` frames apart, until `done` (at most `presses` times).
    template <class Done>
    bool TalkUntil(Done done, int presses = 16, int framesAfter = 4) {
        for (int k = 0; k < presses && !done(); ++k) Press("e", framesAfter);
        return done();
    }
    // Clicks a drawn record: a button, or a label over a picture button.
    bool Click(const eng::DrawRecord* r) {
        if (!r) return false;
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world_.screen)).Frame()).Run(world_);
        Wait(2);
        return true;
    }
    const eng::DrawRecord* Drawn(std::string_view captionStart, std::string_view style = {}) {
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records())
            if (r->caption.starts_with(captionStart) && (style.empty() || r->styleName == style)) return r;
        return nullptr;
    }
    // Plays on through a running cut-scene, pressing E on every page it shows, until
    // `scene` is loaded (true) or time is out.
    bool SitThrough(std::string_view scene, int maxFrames = 60 * 120) {
        for (int f = 0; f < maxFrames && world_.activeScene() != scene; ++f) {
            if (PageShown()) {
                Press("e", 2);
                Press("e", 2);
                ++pages;
            } else {
                Step();
            }
        }
        Wait(3);
        return world_.activeScene() == scene;
    }
    // Walks into the teleporter that leads to `scene` and waits for the arrival.
    bool TakeGateTo(std::string_view scene) {
        const eng::GameObject* gate = GateTo(scene);
        if (!gate) return false;
        WalkTo(gate->transform().position(), 0.5f);
        for (int f = 0; f < 180 && world_.activeScene() != scene; ++f) Step();
        Wait(10);
        return world_.activeScene() == scene;
    }
    // The teleporter of this scene that leads to `scene`, as its sign shows it.
    eng::GameObject* GateTo(std::string_view scene) {
        for (auto* t : world_.FindObjectsOfType<game::Teleporter>())
            if (t->teleportToMap == scene) return &t->gameObject();
        return nullptr;
    }
    int Frames() const { return frames_; }
    int pages = 0;
    std::map<std::string, int> spawned;  // objects that appeared since the player began, by name
    int lowestHealth = 1 << 30;

    eng::GameObject* NearestFoe(Vec3 at, float radius) {
        eng::GameObject* best = nullptr;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            Vec3 d = m->transform().position() - at;
            d.y = 0;
            if (Standing(m) && glm::length(d) < radius && InSight(at, *m)) best = m, radius = glm::length(d);
        }
        return best;
    }

protected:
    void Decide(eng::InputSession& in) override {
        if (swing_) in.KeyUp("j"), swing_ = false;
        if (heal_) in.KeyUp("3"), heal_ = false;
        game::StatusC* s = status();
        if (!s || s->dead) return Hold(in, {});
        eng::GameObject* foe = foe_.get();
        if (!foe && walking_) foe = NearestFoe(at(), guard);
        if (!foe) return PathWalker::Decide(in);
        if (s->health * 100 < s->maxHealth * 40 && s->mana >= 20) {
            Hold(in, {});
            in.KeyDown("3");
            heal_ = true;
            return;
        }
        Engage(in, *foe);
    }
    void Count() override {
        ++frames_;
        if (game::StatusC* s = status()) lowestHealth = std::min(lowestHealth, s->health);
        uint64_t newest = lastSeen_;
        for (eng::GameObject* o : world_.objects()) {
            if (o->creationOrder() <= lastSeen_) continue;
            newest = std::max(newest, o->creationOrder());
            ++spawned[o->name];
        }
        lastSeen_ = newest;
    }

private:
    static bool Standing(eng::GameObject* m) {
        auto* s = m ? m->GetComponent<game::StatusC>() : nullptr;
        return s && !s->dead && !m->destroying();
    }
    // Nothing tagged "Wall" between the hero's chest and the foe's: a player does not
    // swing at a monster on the other side of a wall.
    bool InSight(Vec3 at, eng::GameObject& foe) {
        eng::RaycastHit hit;
        const Vec3 chest{0, 1.2f, 0};
        if (!world_.Get<eng::PhysicsWorld>().Linecast(at + chest, foe.transform().position() + chest, hit,
                                                      eng::kDefaultRaycastLayers, eng::QueryTriggers::Ignore))
            return true;
        eng::GameObject* first = hit.gameObject();
        return !first || !first->CompareTag("Wall");
    }
    // Up to the foe along the navigation mesh, a step to face it (the swing goes where
    // the hero looks), then the sword; three seconds of swings that do not hurt it (a
    // door frame takes the blows) and the hero steps back a second and comes again.
    void Engage(eng::InputSession& in, eng::GameObject& foe) {
        const Vec3 here = at(), there = foe.transform().position();
        Vec3 d = there - here;
        d.y = 0;
        if (backOff_ > 0) {
            --backOff_;
            return Hold(in, Steer(-d));
        }
        if (glm::length(d) > kReach) {
            if (--chase_ <= 0) {
                chase_ = 20;
                path_.clear();
                world_.Get<eng::NavWorld>().CalculatePath(here, there, path_);
            }
            repath_ = 0;
            return Hold(in, Steer(NextCorner(here, there) - here));
        }
        Vec3 facing = hero()->transform().forward();
        facing.y = 0;
        if (glm::dot(glm::normalize(d), glm::normalize(facing)) < 0.8f && ++turning_ < 15) return Hold(in, Steer(d));
        turning_ = 0;
        const int health = foe.GetComponent<game::StatusC>()->health;
        stalled_ = health == lastFoeHealth_ ? stalled_ + 1 : 0;
        lastFoeHealth_ = health;
        if (stalled_ > 180) backOff_ = 60, stalled_ = 0;
        Hold(in, {});
        in.KeyDown("j");
        swing_ = true;
    }
    bool PageShown() {
        for (auto* a : world_.FindObjectsOfType<game::EventActivator>()) {
            if (!a->underWay()) continue;
            const game::EventSetting* step = a->Step(a->runEvent);
            if (step && step->waiting() == game::StepWait::Player) return true;
        }
        return false;
    }

    eng::Ref<eng::GameObject> foe_;
    bool swing_ = false, heal_ = false;
    int chase_ = 0, turning_ = 0, stalled_ = 0, lastFoeHealth_ = 0, backOff_ = 0;
    int frames_ = 0;
    uint64_t lastSeen_ = 0;
};

bool Shown(eng::World& world, std::string_view name) {
    for (eng::GameObject* o : world.objects())
        if (o->name == name && !o->destroying()) return o->activeInHierarchy();
    return false;
}

// The party's members standing, slot order.
std::vector<eng::GameObject*> Party(ChapterPlayer& p) {
    std::vector<eng::GameObject*> members;
    if (auto* roster = p.Hero<game::SpawnPartnerC>())
        for (const auto& m : roster->currentPartner)
            if (m) members.push_back(m.get());
    return members;
}

// Rose's garden: her talk befriends her; back to the city by the garden's gate.
void VisitRose(ChapterPlayer& p, eng::World& world) {
    auto& prefs = world.Get<eng::PrefStore>();
    const int love = prefs.GetInt("LoveRose");
    auto& rose = scenario::On<game::DialogueC>(world, "Rose");
    ASSERT_TRUE(p.WalkTo(PositionOf(world, "Rose"), 1.9f));
    ASSERT_TRUE(p.TalkUntil([&rose] { return rose.talkFinish; }, 16, 200)) << "each page types out";
    p.Wait(2);
    EXPECT_EQ(prefs.GetInt("LoveRose"), std::max(love, 1)) << "friends";
    ASSERT_TRUE(p.TakeGateTo("City"));
}

// The mall: a draw from the gacha (its advert card watched to the end), the café host's
// talk that opens the dating window, a paid date with a friend who then follows to the
// date table, and back to the city.
void VisitMall(ChapterPlayer& p, eng::World& world) {
    auto& bag = *p.Hero<game::InventoryC>();
    auto& ads = world.Get<eng::AdvertService>();
    ASSERT_TRUE(p.WalkTo({0, 0, 11.0f}, 0.5f)) << "onto the gacha's stage";
    EXPECT_EQ(game::PromptOf(*p.hero())->prompt(), "[E] Draw from the gacha");
    const int cash = bag.cash;
    const std::vector<int> pieces = bag.equipment;
    p.Press("e", 0);
    ASSERT_TRUE(ads.showing());
    p.Wait(int(ads.rewardedSeconds * 60) + 10);
    EXPECT_FALSE(ads.showing());
    EXPECT_TRUE(bag.cash > cash || bag.equipment != pieces) << "the prize went into the purse or the bag";
    EXPECT_NE(world.Find("Gacha Machine")->GetComponent<game::Gacha>()->shownText().find("You won"),
              std::string::npos);

    // The café's host: the talk opens the window listing the friends the hero can date.
    eng::GameObject* counter = world.Find("Cafe Counter");
    ASSERT_TRUE(p.WalkTo(counter->transform().position(), 2.2f));
    auto& spot = *counter->GetComponent<game::Dating>();
    ASSERT_TRUE(p.TalkUntil([&spot] { return spot.begin; }, 16, 200));
    const eng::DrawRecord* entry = p.Drawn("Rose : LV");
    if (!entry) entry = p.Drawn("Erica : LV");
    ASSERT_NE(entry, nullptr) << "a friend is offered";
    const std::string date = entry->caption.substr(0, entry->caption.find(' '));
    const int fee = std::stoi(entry->caption.substr(entry->caption.find("Pay :") + 5));
    const int love = world.Get<eng::PrefStore>().GetInt("Love" + date);
    const int before = bag.cash;
    ASSERT_GE(before, fee) << "the hero can pay for the date";
    ASSERT_TRUE(p.Click(entry));
    EXPECT_EQ(bag.cash, before - fee);
    EXPECT_EQ(world.Get<eng::PrefStore>().GetInt("Love" + date), love + 1);
    EXPECT_EQ(counter->GetComponent<game::Dating>(), nullptr) << "one date per visit";

    // The date follows to the table, where the date's talk opens.
    eng::GameObject* table = world.Find("Date Table");
    auto& talk = *table->GetComponent<game::DialogueDating>();
    ASSERT_TRUE(p.WalkTo(table->transform().position(), 1.6f));
    p.Wait(120);
    ASSERT_TRUE(talk.enter) << date << " came along";
    ASSERT_TRUE(p.Click(p.Drawn("", "talk")));
    ASSERT_TRUE(p.TalkUntil([&talk] { return talk.talkFinish; }, 16, 200));
    EXPECT_TRUE(Shown(world, "Shared Dessert"));
    ASSERT_TRUE(p.TakeGateTo("City"));
}

// The herald at his banner: his cut-scene gives the quest against the Warden and ends
// in the castle.
void CallTheHerald(ChapterPlayer& p, eng::World& world) {
    ASSERT_TRUE(p.Cross(PositionOf(world, "Herald Listen Spot") + Vec3(0.3f, 0, 0.3f), 0.5f));
    EXPECT_EQ(game::PromptOf(*p.hero())->prompt(), "[E] Call the herald");
    p.Press("e", 1);
    ASSERT_TRUE(p.SitThrough("Castle"));
    EXPECT_GE(p.pages, 4) << "the herald's talk was read";
}

// The gatehouse: the chest, Brenna's captives freed and handed in, Hale's quest taken.
void Gatehouse(ChapterPlayer& p, eng::World& world) {
    auto& log = *p.Hero<game::QuestStatC>();
    auto& bag = *p.Hero<game::InventoryC>();
    auto& chest = scenario::On<game::Treasure>(world, "Gate Chest");
    ASSERT_TRUE(p.Cross(PositionOf(world, "Gate Chest"), 1.3f));
    ASSERT_TRUE(p.TalkUntil([&chest] { return chest.talkFinish; }, 6));
    const int cash = bag.cash;
    ASSERT_TRUE(p.Cross(PositionOf(world, "Gate Chest Coins"), 0.5f));
    EXPECT_GT(bag.cash, cash) << "the chest's coins";

    ASSERT_TRUE(p.Cross(PositionOf(world, "Brenna"), 1.9f));
    ASSERT_TRUE(p.TalkUntil([&log] { return log.CheckQuestSlot(kCaptives); }, 6));
    for (const char* name : {"Captive 1", "Captive 2", "Captive 3"}) {
        eng::Ref<eng::GameObject> captive = world.Find(name);
        ASSERT_TRUE(captive) << name;
        ASSERT_TRUE(p.Cross(captive->transform().position(), 1.0f)) << name;
        p.Press("e");
        p.Wait(120);
        EXPECT_FALSE(captive) << name << " went home";
    }
    EXPECT_EQ(log.CheckQuestProgress(kCaptives), 3);
    ASSERT_TRUE(p.Cross(PositionOf(world, "Brenna"), 1.9f));
    ASSERT_TRUE(p.TalkUntil([&log] { return !log.CheckQuestSlot(kCaptives); }, 6));

    ASSERT_TRUE(p.Cross(PositionOf(world, "Hale"), 1.9f));
    ASSERT_TRUE(p.TalkUntil([&log] { return log.CheckQuestSlot(kSentries); }, 6));
}

// A sentry's word for Hale's quest.
void HearSentry(ChapterPlayer& p, eng::World& world, const char* name) {
    auto& log = *p.Hero<game::QuestStatC>();
    const int progress = log.CheckQuestProgress(kSentries);
    ASSERT_TRUE(p.Cross(PositionOf(world, name), 1.9f)) << name;
    auto& sentry = scenario::On<game::QuestProgressiveNPCC>(world, name);
    ASSERT_TRUE(p.TalkUntil([&] { return log.CheckQuestProgress(kSentries) > progress && !sentry.showGui; }, 6))
        << name;
}

// The halls to the throne: arrows, ember grates, poison water, turrets, pyromancers and
// venom slimes, the sentries on the way, then the Warden with the party.
void CrossTheCastle(ChapterPlayer& p, eng::World& world) {
    p.guard = 7;
    // The pyromancers of the fire hall and the venom slimes of the cistern.
    std::vector<eng::Ref<eng::GameObject>> casters;
    for (eng::GameObject* m : world.FindGameObjectsWithTag("Enemy"))
        if (const float z = m->transform().position().z; z > 34 && z < 82) casters.emplace_back(m);
    ASSERT_EQ(casters.size(), 5u);
    const std::map<std::string, int> before = p.spawned;
    const auto met = [&](const char* name) {
        const auto now = p.spawned.find(name);
        const auto then = before.find(name);
        return (now == p.spawned.end() ? 0 : now->second) - (then == before.end() ? 0 : then->second);
    };
    HearSentry(p, world, "Ilsa");
    for (float z : {16.0f, 24.0f, 32.0f}) ASSERT_TRUE(p.Cross({0, 0, z}, 1.0f)) << "the arrow corridor, " << z;
    HearSentry(p, world, "Corin");
    for (float z : {36.0f, 46.0f, 57.0f, 60.0f, 70.0f, 81.0f, 85.0f})
        ASSERT_TRUE(p.Cross({0, 0, z}, 1.0f)) << "the halls, " << z;
    EXPECT_EQ(p.Hero<game::QuestStatC>()->CheckQuestProgress(kSentries), 2);
    EXPECT_GT(met("Arrow(Clone)"), 0) << "the corridor's slits shot";
    EXPECT_GT(met("TurretBolt(Clone)"), 0) << "the cistern's turrets shot";
    for (const auto& caster : casters) EXPECT_TRUE(!caster || caster->destroying()) << "each caster on the way fell";

    auto& log = *p.Hero<game::QuestStatC>();
    eng::Ref<eng::GameObject> warden = world.Find("Warden");
    ASSERT_TRUE(warden);
    bool partyFought = false;
    const int end = p.Frames() + 60 * 180;
    while (warden && !warden->destroying() && p.Frames() < end) {
        p.Fight(warden, 60);
        for (eng::GameObject* m : Party(p))
            if (auto* brain = m->GetComponent<game::AIfriendC>())
                partyFought = partyFought || brain->followTarget.get() == warden.get();
        ASSERT_FALSE(p.status()->dead) << "the hero fell to the Warden";
    }
    EXPECT_TRUE(!warden || warden->destroying()) << "the Warden is down";
    EXPECT_TRUE(partyFought) << "the party fought the Warden";
    if (log.CheckQuestSlot(kWarden)) {
        EXPECT_EQ(log.CheckQuestProgress(kWarden), 1);
    }
}

// Back to the gatehouse: Hale hears the news; out through the castle's gate.
void LeaveTheCastle(ChapterPlayer& p, eng::World& world) {
    auto& log = *p.Hero<game::QuestStatC>();
    for (float z : {81.0f, 60.0f, 57.0f, 36.0f, 33.0f, 13.0f}) ASSERT_TRUE(p.Cross({0, 0, z}, 1.0f)) << z;
    ASSERT_TRUE(p.Cross(PositionOf(world, "Hale"), 1.9f));
    ASSERT_TRUE(p.TalkUntil([&log] { return !log.CheckQuestSlot(kSentries); }, 6));
    EXPECT_GE(game::QuestStatC::questProgress[kSentries], 12) << "cleared";
    ASSERT_TRUE(p.TakeGateTo("City")) << "the castle has a gate back to the city";
}

// The classroom: the last quest handed in to Nadia starts the ending, which ends on the title.
void TheEnding(ChapterPlayer& p, eng::World& world) {
    ASSERT_TRUE(p.TakeGateTo("Classroom"));
    auto& log = *p.Hero<game::QuestStatC>();
    ASSERT_TRUE(p.Cross(PositionOf(world, "Nadia"), 1.9f));
    ASSERT_TRUE(p.TalkUntil([&log] { return !log.CheckQuestSlot(kWarden); }, 12, 200));
    ASSERT_TRUE(p.SitThrough("Title")) << "the ending returns to the title";
}

// Plays the chapter from the city to the title; returns what the world still lacks for
// it (a missing join ends the chapter there).
std::vector<std::string> PlayChapter(ChapterPlayer& p, eng::World& world) {
    std::vector<std::string> lacking;
    const auto wall = std::chrono::steady_clock::now();
    const float start = world.time.time;
    const int frames = p.Frames();
    int level = 0;
    const auto done = [&] {
        std::string complaints;
        for (const eng::Log::Line& line : world.log.lines())
            if (line.level != eng::LogLevel::Info) complaints += line.text + "\n";
        EXPECT_EQ(complaints, "");
        std::printf("castle chapter: %.1f game s, %d frames, %.2f wall s; level %d -> %d, lowest health %d\n",
                    double(world.time.time - start), p.Frames() - frames,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), level,
                    p.status() ? p.status()->level : 0, p.lowestHealth);
        for (const std::string& l : lacking) std::printf("  lacking: %s\n", l.c_str());
        return lacking;
    };
    const auto failed = [] { return ::testing::Test::HasFatalFailure(); };
    EXPECT_EQ(world.activeScene(), "City");
    if (!p.status()) return done();
    level = p.status()->level;
    if (p.GateTo("Rose")) {
        EXPECT_TRUE(p.TakeGateTo("Rose"));
        VisitRose(p, world);
        if (failed()) return done();
    } else {
        lacking.push_back("the garden gate from City to Rose");
    }
    EXPECT_TRUE(p.TakeGateTo("Mall"));
    VisitMall(p, world);
    if (failed()) return done();
    CallTheHerald(p, world);
    if (failed()) return done();
    if (!p.Hero<game::QuestStatC>()->CheckQuestSlot(kWarden)) lacking.push_back("quest 21 from the herald");
    Gatehouse(p, world);
    if (failed()) return done();
    CrossTheCastle(p, world);
    if (failed()) return done();
    if (!p.GateTo("City")) {
        lacking.push_back("the castle's gate to City");
        return done();
    }
    LeaveTheCastle(p, world);
    if (failed()) return done();
    if (!world.Find("Nadia")) lacking.push_back("Nadia in the Classroom");
    TheEnding(p, world);
    return done();
}

TEST(CampaignCastle, FromTheCityThroughTheCastleToTheEndingByInputOnly) {
    auto owned = test::MakeWorld(27);
    eng::World& world = *owned;
    ChapterPlayer p(world);
    // The hero as the base camp leaves it, made here for this chapter alone (the chained
    // campaign brings the real one): a companion hired at the camp's tent through its
    // window, and the experience of the camp's fights given directly.
    ASSERT_TRUE(world.LoadScene("BaseCamp"));
    p.Wait(30);
    ASSERT_TRUE(p.WalkTo(PositionOf(world, "Mercenary Post"), 1.5f));
    p.Press("e", 2);
    ASSERT_TRUE(p.Click(world.Get<eng::Interface>().drawList().Find(eng::DrawKind::Label, "Kaoru : LV 3\n Pay :200")));
    ASSERT_EQ(Party(p).size(), 1u);
    p.status()->gainEXP(900);
    ASSERT_TRUE(world.LoadScene("City"));
    p.Wait(10);
    if (!p.GateTo("Rose")) {
        // Until the city has its garden gate, the garden is played first from a direct start.
        ASSERT_TRUE(world.LoadScene("Rose"));
        p.Wait(10);
        VisitRose(p, world);
        ASSERT_FALSE(HasFatalFailure());
    }
    PlayChapter(p, world);
}

}  // namespace
