/*
 * Runs rigid bodies through the simulation and checks where they end up: falling and landing,
 * following their transform, keeping upright, answering to velocity and forces, and being removed.
 * Most tests build a crate, let simulated time pass and compare the result with simple motion
 * formulas. The tolerances are wide where stepping or contact adds small errors and tight where
 * nothing should move.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/physics_fixture.h"

namespace phys_test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // Makes a cube with 1 m sides, so a crate lying flat on the floor has its centre at y = 0.5.
    eng::Rigidbody& Crate(const std::string& name, Vec3 position) {
        auto& box = Box(name, position, {1, 1, 1});
        return box.gameObject().AddComponent<eng::Rigidbody>();
    }
};

TEST_F(RigidbodyTest, ADynamicBodyFallsOntoTheGroundAndBothHearTheTouchOnce) {
    auto& floor = Floor();
    Recorder& floorRec = Record(floor);
    auto& crate = Crate("Crate", {0, 3, 0});
    Recorder& crateRec = Record(crate);
    Seconds(0.5f);
    float y = crate.transform().position().y;
    // Free fall for 0.5 s covers 0.5 * 9.81 * 0.25 = 1.23 m. The crate has 2.5 m to go before it
    // touches, so it is still in the air here.
    EXPECT_NEAR(3 - y, 0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_LT(crate.velocity().y, -4);
    Seconds(2.5f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(crate.velocity()), 0, 0.05f);
    // The crate goes on resting on the floor after landing, but the contact must be reported only
    // when it begins.
    EXPECT_EQ(crateRec.Count("collision", "Floor"), 1);
    EXPECT_EQ(floorRec.Count("collision", "Crate"), 1);
    for (auto& e : crateRec.log) {
        if (e.what == "collision") {
            EXPECT_GT(e.normal.y, 0.9f);  // from the floor toward the crate
        }
    }
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndIsNotPulledByGravity) {
    Floor();
    auto& platform = Crate("Platform", {0, 2, 0});
    platform.isKinematic = true;
    Seconds(0.5f);
    EXPECT_NEAR(platform.transform().position().y, 2, 1e-5f);
    platform.MovePosition({0, 3, 0});
    Frames(2);
    eng::RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Platform");
    // The top face is half a side above the new centre: 3 + 0.5 = 3.5.
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
}

TEST_F(RigidbodyTest, FrozenRotationKeepsABodyUpright) {
    Floor();
    Box("Ramp", {0, 1, 0}, {4, 0.2f, 4}, {20, 0, 0});
    // Both crates drop onto the same tilted ramp; the free one is the control, showing that the
    // ramp does turn a body that may rotate.
    auto& free = Crate("Free", {-0.8f, 3, 0});
    auto& frozen = Crate("Frozen", {0.8f, 3, 0});
    frozen.freezeRotation = true;
    Seconds(2);
    EXPECT_GT(eng::Angle(free.transform().rotation(), eng::kIdentity), 5);
    EXPECT_NEAR(eng::Angle(frozen.transform().rotation(), eng::kIdentity), 0, 0.01f);
}

TEST_F(RigidbodyTest, VelocityAndForcesMoveADynamicBody) {
    auto& ball = Sphere("Ball", {0, 0, 0}, 0.5f).gameObject().AddComponent<eng::Rigidbody>();
    ball.useGravity = false;
    Frames(2);
    ball.SetVelocity({2, 0, 0});
    Seconds(1);
    EXPECT_NEAR(ball.transform().position().x, 2, 0.1f);
    // VelocityChange adds to the velocity directly, whatever the mass: z goes from 0 to 3, and one
    // second later the ball is about 3 m along.
    ball.AddForce({0, 0, 3}, eng::ForceMode::VelocityChange);
    Seconds(1);
    EXPECT_NEAR(ball.velocity().z, 3, 1e-3f);
    EXPECT_NEAR(ball.transform().position().z, 3, 0.1f);
}

TEST_F(RigidbodyTest, RemovingTheRigidbodyLeavesAPlainColliderWhereTheBodyWas) {
    Floor();
    auto& crate = Crate("Crate", {0, 3, 0});
    // Taken before the Rigidbody is destroyed, because the crate reference can't be used
    // afterwards while the object lives on.
    eng::GameObject& obj = crate.gameObject();
    Seconds(0.3f);
    world().Destroy(crate);
    Frames(1);
    // Read after the frame that carries out the removal; from here on the height must not change,
    // although gravity would pull a body down.
    float y = obj.transform().position().y;
    EXPECT_LT(y, 2.9f);  // it had fallen
    Seconds(1);
    EXPECT_NEAR(obj.transform().position().y, y, 1e-6f);
    EXPECT_TRUE(obj.GetComponent<eng::BoxCollider>()->inPhysicsWorld());
    EXPECT_EQ(obj.GetComponent<eng::Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace phys_test
