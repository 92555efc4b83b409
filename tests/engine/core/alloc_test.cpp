// Steady-state frames allocate nothing.
#include "tests/engine/core/core_fixture.h"
#include "tests/support/alloc_counter.h"

namespace coretest {
namespace {

// Its two routines give the allocation test one long-lived and one short-lived kind of coroutine.
class Ticker : public eng::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    // Never finishes, and switches between a timed wait and a next-frame wait so that both ways of
    // resuming are used.
    eng::Routine Pulse() {
        for (;;) {
            co_await eng::Wait(0.05f);
            co_await eng::NextFrame();
        }
    }
    // Ends after 0.03 s, well inside a round of ten frames (about 0.167 s), so a round's bursts
    // are over before the next round starts new ones.
    eng::Routine Burst() {
        co_await eng::Wait(0.03f);
    }
};

TEST_F(CoreTest, SteadyStateFramesWithUpdatesAndRoutinesAllocateNothing) {
    ENG_COMPONENT(world().registry(), Ticker);
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 500; ++i) {
        eng::GameObject& o = world().CreateObject("T");
        o.AddComponent<Plain>();
        tickers.push_back(&o.AddComponent<Ticker>());
        tickers.back()->StartRoutine(tickers.back()->Pulse());
    }
    // Warm up: lists, pools and wait queues reach their working size.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) tickers[size_t(i)]->StartRoutine(tickers[size_t(i)]->Burst());
        Frames(10);
    }
    // The warm-up above runs the same load as the measured rounds, so what is counted from here is
    // repeat work, not first-time growth.
    const long allocationsBefore = test::AllocationCount();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) tickers[size_t(i)]->StartRoutine(tickers[size_t(i)]->Burst());
        Frames(10);
    }
    EXPECT_EQ(test::AllocationCount() - allocationsBefore, 0);
    // Three warm-up and three measured rounds of ten frames each make 60 updates, which proves
    // that the tickers really ran.
    EXPECT_EQ(tickers.front()->ticks, 60);
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

TEST(LogRing, KeepsTheNewestLinesAndReusesTheirStorage) {
    eng::Log log;
    log.echoLevel = eng::LogLevel::Error;
    const std::string longLine(64, 'x');  // beyond the small-string buffer
    // Ten lines past capacity make the ring wrap before counting starts.
    for (size_t i = 0; i < eng::Log::kCapacity + 10; ++i) log.Info(longLine);
    const long before = test::AllocationCount();
    for (int i = 0; i < 1000; ++i) log.Info(longLine);
    EXPECT_EQ(test::AllocationCount() - before, 0);
    log.Info("last");
    EXPECT_EQ(log.lines().size(), eng::Log::kCapacity);
    EXPECT_EQ(log.lines().back().text, "last");
    EXPECT_EQ(log.Count("last"), 1);
}

TEST(LogRing, ASinkHearsEveryLineEvenThoseTheRingHasDropped) {
    eng::Log log;
    log.echoLevel = eng::LogLevel::Error;
    int warnings = 0;
    std::string first;
    log.sink = [&](const eng::Log::Line& l) {
        // Only the first line finds this text empty, so later lines leave it alone.
        if (first.empty()) first = l.text;
        warnings += l.level == eng::LogLevel::Warning;
    };
    log.Warning("early");
    // A full capacity of fillers pushes "early" out of the ring.
    for (size_t i = 0; i < eng::Log::kCapacity; ++i) log.Info("filler");
    log.Warning("late");
    EXPECT_FALSE(log.Contains("early")) << "the ring dropped it";
    EXPECT_EQ(first, "early");
    EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace coretest
