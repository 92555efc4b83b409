// arpg: the game. With --headless it runs the same simulation with no window.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/hash.h"
#include "engine/engine.h"
#include "engine/input/session.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/devtools.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/platform/window.h"
#include "game/flow/new_hero.h"
#include "game/register.h"

namespace {

struct Options {
    bool headless = false;
    std::string scene;
    int frames = 0;  // 0: until the window closes (headless: 600, or the whole replay)
    uint64_t seed = 1;
    std::string prefs;
    float dt = 1.0f / 60.0f;
    std::string content;
    std::string screenshot;
    bool touch = false;
    std::string record;
    std::string replay;
    bool devtools = false;
    std::string scheme = "stick";
    int threads = 0;  // of the physics step's parallel parts; 0: every core
    std::string bakeNav;
    int hashEvery = 0;  // headless: print the world hash every this many frames
    std::string at;     // where a direct start's hero is made: an object's name or "x,y,z,yaw"
    std::string size = "1280x720";  // of the window, in screen points
};

// "WIDTHxHEIGHT" -> the two numbers; false for anything else.
bool ParseSize(const std::string& text, int& w, int& h) {
    char rest = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &rest) == 2 && w >= 320 && h >= 240 && w <= 7680 &&
           h <= 4320;
}

std::string CheckSize(const std::string& text) {
    int w = 0, h = 0;
    return ParseSize(text, w, h) ? std::string() : "a window size is WIDTHxHEIGHT, 320x240 to 7680x4320, not " + text;
}

// Moves the scene's spawn point, where a direct start's hero is made, to `at`: the pose of
// the object of that name, or "x,y,z,yaw" (metres, degrees). False with a message when
// the scene has no spawn point or no such object.
bool MoveSpawnPoint(eng::World& world, const std::string& at) {
    eng::GameObject* point = world.Find("PlayerSpawnPointC");
    if (!point) {
        std::fprintf(stderr, "arpg: --at: %s has no spawn point\n", world.activeScene().c_str());
        return false;
    }
    float x = 0, y = 0, z = 0, yaw = 0;
    char rest = 0;
    if (std::sscanf(at.c_str(), "%f,%f,%f,%f%c", &x, &y, &z, &yaw, &rest) == 4 && std::isfinite(x + y + z + yaw)) {
        point->transform().SetPositionAndRotation(eng::Vec3(x, y, z), eng::Euler(0, yaw, 0));
        return true;
    }
    const eng::GameObject* spot = world.Find(at);
    if (!spot) {
        std::fprintf(stderr, "arpg: --at: no object named \"%s\" in %s\n", at.c_str(), world.activeScene().c_str());
        return false;
    }
    point->transform().SetPositionAndRotation(spot->transform().position(), spot->transform().rotation());
    return true;
}

// The frame times of the run; before the summary line, which replays compare.
void PrintFrameTimes(const eng::World& world) {
    const auto* profiler = world.FindSystem<eng::FrameProfiler>();
    if (!profiler || profiler->frameTimes().frames() == 0) return;
    const eng::FrameTimes& f = profiler->frameTimes();
    std::printf("arpg: frame time over %d frames: mean %.2f ms, median %.2f ms, 95%% within %.2f ms, slowest %.2f ms; "
                "world step mean %.2f ms\n",
                f.frames(), f.meanMs(), f.PercentileMs(0.5), f.PercentileMs(0.95), f.slowestMs(),
                profiler->stepTimes().meanMs());
}

void PrintSummary(const eng::World& world) {
    std::printf("arpg: scene %s, %d frames, %.2f s game time, %zu objects, world hash %016llx\n",
                world.activeScene().c_str(), world.time.frameCount, double(world.time.time), world.objectCount(),
                static_cast<unsigned long long>(eng::HashWorld(world)));
}

// What a replay must start with to reproduce the run.
std::vector<std::pair<std::string, std::string>> LaunchOptions(const Options& o) {
    std::vector<std::pair<std::string, std::string>> options;
    if (!o.scene.empty()) options.emplace_back("scene", o.scene);
    options.emplace_back("scheme", o.scheme);
    return options;
}

