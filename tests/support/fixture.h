#pragma once
// The fixture every test uses: a fresh World with the engine and the game
// installed, reading the real content/ folder with in-memory files on top.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace test {

class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    eng::World& world() { return *world_; }
    // Adds a file over content/, visible to loads from now on.
    void AddFile(std::string path, std::string text);
    // A template from a JSON text.
    eng::TemplateRef Template(std::string_view json, std::string path = "");
    // Instantiates a JSON object as a live object at the origin (woken before it returns).
    eng::GameObject& Spawn(std::string_view json);
    // Loads a scene written as JSON text under the given name (added to the build list).
    bool LoadSceneJson(const std::string& name, std::string_view json);
    // Runs frames of `dt` seconds each.
    void Frames(int count, float dt = 1.0f / 60.0f);
    // Runs frames until `seconds` of unscaled time have passed.
    void Seconds(float seconds, float dt = 1.0f / 60.0f);

    float dt = 1.0f / 60.0f;

private:
    std::shared_ptr<eng::MemoryFileSource> files_;
    std::unique_ptr<eng::World> world_;
    int templateCount_ = 0;
};

// Instantiates a JSON object as a live object (woken) under its own name, through a template
// added at `path`.
eng::GameObject& SpawnJson(eng::World& world, std::string_view json, const std::string& path);

// A world of its own, for tests that need two in turn (determinism) or none of the fixture;
// `prefsPath` puts its PrefStore on that file (memory when empty).
std::unique_ptr<eng::World> MakeWorld(uint64_t seed = 1, std::shared_ptr<eng::MemoryFileSource> files = nullptr,
                                      const std::string& prefsPath = {});
std::shared_ptr<eng::MemoryFileSource> ContentFiles();

}  // namespace test
