// The game's command line: bad options and unusable files end the run with a message
// and a failing exit code, never a run that silently does something else.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    // Stays -1 when popen fails, so a command that never started cannot pass for a success.
    int code = -1;
    std::string output;  // standard output and error
};

// Runs the game through the shell with standard error folded into standard output, and returns its
// exit code and text. The shell splits args, so a value with spaces needs quotes of its own.
Outcome Arpg(const std::string& args) {
    Outcome r;
    // A cross build starts the game through its emulator, as ctest starts the tests.
    const std::string command = std::string(ARPG_EMULATOR ARPG_BINARY " --headless ") + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    // Reads to the end before pclose: closing the pipe early would lose text and could end the
    // game with SIGPIPE while it still writes.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.output.append(buf.data(), n);
    const int status = pclose(p);
    // pclose returns a wait status, and WEXITSTATUS has a meaning only after a normal exit, so
    // other endings give -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Gives a test its own scratch directory. GoogleTest builds a new fixture for each test, so no
// files carry over from one to the next.
class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() {
        std::string tmpl = (fs::temp_directory_path() / "arpg-cli-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs the string's writable
        // buffer.
        dir_ = mkdtemp(tmpl.data());
    }
    ~CommandLineTest() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(CommandLineTest, BadOptionsAndUnusableFilesFailWithAMessage) {
    fs::create_directories(dir_ / "empty");
    fs::create_directories(dir_ / "no-scenes");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the game reads it.
    std::ofstream(dir_ / "no-scenes" / "build.json") << R"({"scenes": []})";
    const struct {
        std::string args, message;
    } cases[] = {
        {"--dt nan", "a frame step is a number from 0.001 to 0.5 seconds, not nan"},
        {"--dt inf", "a frame step is a number from 0.001 to 0.5 seconds, not inf"},
        {"--dt 0", "a frame step is a number from 0.001 to 0.5 seconds, not 0"},
        {"--frames -1", "--frames: Value -1 not in range 0 to 2147483647"},
        {"--content " + (dir_ / "empty").string(), (dir_ / "empty").string() + " has no build.json (the list of scenes)"},
        {"--content " + (dir_ / "no-scenes").string(), (dir_ / "no-scenes").string() + "/build.json lists no scenes"},
        {"--record " + (dir_ / "missing" / "run.arpg-input").string(),
         (dir_ / "missing" / "run.arpg-input").string() + ": cannot write the recording (No such file or directory)"},
        {"--replay /dev/zero", "arpg: /dev/zero: a recording is at most 64 MB"},
        {"--scene BaseCamp --at Nowhere", "arpg: --at: no object named \"Nowhere\" in BaseCamp"},
        {"--scene Title --at 0,0,0,0", "arpg: --at: Title has no spawn point"},
        {"--at 0,0,0,0", "--at requires --scene"},
        {"--size 100x100", "a window size is WIDTHxHEIGHT, 320x240 to 7680x4320, not 100x100"},
    };
    for (const auto& c : cases) {
        // Puts the arguments into a failure's message; with EXPECT instead of ASSERT below, the
        // remaining cases still run.
        SCOPED_TRACE(c.args);
        const Outcome r = Arpg(c.args);
        // A crash gives a non-zero code too, so it takes the message check below to tell a proper
        // refusal from a run that died.
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("arpg: scene "), std::string::npos) << "the run went on";
    }
}

// --record writes the run as it goes; the file replays to the same world.
TEST_F(CommandLineTest, ARecordedRunReplaysToTheSameWorld) {
    const std::string file = (dir_ / "run.arpg-input").string();
    const Outcome recorded = Arpg("--frames 30 --record " + file);
    // Without a good recording there is nothing to replay, so the test stops here.
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    std::ifstream in(file);
    int frames = 0;
    // Searching backward from position 0 can match only at the line's start, so this is a prefix
    // test whose result adds 1 or 0.
    for (std::string line; std::getline(in, line);) frames += line.rfind("frame ", 0) == 0;
    EXPECT_EQ(frames, 30);
    EXPECT_NE(recorded.output.find("arpg: frame time over 30 frames: mean "), std::string::npos) << recorded.output;
    const Outcome replayed = Arpg("--replay " + file);
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    // Keeps everything from the last "arpg: scene " on. That part must be the same in both runs,
    // so text that varies, such as timings, has to come earlier. If the marker is absent, substr
    // throws and the test fails.
    auto summary = [](const std::string& out) { return out.substr(out.rfind("arpg: scene ")); };
    EXPECT_EQ(summary(replayed.output), summary(recorded.output));
}

// --at moves where a direct start's hero is made: to an object's pose or to a point.
TEST_F(CommandLineTest, AHeroStartedElsewhereMakesAnotherWorld) {
    auto hash = [](const std::string& out) { return out.substr(out.rfind("world hash ")); };
    // The scene and frame count match the moved runs, leaving the starting place as the only
    // difference in the arguments.
    const Outcome spawn = Arpg("--scene BaseCamp --frames 5");
    ASSERT_EQ(spawn.code, 0) << spawn.output;
    for (const std::string at : {"FromCity", "12,0,-20,90"}) {
        SCOPED_TRACE(at);
        const Outcome moved = Arpg("--scene BaseCamp --frames 5 --at " + at);
        ASSERT_EQ(moved.code, 0) << moved.output;
        EXPECT_NE(hash(moved.output), hash(spawn.output));
    }
}

}  // namespace
