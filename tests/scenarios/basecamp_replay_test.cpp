// A recorded session of the base camp replays exactly: the scripted player's keys
// and clicks are recorded for 45 s of game time (through its first kills and level),
// written to a file in the recording format, read back and played into a fresh
// world made with the same seed, on one physics thread and on every core. Level,
// experience, position and the world's hash come out the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/hash.h"
#include "engine/physics/physics_world.h"
#include "tests/scenarios/basecamp_player.h"
#include "tests/support/fixture.h"

namespace {

struct Outcome {
    int level = 0, exp = 0;
    eng::Vec3 position{0};
    uint64_t hash = 0;
};

Outcome Read(eng::World& world) {
    Outcome o;
    eng::GameObject* hero = world.FindWithTag("Player");
    auto* s = hero ? hero->GetComponent<game::StatusC>() : nullptr;
    if (s) o.level = s->level, o.exp = s->exp, o.position = hero->transform().position();
    o.hash = eng::HashWorld(world);
    return o;
}

TEST(BaseCampReplay, ARecordedSessionPlayedIntoAFreshWorldEndsInTheSameState) {
    constexpr uint64_t kSeed = 1;
    // One file per process: other test runs on this machine use the same folder.
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("basecamp_" + std::to_string(getpid()) + ".arpg-input");

    Outcome recorded;
    int kills = 0;
    {
        auto world = test::MakeWorld(kSeed);
        ASSERT_TRUE(world->LoadScene("BaseCamp"));
        std::ofstream out(file);
        eng::InputRecorder recorder(*world, kSeed);
        recorder.sink = [&out](std::string_view text) { out.write(text.data(), std::streamsize(text.size())); };
        scenario::CampPlayer player(*world);
        while (world->time.time < 45) player.Step();
        recorded = Read(*world);
        kills = player.kills[0] + player.kills[1] + player.kills[2];
    }
    ASSERT_GT(kills, 0) << "the recording holds a fight";
    ASSERT_GT(recorded.level * 1000 + recorded.exp, 1000) << "and experience gained";

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Recorded on one physics thread, replayed on one and on every core.
    for (int threads : {1, 0}) {
        SCOPED_TRACE(threads == 1 ? "one physics thread" : "every core");
        eng::InputSession session = eng::InputSession::Parse(text.str(), file.string());
        EXPECT_EQ(session.seed, kSeed);
        auto world = test::MakeWorld(session.seed);
        world->Get<eng::PhysicsWorld>().SetThreads(threads);
        ASSERT_TRUE(world->LoadScene("BaseCamp"));
        eng::InputPlayer(std::move(session)).Run(*world);
        Outcome replayed = Read(*world);
        EXPECT_EQ(replayed.level, recorded.level);
        EXPECT_EQ(replayed.exp, recorded.exp);
        EXPECT_EQ(replayed.position, recorded.position);
        EXPECT_EQ(replayed.hash, recorded.hash);
    }
}

}  // namespace