int RunHeadless(eng::World& world, const Options& o, eng::InputSession* replay, eng::RecordingFile* recording) {
    eng::FrameProfiler& profiler = world.AddSystem<eng::FrameProfiler>();
    auto timed = [&](auto&& step) {
        profiler.FrameStart();
        const bool more = step();
        const auto now = eng::FrameProfiler::Clock::now();
        profiler.FrameDone(now, now);
        return more;
    };
    // Two runs that should be alike (two machines) are compared frame by frame this way.
    auto hashLine = [&](int frame) {
        if (o.hashEvery > 0 && frame % o.hashEvery == 0)
            std::printf("frame %d world hash %016llx\n", frame, static_cast<unsigned long long>(eng::HashWorld(world)));
    };
    if (replay) {
        eng::InputPlayer player(std::move(*replay));
        while ((o.frames <= 0 || player.framesPlayed() < o.frames) && timed([&] { return player.StepFrame(world); }))
            hashLine(player.framesPlayed());
    } else {
        int frames = o.frames > 0 ? o.frames : 600;
        for (int i = 0; i < frames; ++i) {
            timed([&] {
                world.Step(o.dt);
                return true;
            });
            hashLine(i + 1);
        }
    }
    if (recording && !recording->ok()) return 2;  // the log has said why
    PrintFrameTimes(world);
    PrintSummary(world);
    return 0;
}

// Loads each scene of the build into a world of its own (as a direct start does) and
// writes its navigation mesh into `folder` (the shipped meshes: content/nav). Exit
// status 2 when a scene does not load or a file cannot be written.
int BakeNavigation(const eng::WorldOptions& options, const eng::EngineOptions& engine,
                   const std::vector<std::string>& scenes, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const std::string& scene : scenes) {
        eng::World world(options);
        eng::InstallEngine(world, engine);
        game::Register(world);
        if (!world.LoadScene(std::string_view(scene))) return 2;
        std::string bytes;
        if (!world.Get<eng::NavWorld>().WriteBaked(bytes)) continue;  // nothing to walk on
        const std::filesystem::path file = folder / std::filesystem::path(eng::NavWorld::BakedPath(scene)).filename();
        std::ofstream out(file, std::ios::binary);
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) {
            std::fprintf(stderr, "arpg: cannot write %s\n", file.string().c_str());
            return 2;
        }
        std::printf("arpg: %s, %zu bytes\n", file.string().c_str(), bytes.size());
    }
    return 0;
}

