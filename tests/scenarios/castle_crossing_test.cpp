// The castle played headless by a scripted player with keys only: a seasoned hero
// (level 8, points spent on attack and defence, as after the base camp) walks the
// middle of every hall from the gatehouse to the throne, straight through an arrow
// corridor, over ember grates and through poison water, past the turrets and the
// casting monsters, fights whatever comes at it, keeps its distance from the Warden
// until it has seen each of its four skills, then defeats it.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

// The middle of each hall and doorway, south to north.
constexpr std::array<Vec3, 9> kRoute{
    {{0, 0, 8}, {0, 0, 13}, {0, 0, 33}, {0, 0, 36}, {0, 0, 57}, {0, 0, 60}, {0, 0, 81}, {0, 0, 85}, {0, 0, 96}}};
constexpr float kReach = 2.3f;  // metres from a monster's centre where the sword lands
constexpr const char* kWardenSkills[4] = {"FlameNova(Clone)", "SummonedTurret(Clone)", "ShadowOrb(Clone)",
                                          "PoisonCloud(Clone)"};

class CastlePlayer : public scenario::KeyPlayer {
public:
    explicit CastlePlayer(eng::World& world) : KeyPlayer(world) {}

    eng::GameObject* hero() { return world_.FindWithTag("Player"); }
    game::StatusC* status() {
        eng::GameObject* h = hero();
        return h ? h->GetComponent<game::StatusC>() : nullptr;
    }

    std::map<std::string, int> wardenCasts;  // attack objects the Warden stamped, by name
    std::map<std::string, int> spawned;      // every attack object and corpse, by name
    bool wardenDown = false;

private:
    size_t leg_ = 0;
    int repath_ = 0;
    bool swingHeld_ = false, healHeld_ = false;
    int turning_ = 0;  // frames spent turning toward a foe
    int stalled_ = 0;  // frames of swings that did not hurt the foe
    int lastFoeHealth_ = 0;
    int backOff_ = 0;  // frames left of stepping back south
    uint64_t lastSeen_ = 0;

    bool SawEveryWardenSkill() {
        for (const char* skill : kWardenSkills)
            if (wardenCasts[skill] == 0) return false;
        return true;
    }

    eng::GameObject* NearestFoe(Vec3 at, float radius) {
        eng::GameObject* best = nullptr;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            auto* s = m->GetComponent<game::StatusC>();
            Vec3 d = m->transform().position() - at;
            d.y = 0;
            if (s && !s->dead && !m->destroying() && glm::length(d) < radius && InSight(at, *m))
                best = m, radius = glm::length(d);
        }
        return best;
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

    void WalkTo(eng::InputSession& in, Vec3 at, Vec3 goal) {
        if (--repath_ <= 0) {
            repath_ = 20;
            path_.clear();
            world_.Get<eng::NavWorld>().CalculatePath(at, goal, path_);
        }
        Hold(in, Steer(NextCorner(at, goal) - at));
    }

    void Decide(eng::InputSession& in) override {
        if (swingHeld_) in.KeyUp("j"), swingHeld_ = false;
        if (healHeld_) in.KeyUp("3"), healHeld_ = false;
        eng::GameObject* h = hero();
        game::StatusC* s = status();
        if (!h || !s || s->dead) return Hold(in, {});
        Vec3 at = h->transform().position();
        if (s->health * 100 < s->maxHealth * 40 && s->mana >= 20) {
            Hold(in, {});
            in.KeyDown("3");
            healHeld_ = true;
            return;
        }
        if (backOff_ > 0) {
            --backOff_;
            return Hold(in, Steer(Vec3(0, 0, -1)));
        }
        // In the throne room the Warden is the foe wherever it stands.
        eng::GameObject* foe = NearestFoe(at, 7);
        if (eng::GameObject* warden = world_.Find("Warden"); !foe && warden && at.z > 82) foe = warden;
        if (foe) {
            Vec3 d = foe->transform().position() - at;
            d.y = 0;
            // A careful player watches the Warden from six to nine metres until it has seen
            // all its skills.
            if (foe->name == "Warden" && !SawEveryWardenSkill()) {
                if (glm::length(d) < 6) return Hold(in, Steer(-d));
                if (glm::length(d) > 9) return WalkTo(in, at, foe->transform().position());
                return Hold(in, {});
            }
            if (glm::length(d) > kReach) return WalkTo(in, at, foe->transform().position());
            Vec3 facing = h->transform().forward();
            facing.y = 0;
            // A step to face it first (the swing goes where the hero looks), then the sword anyway.
            if (glm::dot(glm::normalize(d), glm::normalize(facing)) < 0.8f && ++turning_ < 15)
                return Hold(in, Steer(d));
            turning_ = 0;
            // Swinging for three seconds without a scratch (a door frame takes the blows):
            // step back a second and come again.
            int foeHealth = foe->GetComponent<game::StatusC>()->health;
            stalled_ = foeHealth == lastFoeHealth_ ? stalled_ + 1 : 0;
            lastFoeHealth_ = foeHealth;
            if (stalled_ > 180) backOff_ = 60, stalled_ = 0;
            Hold(in, {});
            in.KeyDown("j");
            swingHeld_ = true;
            return;
        }
        while (leg_ + 1 < kRoute.size() && glm::length(Vec3(kRoute[leg_].x - at.x, 0, kRoute[leg_].z - at.z)) < 1.0f)
            ++leg_, repath_ = 0;
        WalkTo(in, at, kRoute[leg_]);
    }

