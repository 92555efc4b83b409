// Steady-state steps of walking, jumping and riding motors allocate nothing: counted by
// replacing the global allocator.
#include <cstdlib>

// The replacement pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <new>

#include <gtest/gtest.h>

#include "game/control/character_motor.h"
#include "tests/support/fixture.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Carries its object along +x.
class Conveyor : public eng::Component {
public:
    void FixedUpdate() override {
        transform().SetPosition(transform().position() + eng::Vec3(2, 0, 0) * world().time.deltaTime);
    }
};

class MotorAllocTest : public test::WorldTest {};

TEST_F(MotorAllocTest, WalkingJumpingAndRidingAllocateNothingInSteadyState) {
    world().registry().Add<Conveyor>("TestConveyor");
    Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
              "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]})");
    Spawn(R"({"name": "Belt", "transform": {"position": [0, -0.4, 20]},
              "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 10]}}, {"type": "TestConveyor"}]})");
    std::vector<game::CharacterMotorC*> motors;
    for (int i = 0; i < 8; ++i) {
        eng::GameObject& o = Spawn(R"({"name": "Hero", "components": [
            {"type": "CharacterController", "fields": {"center": [0, 1, 0]}},
            {"type": "CharacterMotorC", "fields": {"useFixedUpdate": )" +
                                   std::string(i % 2 ? "true" : "false") + "}}]}");
        o.transform().SetPosition({float(i) * 3, 0.2f, i < 4 ? 0.0f : 20.0f});
        auto* m = o.GetComponent<game::CharacterMotorC>();
        motors.push_back(m);
    }
    auto walk = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            for (size_t i = 0; i < motors.size(); ++i) {
                float a = float(world().time.frameCount) * 0.05f + float(i);
                motors[i]->inputMoveDirection = {std::cos(a), 0, std::sin(a)};
                // Two of three press jump for half a second in every second.
                motors[i]->inputJump = i % 3 != 0 && (world().time.frameCount / 30) % 2 == 0;
            }
            Frames(1);
        }
    };
    walk(300);
    g_counting = true;
    g_allocations = 0;
    walk(300);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    int jumps = 0;
    for (auto* m : motors) jumps += m->IsJumping() || m->jumping.lastStartTime > 3;
    EXPECT_GT(jumps, 0);  // the hoppers really were hopping
}

}  // namespace
