// Steady-state steps of walking, jumping and riding motors allocate nothing: counted by
// replacing the global allocator.
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/control/character_motor.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/fixture.h"

namespace {

// Carries its object along +x.
class Conveyor : public eng::Component {
public:
    // Moves the object by writing its position, 2 units a second, so the motors standing on it
    // have to be carried by ground that moves under them.
    void FixedUpdate() override {
        transform().SetPosition(transform().position() + eng::Vec3(2, 0, 0) * world().time.deltaTime);
    }
};

class MotorAllocTest : public test::WorldTest {};

TEST_F(MotorAllocTest, WalkingJumpingAndRidingAllocateNothingInSteadyState) {
    // The type has to be registered before the belt is spawned, because the belt's description
    // asks for it by name.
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
        // Four motors stand on the floor and four on the belt, whose top is 0.1 higher. Each group
        // holds both settings of useFixedUpdate.
        o.transform().SetPosition({float(i) * 3, 0.2f, i < 4 ? 0.0f : 20.0f});
        auto* m = o.GetComponent<game::CharacterMotorC>();
        motors.push_back(m);
    }
    auto walk = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            for (size_t i = 0; i < motors.size(); ++i) {
                // The direction turns by 0.05 radians a frame, a full circle in about 126 frames,
                // so the motors keep steering without wandering off.
                float a = float(world().time.frameCount) * 0.05f + float(i);
                motors[i]->inputMoveDirection = {std::cos(a), 0, std::sin(a)};
                // Two of three press jump for half a second in every second.
                motors[i]->inputJump = i % 3 != 0 && (world().time.frameCount / 30) % 2 == 0;
            }
            Frames(1);
        }
    };
    // The first walk is not counted: it covers full steering circles and jump cycles, so memory
    // that is set up once is already in place.
    walk(300);
    const long allocationsBefore = test::AllocationCount();
    walk(300);
    EXPECT_EQ(test::AllocationCount() - allocationsBefore, 0);
    int jumps = 0;
    // Motors that never left the ground would pass the count without testing jumps.
    for (auto* m : motors) jumps += m->IsJumping() || m->jumping.lastStartTime > 3;
    EXPECT_GT(jumps, 0);  // the hoppers really were hopping
}

}  // namespace