    void Count() override {
        uint64_t newest = lastSeen_;
        eng::GameObject* warden = world_.Find("Warden");
        for (eng::GameObject* o : world_.objects()) {
            if (o->creationOrder() <= lastSeen_) continue;
            newest = std::max(newest, o->creationOrder());
            ++spawned[o->name];
            if (o->name == "WardenCorpse(Clone)") wardenDown = true;
            if (auto* payload = o->GetComponent<game::BulletStatusC>();
                payload && warden && payload->shooter.get() == warden)
                ++wardenCasts[o->name];
        }
        lastSeen_ = newest;
    }
};

class CastleCrossing : public test::WorldTest {
protected:
    void SetUp() override { ASSERT_TRUE(world().LoadScene("Castle")); }
};

TEST_F(CastleCrossing, ASeasonedHeroCrossesTheHazardsAndDefeatsTheWardenAfterEachOfItsSkills) {
    CastlePlayer player(world());
    player.Step();
    game::StatusC* s = player.status();
    ASSERT_NE(s, nullptr);
    s->gainEXP(1200);  // level 7 from the base camp's thresholds
    s->atk += 20;
    s->def += 10;
    s->mdef += 8;
    const int arrivedLevel = s->level;
    int lowest = s->health, burns = 0, stings = 0;
    // Hits the hero takes from the zones: a zone's damage shows no pop-up, so count
    // health drops while standing on one.
    const int limit = 6 * 60 * 60;
    int frame = 0;
    for (; frame < limit && !player.wardenDown; ++frame) {
        int before = player.status()->health;
        player.Step();
        game::StatusC* now = player.status();
        ASSERT_TRUE(now && !now->dead) << "the hero died at " << world().time.time << " s";
        lowest = std::min(lowest, now->health);
        if (now->health < before) {
            Vec3 p = player.hero()->transform().position();
            if (p.z > 34 && p.z < 58) ++burns;
            if (p.z > 58 && p.z < 82) ++stings;
        }
    }
    EXPECT_TRUE(player.wardenDown) << "after " << world().time.time << " s";
    for (const char* skill : kWardenSkills) EXPECT_GE(player.wardenCasts[skill], 1) << skill;
    EXPECT_GE(player.spawned["Arrow(Clone)"], 10) << "the slits kept shooting";
    EXPECT_GT(burns, 0) << "the fire hall hurt the hero";
    EXPECT_GT(stings, 0) << "the cistern hurt the hero";
    EXPECT_GE(player.spawned["TurretBolt(Clone)"], 1);
    EXPECT_GE(player.spawned["FireBurst(Clone)"] + player.spawned["PoisonCloud(Clone)"], 1) << "grunts cast too";
    std::string complaints;
    for (const eng::Log::Line& line : world().log.lines())
        if (line.level != eng::LogLevel::Info) complaints += line.text + "\n";
    EXPECT_EQ(complaints, "");
    std::printf(
        "crossed in %.1f s at level %d (arrived %d), lowest health %d; warden casts: nova %d, turret %d, orb %d, "
        "cloud %d; arrows %d, turret bolts %d\n",
        double(world().time.time), player.status()->level, arrivedLevel, lowest, player.wardenCasts[kWardenSkills[0]],
        player.wardenCasts[kWardenSkills[1]], player.wardenCasts[kWardenSkills[2]],
        player.wardenCasts[kWardenSkills[3]], player.spawned["Arrow(Clone)"], player.spawned["TurretBolt(Clone)"]);
}

}  // namespace
