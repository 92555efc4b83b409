// arpg: the game. With --headless it runs the same simulation with no window.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "engine/core/hash.h"
#include "engine/core/loader.h"
#include "engine/engine.h"
#include "engine/platform/files.h"
#include "game/register.h"

namespace {

struct Options {
    bool headless = false;
    std::string scene;
    int frames = 0;  // 0: run until quit (window) or 600 (headless)
    uint64_t seed = 1;
    std::string prefs;
    float dt = 1.0f / 60.0f;
    std::string content = ARPG_CONTENT_DIR;
};

int RunHeadless(eng::World& world, const Options& o) {
    int frames = o.frames > 0 ? o.frames : 600;
    for (int i = 0; i < frames; ++i) world.Step(o.dt);
    std::printf("arpg: scene %s, %d frames, %.2f s game time, %zu objects, world hash %016llx\n",
                world.activeScene().c_str(), world.time.frameCount, double(world.time.time), world.objectCount(),
                static_cast<unsigned long long>(eng::HashWorld(world)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"arpg: a 3D action role-playing game"};
    app.add_flag("--headless", o.headless, "Run the simulation without a window");
    app.add_option("--scene", o.scene, "Scene to start in (a name from content/build.json)");
    app.add_option("--frames", o.frames, "Number of frames to run, then exit");
    app.add_option("--seed", o.seed, "Seed of the world's random generator");
    app.add_option("--prefs", o.prefs, "PrefStore file (default: the user's data folder)");
    app.add_option("--dt", o.dt, "Frame step in seconds for headless runs")->check(CLI::Range(0.001f, 0.5f));
    app.add_option("--content", o.content, "Content folder");
    CLI11_PARSE(app, argc, argv);

    try {
        auto files = std::make_shared<eng::DiskFileSource>(o.content);
        eng::World world({files, o.seed});
        world.log.echoLevel = eng::LogLevel::Info;
        eng::EngineOptions engine;
        engine.headless = o.headless;
        engine.prefsPath = o.prefs.empty() ? eng::DefaultPrefsPath() : o.prefs;
        eng::InstallEngine(world, engine);
        game::Register(world);

        std::string scene = o.scene;
        if (scene.empty() && !world.buildScenes().empty()) scene = world.buildScenes().front();
        if (!scene.empty() && !world.LoadScene(std::string_view(scene))) return 2;

        if (!o.headless) std::printf("arpg: the window arrives with the renderer; running headless\n");
        return RunHeadless(world, o);
    } catch (const eng::LoadError& e) {
        std::fprintf(stderr, "arpg: %s\n", e.what());
        return 2;
    }
}
