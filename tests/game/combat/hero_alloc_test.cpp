// Steady-state frames of heroes walking under both schemes allocate nothing: the stick
// steered by a finger (clip and state-machine animation), and click-to-move following a
// held pointer. Counted by replacing the global allocator.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/control/mouse_move.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec2;
using eng::Vec3;

class HeroAllocTest : public test::WorldTest {
protected:
    HeroAllocTest() {
        Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]})");
        Spawn(R"({"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 12, -8], "rotation": [45, 0, 0]},
                  "components": [{"type": "Camera"}]})");
    }
    eng::Input& input() { return world().Get<eng::Input>(); }
    // Runs `frames` frames, calling `feed` before each with the frame's number.
    template <class F>
    long Allocations(int frames, F feed) {
        for (int i = 0; i < frames; ++i) {
            feed(i);
            Frames(1);
        }
        const long allocationsBefore = test::AllocationCount();
        for (int i = frames; i < 2 * frames; ++i) {
            feed(i);
            Frames(1);
        }
        return test::AllocationCount() - allocationsBefore;
    }
};

TEST_F(HeroAllocTest, StickHeroesSteeredByAFingerAllocateNothing) {
    input().SetTouchControlsShown(true);
    eng::GameObject* a = &test::SpawnHero(world(), test::HeroKind::Stick, {0, 0, 0}, true);
    test::SpawnHero(world(), test::HeroKind::StickAnimator, {5, 0, 0});
    const Vec2 knob{170, 170};
    input().TouchBegan(0, knob);
    const Vec3 start = a->transform().position();
    // The finger circles during the warm-up and then holds still: each drag also writes the
    // stick's "Move" log line, and the log's storage is the engine's.
    long n = Allocations(300, [&](int i) {
        const float t = float(std::min(i, 299)) * 0.03f;
        if (i < 300) input().TouchMoved(0, knob + Vec2(std::cos(t), std::sin(t)) * 40.0f);
    });
    EXPECT_EQ(n, 0);
    EXPECT_GT(std::hypot(a->transform().position().x - start.x, a->transform().position().z - start.z), 1.0f);
}

TEST_F(HeroAllocTest, AClickToMoveHeroFollowingAHeldPointerAllocatesNothing) {
    eng::GameObject* hero = &test::SpawnHero(world(), test::HeroKind::Click);
    // The hero's own camera trails it; the pointer circles the middle of the screen.
    input().MouseMove({640, 360});
    input().MouseButtonDown(0);
    long n = Allocations(300, [&](int i) {
        const float t = float(i) * 0.02f;
        input().MouseMove(Vec2(640, 360) + Vec2(std::cos(t), std::sin(t)) * 200.0f);
    });
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(hero->GetComponent<game::CharacterMouseMoveC>()->moving);
}

}  // namespace
