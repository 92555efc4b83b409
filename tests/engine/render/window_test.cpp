// The windowed main loop: a real window for some frames, recording its input and
// replaying it. Skipped with a message where no display or GL is available.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/hash.h"
#include "engine/input/session.h"
#include "engine/platform/window.h"
#include "tests/support/fixture.h"

namespace {

// Runs the real main loop and judges it by its effects: an equal world hash after recording and
// replaying, the time a capped run takes, and the exit code and log for a recording that cannot be
// read. After the first run of each test, a nonzero code leads to this helper, which tells a
// machine without a window from a real failure by the start of the last log line. It looks at that
// one line alone, so it has to be asked right after the run, before anything else is logged.
bool NoWindow(const eng::World& world) {
    return !world.log.lines().empty() && world.log.lines().back().text.rfind("cannot open a window", 0) == 0;
}

TEST(WindowTest, ARecordedWindowedRunReplaysToTheSameWorld) {
    // One file per process: other test runs on this machine use the same folder.
    std::string path =
        (std::filesystem::temp_directory_path() / ("arpg_window_test_" + std::to_string(getpid()) + ".input")).string();
    // A file left behind under the same process number must not be mistaken for this run's
    // recording.
    std::filesystem::remove(path);
    eng::WindowOptions o;
    o.width = 480;
    o.height = 270;
    o.frames = 12;
    // With a fixed step the simulated time does not depend on how fast this machine draws, which
    // the comparison of hashes relies on.
    o.fixedDt = 1.0f / 60;
    o.vsync = false;
    o.seed = 7;
    o.recordPath = path;
    // The same seed as o.seed: the recording is expected to give it back, and the second world is
    // built from what was read.
    auto live = test::MakeWorld(7);
    ASSERT_TRUE(live->LoadScene(std::string_view("RenderTest")));
    int code = eng::RunWindowed(*live, o);
    if (code != 0 && NoWindow(*live)) GTEST_SKIP() << live->log.lines().back().text;
    ASSERT_EQ(code, 0);
    EXPECT_EQ(live->time.frameCount, 12);
    // Taken while the first world still exists; only this number is kept for the comparison after
    // the replay.
    uint64_t liveHash = eng::HashWorld(*live);
    live.reset();  // one world at a time

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    eng::InputSession session = eng::InputSession::Parse(text.str(), path);
    EXPECT_EQ(session.seed, 7u);
    EXPECT_EQ(session.frameCount(), 12);

    // Neither a frame count nor a fixed step is set here, so the twelve frames checked below have
    // to come from the recording.
    eng::WindowOptions r;
    r.width = 480;
    r.height = 270;
    r.vsync = false;
    r.replayPath = path;
    auto replayed = test::MakeWorld(session.seed);
    ASSERT_TRUE(replayed->LoadScene(std::string_view("RenderTest")));
    ASSERT_EQ(eng::RunWindowed(*replayed, r), 0);
    EXPECT_EQ(replayed->time.frameCount, 12) << "the run ends with the recording";
    EXPECT_EQ(eng::HashWorld(*replayed), liveHash);
    std::filesystem::remove(path);
}

TEST(WindowTest, TheFrameLimiterHoldsTheFrameRate) {
    auto world = test::MakeWorld();
    eng::WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.frames = 7;
    o.vsync = false;
    o.maxFps = 20;
    // The measured span also includes opening and closing the window, so it can serve as a lower
    // bound but not as an upper one.
    auto start = std::chrono::steady_clock::now();
    int code = eng::RunWindowed(*world, o);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (code != 0 && NoWindow(*world)) GTEST_SKIP() << world->log.lines().back().text;
    ASSERT_EQ(code, 0);
    EXPECT_EQ(world->time.frameCount, 7);
    // Seven frames have six intervals between them: 6 * 0.05 = 0.3 s, less 0.01 s of tolerance.
    EXPECT_GE(seconds, 6 * 0.05 - 0.01) << "seven frames at 20 per second take at least 0.3 s";
    EXPECT_GT(world->time.unscaledTime, 0.2f) << "frames step by the real time that passed";
}

TEST(WindowTest, AMissingReplayFileIsAClearErrorNotACrash) {
    auto world = test::MakeWorld();
    eng::WindowOptions o;
    o.replayPath = "/nonexistent/arpg.input";
    o.vsync = false;
    int code = eng::RunWindowed(*world, o);
    if (code != 0 && NoWindow(*world)) GTEST_SKIP() << world->log.lines().back().text;
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(world->log.Contains("/nonexistent/arpg.input: cannot read the recording"));
}

}  // namespace