// A frame step of 0.001 to 0.5 seconds. A plain range check lets NaN through.
std::string CheckFrameStep(const std::string& text) {
    float v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !(v >= 0.001f && v <= 0.5f))
        return "a frame step is a number from 0.001 to 0.5 seconds, not " + text;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"arpg: a 3D action role-playing game"};
    app.add_flag("--headless", o.headless, "Run the simulation without a window or sound");
    app.add_option("--scene", o.scene, "Scene to start in (a name from content/build.json)");
    app.add_option("--frames", o.frames, "Number of frames to run, then exit")->check(CLI::Range(0, INT_MAX));
    app.add_option("--seed", o.seed, "Seed of the world's random generator");
    app.add_option("--prefs", o.prefs, "PrefStore file (default: the user's data folder)");
    app.add_option("--dt", o.dt, "Frame step in seconds for headless runs")->check(CLI::Validator(CheckFrameStep, "SECONDS in [0.001, 0.5]"));
    app.add_option("--content", o.content, "Content folder");
    app.add_option("--screenshot", o.screenshot, "Render frame N (--frames, default 1) to this PNG and exit");
    app.add_flag("--touch", o.touch, "Show the on-screen controls; the mouse acts as one finger");
    app.add_option("--record", o.record, "Record input and frame steps to this file");
    app.add_option("--replay", o.replay, "Play a recording instead of the devices");
    app.add_option("--scheme", o.scheme, "Control scheme of a new hero: stick (keys and mouse) or click (click to move)")
        ->check(CLI::IsMember({"stick", "click"}));
    app.add_option("--threads", o.threads, "Threads of the physics step's parallel parts; 0 (the default): every core")
        ->check(CLI::Range(0, 256));
    app.add_option("--hash-every", o.hashEvery, "Headless: print the world hash every N frames")
        ->check(CLI::Range(1, INT_MAX));
    app.add_option("--bake-nav", o.bakeNav,
                   "Bake the navigation mesh of every scene into FOLDER (content/nav) and exit");
    app.add_option("--at", o.at, "Where a direct start's hero is made: an object's name, or x,y,z,yaw")
        ->needs("--scene");
    app.add_option("--size", o.size, "Window size WIDTHxHEIGHT for this run, over the settings' (default 1280x720)")
        ->check(CLI::Validator(CheckSize, "WIDTHxHEIGHT"));
    app.add_flag("--devtools", o.devtools, "Show the developer overlay from the start (F12 toggles it)");
    CLI11_PARSE(app, argc, argv);

    try {
        std::optional<eng::InputSession> replay;
        if (!o.replay.empty()) {
            replay = eng::InputSession::ReadFile(o.replay);
            o.seed = replay->seed;
            // The recording's own start wins over defaults; options given on the command line win over it.
            if (!app.count("--scene") && !replay->Option("scene").empty()) o.scene = replay->Option("scene");
            if (!app.count("--scheme") && !replay->Option("scheme").empty()) o.scheme = replay->Option("scheme");
        }
        eng::Paths paths = eng::FindPaths({o.content, {}});
        if (paths.content.empty()) {
            std::fprintf(stderr, "arpg: no content folder found (use --content)\n");
            return 2;
        }
        auto files = std::make_shared<eng::DiskFileSource>(paths.content.string());
        if (!o.bakeNav.empty()) {
            std::vector<std::string> scenes = eng::World({files, o.seed}).buildScenes();  // one world at a time
            eng::EngineOptions engine;  // headless, nothing saved
            engine.threads = o.threads;
            return BakeNavigation({files, o.seed}, engine, scenes, o.bakeNav);
        }
        eng::World world({files, o.seed});
        world.log.echoLevel = eng::LogLevel::Info;
        eng::EngineOptions engine;
        engine.headless = o.headless;
        engine.touch = o.touch;
        engine.threads = o.threads;
        engine.prefsPath = o.prefs.empty() ? paths.prefsFile().string() : o.prefs;
        eng::InstallEngine(world, engine);
        game::Register(world);

        if (world.buildScenes().empty()) {
            std::fprintf(stderr, files->Read("build.json") ? "arpg: %s/build.json lists no scenes\n"
                                                           : "arpg: %s has no build.json (the list of scenes)\n",
                         paths.content.string().c_str());
            return 2;
        }
        // The game starts at the first scene of the build (the splash, then the title, which
        // makes the hero); --scene starts a scene directly with a default hero.
        // A recording of a run from the splash carries no scene, so its replay starts there too.
        const bool direct = !o.scene.empty();
        const std::string first = direct ? o.scene : world.buildScenes().front();
        // Opened before anything runs, so a target that cannot be written stops the run at once.
        std::unique_ptr<eng::RecordingFile> recording;
        if (o.headless && !o.record.empty())
            recording = std::make_unique<eng::RecordingFile>(world, o.record, o.seed, LaunchOptions(o));
        if (!world.LoadScene(std::string_view(first))) return 2;
        if (!o.at.empty() && !MoveSpawnPoint(world, o.at)) return 2;
        if (direct) game::CreateNewHero(world, *game::ControlSchemeFromName(o.scheme));

        if (o.headless) return RunHeadless(world, o, replay ? &*replay : nullptr, recording.get());

        eng::WindowOptions w;
        w.frames = o.frames;
        ParseSize(o.size, w.width, w.height);
        w.keepSize = app.count("--size") > 0;  // this run's size wins over the player's setting
        w.screenshotPath = o.screenshot;
        w.recordPath = o.record;
        w.recordOptions = LaunchOptions(o);
        w.replayPath = o.replay;
        w.seed = o.seed;
        w.devtools = o.devtools;
        int rc = eng::RunWindowed(world, w);
        if (rc == 0) {
            PrintFrameTimes(world);
            PrintSummary(world);
        }
        return rc;
    } catch (const eng::LoadError& e) {
        std::fprintf(stderr, "arpg: %s\n", e.what());
        return 2;
    }
}
