// Steady-state animation frames allocate nothing: counted by replacing the global allocator.
#include <cstdlib>

#include "tests/support/alloc_counter.h"
#include "tests/engine/anim/anim_fixture.h"

namespace animtest {
namespace {

// No transition leads into "swing", so only a direct Play reaches it. Its exit time then returns
// the layer to "idle", from where the "run" flag decides the rest.
const char* kSmallController = R"({
  "parameters": [ { "name": "run", "type": "Bool" } ],
  "layers": [ { "defaultState": "idle",
    "states": [ { "name": "idle", "clip": "clip:t/idle" }, { "name": "run", "clip": "clip:t/run" },
                { "name": "swing", "clip": "clip:t/swing" } ],
    "transitions": [
      { "from": "idle", "to": "run", "duration": 0.1, "conditions": [ { "param": "run", "mode": "If" } ] },
      { "from": "run", "to": "idle", "duration": 0.1, "conditions": [ { "param": "run", "mode": "IfNot" } ] },
      { "from": "swing", "to": "idle", "exitTime": 1 } ] } ] })";

TEST_F(AnimTest, SteadyStateAnimationFramesAllocateNothing) {
    AddFile("animators/small.json", kSmallController);
    eng::Animation& legacy = Legacy();
    // On layer 15 swing plays above the idle and run cross-fades instead of stopping them.
    legacy.State("t/swing")->layer = 15;
    eng::GameObject& m = Model(R"({ "type": "Animator", "fields": { "controller": "animator:small" } })");
    eng::Animator& mecanim = *m.GetComponent<eng::Animator>();
    auto round = [&](int r) {
        legacy.CrossFade(r % 2 ? "t/run" : "t/idle", 0.1f);
        legacy.PlayQueued("t/swing", eng::QueueMode::PlayNow);
        legacy.PlayQueued("t/hurt", eng::QueueMode::CompleteOthers);
        mecanim.SetBool("run", r % 2 == 1);
        if (r % 3 == 0) mecanim.Play("swing");
        Run(0.75f);
    };
    // Rounds 0 to 3 take every branch before counting starts: both parities, and the mecanim swing
    // on an even round (0) and an odd one (3). Rounds 4 to 9 repeat the same mix, with swing at 6
    // and 9.
    for (int r = 0; r < 4; ++r) round(r);  // pools and buffers reach their working size
    const long allocationsBefore = test::AllocationCount();
    for (int r = 4; r < 10; ++r) round(r);
    EXPECT_EQ(test::AllocationCount() - allocationsBefore, 0);
    // A count of zero would prove little if playback had died out, so something must still be
    // playing.
    EXPECT_TRUE(legacy.isPlaying());
}

}  // namespace
}  // namespace animtest
