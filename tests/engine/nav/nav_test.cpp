/*
 * Bakes walkable meshes from box colliders and checks how agents walk on them, then how scenes get
 * their mesh from settings or from shipped files. Most tests place boxes, bake, add an agent and
 * run frames. The order matters, because a box added after a bake is not in the mesh until the
 * next one. The scene tests load JSON instead, and the load itself provides the mesh. The final
 * test makes its own worlds and compares the shipped files with the meshes in use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

class NavTest : public test::WorldTest {
protected:
    eng::NavWorld& nav() { return world().Get<eng::NavWorld>(); }
    // The position is the box's middle, so a floor 1 m thick has to sit at y = -0.5 for its top to
    // be at 0.
    void Box(Vec3 position, Vec3 size) {
        auto& o = world().CreateObject("Box");
        o.transform().SetPosition(position);
        o.AddComponent<eng::BoxCollider>().size = size;
    }
    // A 20 x 20 m floor with its top at y = 0 and a 6 m wide wall across the middle.
    void Arena() {
        Box({0, -0.5f, 0}, {20, 1, 20});
        Box({0, 1, 0}, {6, 2, 1});
        ASSERT_TRUE(nav().Bake());
    }
    // Gives back the agent so a test can tune its fields before sending it off. Called before any
    // bake, it yields an agent that is on no mesh.
    eng::NavMeshAgent& Agent(Vec3 at) {
        auto& o = world().CreateObject("Agent");
        o.transform().SetPosition(at);
        return o.AddComponent<eng::NavMeshAgent>();
    }
};

TEST_F(NavTest, AnAgentWalksAroundAnObstacleToItsDestination) {
    Arena();
    auto& agent = Agent({0, 0, -5});
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent.hasPath());
    // Around the wall's end: longer than the straight 10 m.
    EXPECT_GT(agent.remainingDistance(), 2 * std::sqrt(3.4f * 3.4f + 5 * 5) - 0.5f);
    float closestToWall = 1e9f;
    // At most 480 frames, so an agent that never arrives fails the checks below instead of hanging
    // the test.
    for (int i = 0; i < 60 * 8 && agent.hasPath(); ++i) {
        Frames(1);
        Vec3 p = agent.transform().position();
        // Distance outside the wall's footprint (x in [-3, 3], z in [-0.5, 0.5]).
        float dx = std::max(std::fabs(p.x) - 3, 0.0f), dz = std::max(std::fabs(p.z) - 0.5f, 0.0f);
        // Zero would mean the agent's middle was inside the wall's outline. The smallest value
        // over the whole walk is kept, since the end position alone would not show a cut corner.
        closestToWall = std::min(closestToWall, std::sqrt(dx * dx + dz * dz));
    }
    Vec3 p = agent.transform().position();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(p.x, 0, 0.1f);
    EXPECT_NEAR(p.z, 5, 0.1f);
    EXPECT_NEAR(p.y, 0, 0.15f);
    EXPECT_GT(closestToWall, 0.3f);  // kept about the agent radius (0.4) away
    EXPECT_NEAR(agent.remainingDistance(), 0, 1e-6f);
    // It faces where it walked last (toward +z, coming in from the side).
    EXPECT_GT(agent.transform().forward().z, 0.5f);
}

TEST_F(NavTest, BesideACharacterControllerTheAgentLeadsAndTheCapsuleFollows) {
    Box({0, -0.5f, 0}, {20, 1, 20});
    auto& o = world().CreateObject("Monster");
    o.transform().SetPosition({-5, 0, 0});
    // Raises the capsule's middle 1 m above the object's origin, which stays on the floor where
    // the agent needs it.
    o.AddComponent<eng::CharacterController>().center = {0, 1, 0};
    ASSERT_TRUE(nav().Bake());  // the capsule is not baked as an obstacle
    auto& agent = o.AddComponent<eng::NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    EXPECT_NEAR(agent.remainingDistance(), 10, 0.1f);
    Seconds(5);
    EXPECT_NEAR(o.transform().position().x, 5, 0.1f);
    Frames(2);  // a physics step syncs the capsule
    eng::RaycastHit hit;
    // The ray crosses x = 5 at a height of 1 m. It can report the monster only if the capsule has
    // moved along with the agent.
    ASSERT_TRUE(world().Get<eng::PhysicsWorld>().Raycast({5, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &o);
}

TEST_F(NavTest, SpeedAndStoppingDistanceShapeTheWalk) {
    Box({0, -0.5f, 0}, {40, 1, 40});
    ASSERT_TRUE(nav().Bake());
    auto& agent = Agent({-10, 0, 0});
    agent.speed = 2;
    // At 100 m/s² the agent reaches 2 m/s in 0.02 s, so starting up hardly costs any distance: 2
    // m/s for 2 s takes it from -10 to about -6.
    agent.acceleration = 100;
    agent.stoppingDistance = 1;
    agent.SetDestination({10, 0, 0});
    Seconds(2);
    EXPECT_NEAR(agent.transform().position().x, -6, 0.3f);  // 2 m/s for 2 s
    EXPECT_NEAR(glm::length(agent.velocity()), 2, 0.01f);
    // The 19 m to the stopping point take about 9.5 s at 2 m/s, and 14 s have passed by now, so
    // the agent has had time to stop.
    Seconds(12);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(agent.transform().position().x, 9, 0.1f);  // stopped 1 m short
}

TEST_F(NavTest, ResetPathStopsAndWarpPlaces) {
    Arena();
    auto& agent = Agent({-8, 0, -8});
    agent.SetDestination({8, 0, 8});
    Seconds(0.5f);
    agent.ResetPath();
    Vec3 stopped = agent.transform().position();
    Seconds(1);
    EXPECT_FALSE(agent.hasPath());
    // Equality, not nearness: after ResetPath the agent may not coast any further.
    EXPECT_EQ(agent.transform().position(), stopped);
    ASSERT_TRUE(agent.Warp({5, 3, -5}));  // above the floor: put on it
    EXPECT_NEAR(agent.transform().position().x, 5, 1e-3f);
    EXPECT_NEAR(agent.transform().position().y, 0, 0.15f);
    // A point with no mesh near it is refused, and the agent stays where the previous warp put it.
    EXPECT_FALSE(agent.Warp({100, 0, 100}));
    EXPECT_NEAR(agent.transform().position().x, 5, 1e-3f);
}

TEST_F(NavTest, AnAgentMovedByCodeContinuesFromThere) {
    Arena();
    auto& agent = Agent({-8, 0, -8});
    agent.SetDestination({-8, 0, 8});
    Seconds(0.5f);
    // The first path ran along x = -8, clear of the wall. From here the straight line to the goal
    // passes through the origin, where the wall stands, so the agent has to plan a new way and
    // cannot just head for the goal.
    agent.transform().SetPosition({8, 0, -8});  // carried away
    Seconds(10);
    Vec3 p = agent.transform().position();
    EXPECT_NEAR(p.x, -8, 0.1f);
    EXPECT_NEAR(p.z, 8, 0.1f);
}

TEST_F(NavTest, AnUnreachableDestinationGivesAPathAsNearAsPossible) {
    Arena();
    // The floor ends at z = 10 and this one begins at z = 35. Arena has already baked, so a second
    // bake is needed to bring the island into the mesh.
    Box({0, -0.5f, 40}, {10, 1, 10});  // an island
    ASSERT_TRUE(nav().Bake());
    auto& agent = Agent({0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({0, 0, 40}));
    // The call succeeds, but the destination becomes a point on the agent's own side of the gap.
    // Code that needs to know whether the goal is reachable cannot rely on the return value alone.
    EXPECT_LT(agent.destination().z, 10);
    EXPECT_FALSE(agent.SetDestination({0, 0, 200}));  // nowhere near the mesh
}

TEST_F(NavTest, WithoutAMeshAgentsStandStill) {
    auto& agent = Agent({0, 0, 0});
    EXPECT_FALSE(nav().hasNavMesh());
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
    Seconds(0.5f);
    EXPECT_EQ(agent.transform().position(), Vec3(0, 0, 0));
}

TEST_F(NavTest, ASceneBakesItsMeshWithItsNavSettingsWhenItLoads) {
    ASSERT_TRUE(LoadSceneJson("NavScene", R"({
        "settings": { "nav": { "agentRadius": 1.0 } },
        "objects": [
            { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
              "components": [ { "type": "BoxCollider", "fields": { "size": [20, 1, 20] } } ] },
            { "name": "Wall", "transform": { "position": [0, 1, 0] },
              "components": [ { "type": "BoxCollider", "fields": { "size": [6, 2, 1] } } ] }
        ] })"));
    EXPECT_TRUE(nav().hasNavMesh());
    EXPECT_FLOAT_EQ(nav().settings.agentRadius, 1.0f);
    // The scene does not name this setting, so it keeps its default.
    EXPECT_FLOAT_EQ(nav().settings.agentClimb, 0.4f);
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav().CalculatePath({0, 0, -5}, {0, 0, 5}, corners));
    // The start, at least one bend and the end. Two corners would be a straight line through the
    // wall.
    ASSERT_GE(corners.size(), 3u);
    // The path rounds the wall's end a whole radius out.
    float widest = 0;
    for (Vec3 c : corners) widest = std::max(widest, std::fabs(c.x));
    // The wall ends at 3 m and the radius adds 1, so the bend lies near 4. With the default radius
    // of 0.4 it would be near 3.4 and fail.
    EXPECT_GT(widest, 3.8f);
}

TEST_F(NavTest, ABrokenNavSectionIsReportedWithItsFileAndPath) {
    LoadSceneJson("BadNav", R"({ "settings": { "nav": { "agentRadious": 1 } }, "objects": [] })");
    bool reported = false;
    for (auto& line : world().log.lines())
        if (line.text.find("BadNav") != std::string::npos && line.text.find("agentRadious") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
    // The misspelled key changes nothing: the radius stays at its default.
    EXPECT_FLOAT_EQ(nav().settings.agentRadius, 0.4f);
}

// A shipped mesh file: the tag, format 1 and the input key it was baked from, then data.
std::string ShippedFile(uint64_t key, const std::string& data) {
    std::string f = "arpgnav\n";
    const uint32_t format = 1;
    // The numbers are copied as they lie in memory, so the header is 8 + 4 + 8 = 20 bytes in the
    // machine's own byte order.
    f.append(reinterpret_cast<const char*>(&format), sizeof format);
    f.append(reinterpret_cast<const char*>(&key), sizeof key);
    return f + data;
}

// The wall's position "[0, 1, 0]" has to occur exactly in this spelling, because the test below
// finds it by text and replaces its 9 characters.
constexpr const char* kWalledScene = R"({
        "objects": [
            { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
              "components": [ { "type": "BoxCollider", "fields": { "size": [20, 1, 20] } } ] },
            { "name": "Wall", "transform": { "position": [0, 1, 0] },
              "components": [ { "type": "BoxCollider", "fields": { "size": [6, 2, 1] } } ] }
        ] })";

TEST_F(NavTest, AShippedMeshOfOtherGeometryOrNotAMeshIsLeftAndTheSceneBakesItsOwn) {
    struct Case {
        const char* name;
        std::string file;
        // True when the file should be reported as no mesh. A well-formed file with another key is
        // passed over without a word.
        bool warned;
    };
    // The third file is as long as the first, since 72 bytes stand for the key and 64 bytes of
    // data. It differs in its format number, so the length cannot be what gives it away.
    const Case cases[] = {
        {"baked from other input", ShippedFile(0x1234, std::string(64, 'x')), false},
        {"not a mesh file", "hello", true},
        {"an unknown format", "arpgnav\n" + std::string(4, '\x07') + std::string(72, 'x'), true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number goes up here, so the first scene is "Walled0" while its wall stands at z = 1.
        // The path ends below use the same n and stay 5 m either side of the wall.
        const std::string scene = "Walled" + std::to_string(n++);
        AddFile("nav/" + scene + ".navmesh", c.file);
        // Each a little apart, so none comes from the bake cache.
        std::string json = kWalledScene;
        json.replace(json.find("[0, 1, 0]"), 9, "[0, 1, " + std::to_string(n) + "]");
        ASSERT_TRUE(LoadSceneJson(scene, json));
        ASSERT_TRUE(nav().hasNavMesh());
        std::vector<Vec3> corners;
        ASSERT_TRUE(nav().CalculatePath({0, 0, float(n) - 5}, {0, 0, float(n) + 5}, corners));
        EXPECT_GE(corners.size(), 3u) << "rounds the wall";
        const std::string warning = "nav/" + scene + ".navmesh is not a baked navigation mesh; baking it anew";
        EXPECT_EQ(world().log.Count(warning), c.warned ? 1 : 0);
    }
}

TEST_F(NavTest, ASceneGivesTheSameBakeInputWhateverWasLoadedBefore) {
    // Two floors and a wall, in an order that slots freed in reverse would turn around.
    const std::string camp = R"({ "objects": [
        { "name": "Floor", "components": [ { "type": "BoxCollider", "fields": { "center": [0, -0.5, 0], "size": [20, 1, 20] } } ] },
        { "name": "Wall", "components": [ { "type": "BoxCollider", "fields": { "center": [0, 1, 0], "size": [6, 2, 1] } } ] },
        { "name": "Terrace", "components": [ { "type": "BoxCollider", "fields": { "center": [15, 0, 0], "size": [10, 1, 10] } } ] } ] })";
    std::string crowd = R"({ "objects": [)";
    for (int i = 0; i < 6; ++i)
        crowd += std::string(i ? "," : "") + R"({ "name": "Crate", "transform": { "position": [)" + std::to_string(i) +
                 R"(, 0, 3] }, "components": [ { "type": "BoxCollider" } ] })";
    crowd += "] }";
    // Takes the vertices and indices in the order the physics world hands them out. That order is
    // part of what is compared.
    auto input = [&] {
        std::pair<std::vector<Vec3>, std::vector<int>> in;
        world().Get<eng::PhysicsWorld>().CollectStaticGeometry(in.first, in.second);
        return in;
    };
    ASSERT_TRUE(LoadSceneJson("Crowd", crowd));
    ASSERT_TRUE(LoadSceneJson("Camp", camp));  // a fresh world: the camp alone
    const auto alone = input();
    // Two empty results would be equal too and prove nothing.
    ASSERT_FALSE(alone.second.empty());
    // Now the camp follows the crowd in the same world, where the six crates have just been
    // removed.
    ASSERT_TRUE(world().LoadScene("Crowd"));
    ASSERT_TRUE(world().LoadScene("Camp"));
    EXPECT_TRUE(input() == alone) << "the scene's geometry in another order";
}

TEST(ShippedNavMeshes, EverySceneStartedAloneWalksItsShippedMeshBakedFromItsCurrentGeometry) {
    // Recast rounds differently on other CPUs: only the shipped mesh is the same everywhere.
    // A scene whose geometry changed needs `arpg --headless --bake-nav content/nav`.
    const std::vector<std::string> scenes = test::MakeWorld()->buildScenes();
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        // A new world for each scene, so nothing loaded earlier can affect the mesh.
        auto world = test::MakeWorld();
        ASSERT_TRUE(world->LoadScene(std::string_view(scene)));
        std::string inUse;
        if (!world->Get<eng::NavWorld>().WriteBaked(inUse)) continue;  // nothing to walk on
        std::optional<std::string> shipped = world->files().Read(eng::NavWorld::BakedPath(scene));
        ASSERT_TRUE(shipped) << "no shipped mesh";
        // If the geometry no longer matches the file's key, the scene bakes its own mesh, and the
        // bytes in use differ from the shipped ones. Comparing inside EXPECT_TRUE keeps binary
        // data out of the failure text.
        EXPECT_TRUE(*shipped == inUse) << "the shipped mesh is out of date";
    }
}

}  // namespace
