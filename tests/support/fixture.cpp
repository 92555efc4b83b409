/*
 * Builds worlds that read content/ through an in-memory overlay, and fills them with objects and
 * scenes written as JSON. The fixture shares one overlay with its world, so added files outlive a
 * change of world. Spawned objects pass through templates, whose generated paths come from one
 * counter and so stay distinct.
 */
#include "tests/support/fixture.h"

#include <nlohmann/json.hpp>

#include "engine/core/loader.h"
#include "engine/engine.h"
#include "engine/platform/files.h"
#include "game/register.h"

namespace test {

std::shared_ptr<eng::MemoryFileSource> ContentFiles() {
    return std::make_shared<eng::MemoryFileSource>(std::make_shared<eng::DiskFileSource>(ARPG_CONTENT_DIR));
}

std::unique_ptr<eng::World> MakeWorld(uint64_t seed, std::shared_ptr<eng::MemoryFileSource> files,
                                      const std::string& prefsPath) {
    // Without a source passed in, the world gets an overlay of its own and shares no added files
    // with another world.
    if (!files) files = ContentFiles();
    auto world = std::make_unique<eng::World>(eng::WorldOptions{files, seed});
    world->log.echoLevel = eng::LogLevel::Error;
    eng::EngineOptions options;
    options.prefsPath = prefsPath;
    eng::InstallEngine(*world, options);
    game::Register(*world);
    return world;
}

WorldTest::WorldTest() : files_(ContentFiles()) { world_ = MakeWorld(1, files_); }

WorldTest::~WorldTest() = default;

void WorldTest::AddFile(std::string path, std::string text) { files_->Add(std::move(path), std::move(text)); }

eng::TemplateRef WorldTest::Template(std::string_view json, std::string path) {
    if (path.empty()) path = "test/template" + std::to_string(++templateCount_);
    return world_->templates().AddFromJson(path, json);
}

eng::GameObject& SpawnJson(eng::World& world, std::string_view json, const std::string& path) {
    eng::TemplateRef t = world.templates().AddFromJson(path, json);
    eng::GameObject* root = t.get();
    // Passing the root's own position and rotation places the object where its JSON puts it.
    eng::GameObject* o = world.Instantiate(t, root->transform().localPosition(), root->transform().localRotation());
    o->name = root->name;
    return *o;
}

eng::GameObject& WorldTest::Spawn(std::string_view json) {
    return SpawnJson(*world_, json, "test/template" + std::to_string(++templateCount_));
}

bool WorldTest::LoadSceneJson(const std::string& name, std::string_view json) {
    AddFile("scenes/" + name + ".json", std::string(json));
    nlohmann::json build = {{"scenes", world_->buildScenes()}};
    // A negative index means the name is not listed yet, so loading the same scene twice adds no
    // duplicate.
    if (world_->SceneIndex(name) < 0) build["scenes"].push_back(name);
    AddFile("build.json", build.dump());
    // The build list is read when a world starts: start a fresh one that sees it.
    world_.reset();
    // References to the earlier world or its objects are dead by now, so fetch them again after
    // loading a scene.
    world_ = MakeWorld(1, files_);
    return world_->LoadScene(std::string_view(name));
}

void WorldTest::Frames(int count, float step) {
    for (int i = 0; i < count; ++i) world_->Step(step);
}

void WorldTest::Seconds(float seconds, float step) {
    // The microsecond of slack absorbs rounding: a hundred steps of 0.01f sum to just under 1,
    // which would otherwise cost a 101st frame.
    double end = world_->time.unscaledTimeExact + seconds - 1e-6;
    while (world_->time.unscaledTimeExact < end) world_->Step(step);
}

}  // namespace test
