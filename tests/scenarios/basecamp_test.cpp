// The base camp scene as shipped: it loads cleanly, its spawn points are where the game
// looks for them, the navigation mesh leads from the camp into every lair through the
// arena gate, its walls stop rays, and a character dropped at the hero's spawn lands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

// Checks the shipped base camp by loading it into a new world for each test and asking the engine
// about it. Spawn points are found by names built from a kind and a number, such as "SpawnBrute1",
// and their positions feed the navigation queries. Walls are probed with rays, and the last two
// tests step frames while a dropped body falls. Positions are in world space, with the arena lying
// north (+Z) of its south wall.
const char* const kKinds[] = {"Brute", "Biter", "Caster"};
constexpr float kSouthWallZ = 31.6f;  // centre line of the arena's south wall, which holds the gate
// Crossings are compared by the size of their x alone, so this takes the gate to be centred on x =
// 0.
constexpr float kGateHalfWidth = 2.1f;

class BaseCamp : public test::WorldTest {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs against a scene
    // that failed to load.
    void SetUp() override { ASSERT_TRUE(world().LoadScene("BaseCamp")); }

    // A missing object is recorded as a failure, but the test goes on with the origin as its
    // position.
    Vec3 PointOf(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->transform().position() : Vec3(0);
    }

    // The spawner puts the hero on the spawn point on the first frame; these tests want it bare.
    void ClearTheHeroSpawn() {
        // The hero exists only after this first frame. The frame after Destroy lets the removal
        // take effect before a body is dropped on the same spot.
        Frames(1);
        if (eng::GameObject* hero = world().FindWithTag("Player")) world().Destroy(*hero);
        Frames(1);
    }
};

TEST_F(BaseCamp, LoadsAndRunsWithoutAWarning) {
    Frames(30);
    // Joining the lines makes a failure print every complaint, not just the first.
    std::string complaints;
    for (const eng::Log::Line& line : world().log.lines())
        if (line.level != eng::LogLevel::Info) complaints += line.text + "\n";
    EXPECT_EQ(complaints, "");
}

TEST_F(BaseCamp, HasTheHeroSpawnInTheCampAndThreeTaggedSpawnsPerMonsterKindInTheArena) {
    Vec3 hero = PointOf("PlayerSpawnPointC");
    EXPECT_LT(glm::length(Vec3(hero.x, 0, hero.z)), 12.0f) << "inside the camp's fence";
    for (const char* kind : kKinds) {
        std::string tag = std::string("Spawn") + kind;
        // The count catches a surplus spawn, which the lookups by name below would miss.
        EXPECT_EQ(world().FindGameObjectsWithTag(tag).size(), 3u) << tag;
        for (int i = 1; i <= 3; ++i) {
            std::string name = tag + std::to_string(i);
            eng::GameObject* o = world().Find(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_EQ(o->tag(), tag);
            Vec3 p = o->transform().position();
            EXPECT_TRUE(p.x > -15 && p.x < 15 && p.z > 32 && p.z < 62) << name << " lies outside the arena";
        }
    }
}

TEST_F(BaseCamp, NavigationLeadsFromTheHeroSpawnIntoEveryLairThroughTheGate) {
    auto& nav = world().Get<eng::NavWorld>();
    ASSERT_TRUE(nav.hasNavMesh());
    Vec3 from = PointOf("PlayerSpawnPointC");
    std::vector<Vec3> corners;
    for (const char* kind : kKinds) {
        for (int i = 1; i <= 3; ++i) {
            std::string name = std::string("Spawn") + kind + std::to_string(i);
            Vec3 to = PointOf(name);
            Vec3 onMesh;
            EXPECT_TRUE(nav.SamplePosition(to, 0.3f, onMesh)) << name << " is not on the navigation mesh";
            // Fatal on failure, because corners.back() below needs a path with at least one
            // corner.
            ASSERT_TRUE(nav.CalculatePath(from, to, corners)) << name;
            Vec3 end = corners.back();
            EXPECT_LT(glm::length(Vec3(end.x - to.x, 0, end.z - to.z)), 0.3f) << "the path to " << name << " stops short";
            // Where the path crosses the arena's south wall, it goes through the gate.
            int crossings = 0;
            for (size_t k = 1; k < corners.size(); ++k) {
                Vec3 a = corners[k - 1], b = corners[k];
                // A positive product means both ends lie on the same side of the wall line. From z
                // 20 to z 40 it is -11.6 * 8.4, a crossing, with t = 11.6 / 20 = 0.58; if x runs
                // from -2 to 3, the path crosses at x = 0.9, inside the gate.
                if ((a.z - kSouthWallZ) * (b.z - kSouthWallZ) > 0) continue;
                float t = (kSouthWallZ - a.z) / (b.z - a.z);
                EXPECT_LT(std::abs(a.x + (b.x - a.x) * t), kGateHalfWidth) << "the path to " << name << " passes a wall";
                ++crossings;
            }
            // Going in, out and in again would count three.
            EXPECT_EQ(crossings, 1) << name;
        }
    }
}

// A respawner puts a monster at a random offset toward +X and +Z from its spawn point.
TEST_F(BaseCamp, EveryMonsterSpawnPointHasThreeMetresOfOpenGroundTowardPlusXAndPlusZ) {
    // Both ends are included: 7 steps per axis, so 49 points for each spawn.
    constexpr float kClear = 3, kStep = 0.5f;
    auto& nav = world().Get<eng::NavWorld>();
    std::vector<Vec3> corners;
    for (const char* kind : kKinds) {
        for (int i = 1; i <= 3; ++i) {
            std::string name = std::string("Spawn") + kind + std::to_string(i);
            Vec3 p = PointOf(name);
            for (float dx = 0; dx <= kClear; dx += kStep) {
                for (float dz = 0; dz <= kClear; dz += kStep) {
                    Vec3 q = p + Vec3(dx, 0, dz), onMesh;
                    // SamplePosition may answer with a nearby point, so a sideways shift of 5 cm
                    // or more counts as blocked. The path must also end at q, which rules out mesh
                    // that can't be reached from the spawn. The order matters: onMesh and corners
                    // are read only after the call that fills them has succeeded.
                    bool open = nav.SamplePosition(q, 0.5f, onMesh) && std::hypot(onMesh.x - q.x, onMesh.z - q.z) < 0.05f &&
                                nav.CalculatePath(p, q, corners) &&
                                std::hypot(corners.back().x - q.x, corners.back().z - q.z) < 0.1f;
                    EXPECT_TRUE(open) << name << " + (" << dx << ", " << dz << ") is blocked";
                }
            }
        }
    }
}

TEST_F(BaseCamp, ArenaWallsStopRaysWithTheWallTagAndTheGateStandsOpen) {
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float minDistance, maxDistance;
    };
    // The last ray starts south of the arena at z 25 and meets the gate line after 6.6 m, so
    // anything closing the gate would fall short of the 35 m minimum.
    const Case cases[] = {
        {"north wall at a joint of two pieces", {5, 2, 59}, {0, 0, 1}, 2, 4},
        {"east wall", {12, 2, 36}, {1, 0, 0}, 2, 4},
        {"west wall", {-12, 2, 36}, {-1, 0, 0}, 2, 4},
        {"south wall beside the gate", {-9, 2, 35}, {0, 0, -1}, 2, 4},
        {"through the gate to the north wall", {0, 2, 25}, {0, 0, 1}, 35, 38},
    };
    auto& physics = world().Get<eng::PhysicsWorld>();
    for (const Case& c : cases) {
        eng::RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(c.origin, c.direction, hit, 60)) << c.what;
        ASSERT_NE(hit.gameObject(), nullptr) << c.what;
        EXPECT_EQ(hit.gameObject()->tag(), "Wall") << c.what << " hit " << hit.gameObject()->name;
        EXPECT_GT(hit.distance, c.minDistance) << c.what;
        EXPECT_LT(hit.distance, c.maxDistance) << c.what;
    }
}

