// Steady-state frames allocate nothing: counted by replacing the global allocator.
#include <cstdlib>

// The replacement pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <new>

#include "tests/engine/core/core_fixture.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace coretest {
namespace {

class Ticker : public eng::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    eng::Routine Pulse() {
        for (;;) {
            co_await eng::Wait(0.05f);
            co_await eng::NextFrame();
        }
    }
    eng::Routine Burst() {
        co_await eng::Wait(0.03f);
    }
};

TEST_F(CoreTest, SteadyStateFramesWithUpdatesAndRoutinesAllocateNothing) {
    world().registry().Add<Ticker>("Ticker");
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
    g_allocations = 0;
    g_counting = true;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) tickers[size_t(i)]->StartRoutine(tickers[size_t(i)]->Burst());
        Frames(10);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(tickers.front()->ticks, 60);
}

}  // namespace
}  // namespace coretest
