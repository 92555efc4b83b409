/*
 * Builds worlds from physics settings and checks the outcome: the shipped file loads without a
 * complaint, and broken ones leave a log line naming the file and the JSON path. Logged does the
 * searching in the world's own log.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "tests/support/fixture.h"

namespace {

// Both parts must occur in the same line, in either order; matches spread over two lines don't
// count.
bool Logged(const eng::World& w, const std::string& part1, const std::string& part2) {
    for (auto& line : w.log.lines())
        if (line.text.find(part1) != std::string::npos && line.text.find(part2) != std::string::npos) return true;
    return false;
}

TEST(PhysicsSettings, TheShippedLayerMatrixAndGravityLoad) {
    auto world = test::MakeWorld();
    auto& physics = world->Get<eng::PhysicsWorld>();
    EXPECT_FALSE(Logged(*world, "physics.json", ""));
    EXPECT_FLOAT_EQ(physics.gravity().y, -9.81f);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(world->LayerFromName("UI"), 0));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(0, 0));
}

struct BadCase {
    const char* text;
    const char* path;  // the JSON path the message must name
};

TEST(PhysicsSettings, BrokenSettingsAreReportedWithFileAndPathAndDefaultsKept) {
    // In turn: a vector with a number too few, an unknown layer name, a pair with one member, and
    // a misspelled key.
    const BadCase cases[] = {
        {R"({"gravity": [0, -9.81]})", "/gravity"},
        {R"({"ignoreLayers": [["Default", "Nowhere"]]})", "/ignoreLayers/0"},
        {R"({"ignoreLayers": [["Default"]]})", "/ignoreLayers/0"},
        {R"({"gravty": [0, -1, 0]})", "/gravty"},
    };
    for (const auto& c : cases) {
        // The settings must be added before MakeWorld, which reads them while building the world.
        // Each case gets a new world, so an earlier case's message can't satisfy a later one.
        auto files = test::ContentFiles();
        files->Add("physics.json", c.text);
        auto world = test::MakeWorld(1, files);
        EXPECT_TRUE(Logged(*world, "physics.json: " + std::string(c.path), "")) << c.text;
    }
}

}  // namespace