TEST_F(BaseCamp, ACharacterDroppedAtTheHeroSpawnLandsOnTheGround) {
    ClearTheHeroSpawn();
    Vec3 spawn = PointOf("PlayerSpawnPointC");
    // The centre sits at half the height, which puts the capsule's bottom at the object's origin,
    // so position y reads as the height of its feet.
    eng::GameObject& body = Spawn(R"({"name": "Dropped", "components": [{"type": "CharacterController",
        "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}}]})");
    body.transform().SetPosition(spawn + Vec3(0, 2.5f, 0));
    auto* cc = body.GetComponent<eng::CharacterController>();
    ASSERT_NE(cc, nullptr);
    bool grounded = false;
    for (int i = 0; i < 120 && !grounded; ++i) {
        Frames(1);
        grounded = cc->SimpleMove(Vec3(0));
    }
    // Each call overwrites grounded, so the check below judges the last frame rather than the
    // first touch.
    for (int i = 0; i < 30; ++i) {  // and stays there
        Frames(1);
        grounded = cc->SimpleMove(Vec3(0));
    }
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(body.transform().position().y, 0.0f, 0.12f);
    EXPECT_NEAR(body.transform().position().x, spawn.x, 0.01f);
    EXPECT_NEAR(body.transform().position().z, spawn.z, 0.01f);
}

TEST_F(BaseCamp, ARigidCapsuleDroppedAtTheHeroSpawnComesToRestOnTheGround) {
    ClearTheHeroSpawn();
    Vec3 spawn = PointOf("PlayerSpawnPointC");
    // With rotation frozen the capsule can't tip over, so its origin stays at its feet.
    eng::GameObject& body = Spawn(R"({"name": "Dropped", "components": [
        {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}},
        {"type": "Rigidbody", "fields": {"freezeRotation": true}}]})");
    body.transform().SetPosition(spawn + Vec3(0, 2.5f, 0));
    Seconds(2);
    EXPECT_NEAR(body.transform().position().y, 0.0f, 0.05f);
    // Low speed shows it has settled, not merely been caught passing through the right height.
    EXPECT_LT(glm::length(body.GetComponent<eng::Rigidbody>()->velocity()), 0.05f);
}

}  // namespace
