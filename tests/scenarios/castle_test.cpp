// The shipped castle as a place: a walkable way from the gate to the throne, the
// hazards of each hall where they belong, arrows that really cross the corridor, and
// the Warden with its four skills.
#include <gtest/gtest.h>

#include <map>

#include "engine/nav/nav_world.h"
#include "game/enemies/damage_zone.h"
#include "game/enemies/monster_skill.h"
#include "game/enemies/trap_shot.h"
#include "game/enemies/turret.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

// Loads the Castle scene afresh for each test and checks its layout by position along z, the axis
// that runs from gate to throne. One test asks the nav world for a path, one counts hazard
// components per hall through CountIn, and one steps frames to follow arrows along x.
class Castle : public test::WorldTest {
protected:
    void SetUp() override { ASSERT_TRUE(world().LoadScene("Castle")); }
    template <class T>
    int CountIn(float z0, float z1) {
        int n = 0;
        for (T* c : world().FindObjectsOfType<T>()) {
            float z = c->transform().position().z;
            // Half-open range: an object at exactly z = 34 counts for the fire hall and not for
            // the arrow corridor, so adjoining halls never share one.
            if (z >= z0 && z < z1) ++n;
        }
        return n;
    }
};

TEST_F(Castle, TheWayFromTheGateToTheThroneIsWalkable) {
    std::vector<Vec3> path;
    ASSERT_TRUE(world().Get<eng::NavWorld>().CalculatePath({0, 0, -3}, {0, 0, 100}, path));
    ASSERT_FALSE(path.empty());
    // A non-empty path can still stop short, so its last point must lie within a metre of the
    // throne.
    EXPECT_LT(glm::length(path.back() - Vec3(0, 0, 100)), 1.0f);
}

TEST_F(Castle, EachHallHasItsHazards) {
    struct Hall {
        const char* name;
        float z0, z1;
        // A 0 sets no demand, since every count is at least 0.
        int traps, zones, turrets, casters;  // at least
    } halls[] = {{"arrow corridor", 12, 34, 6, 0, 0, 0},
                 {"fire hall", 34, 58, 0, 10, 0, 2},
                 {"poison cistern", 58, 82, 6, 4, 2, 3},
                 {"throne room", 82, 108, 0, 4, 0, 1}};
    for (const Hall& h : halls) {
        EXPECT_GE(CountIn<game::TrapShotC>(h.z0, h.z1), h.traps) << h.name;
        EXPECT_GE(CountIn<game::DamageAreaC>(h.z0, h.z1), h.zones) << h.name;
        EXPECT_GE(CountIn<game::TurretC>(h.z0, h.z1), h.turrets) << h.name;
        EXPECT_GE(CountIn<game::MonsterSkillC>(h.z0, h.z1), h.casters) << h.name;
    }
    eng::GameObject* warden = world().Find("Warden");
    ASSERT_NE(warden, nullptr);
    EXPECT_EQ(warden->GetComponent<game::MonsterSkillC>()->skillSet.size(), 4u);
}

TEST_F(Castle, ArrowsFromTheSlitsCrossTheCorridor) {
    std::map<uint64_t, float> startX;  // each arrow's first position across the corridor
    float farthest = 0;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Frames(1);
        for (eng::GameObject* o : world().objects()) {
            if (o->name != "Arrow(Clone)" || o->destroying()) continue;
            float x = o->transform().position().x;
            // emplace leaves an existing entry alone, so the stored x stays the arrow's first one:
            // first seen at -3 and now at 2.5, it has flown 5.5.
            auto it = startX.emplace(o->creationOrder(), x).first;
            farthest = std::max(farthest, std::abs(x - it->second));
        }
    }
    EXPECT_GE(startX.size(), 6u) << "every slit shot";
    EXPECT_GT(farthest, 5.0f) << "arrows leave the slits and fly most of the corridor's 7 m";
}

}  // namespace
