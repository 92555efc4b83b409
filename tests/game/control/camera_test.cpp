// The hero's follow camera on a real world: following, turning, zoom, walls, shakes
// and the world flags that freeze it.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/status.h"
#include "game/control/cameras.h"
#include "game/control/joystick.h"
#include "game/core/global_condition.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;
using game::ARPGcameraC;
using game::GlobalConditionC;

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// One row for the clamp table: the angle put in, the two limits, and the result the function must
// return.
struct ClampCase {
    float angle, min, max, expected;
};

TEST(ClampAngle, TakesOneTurnOffAnglesBeyondAFullTurnThenClamps) {
    // The single turn comes off first and the limits apply after it: -370 becomes -10 and sits on
    // the limit, -365 becomes -5 and passes, 365 becomes 5. 355 is not beyond a full turn, so
    // nothing is taken off and it clamps to the upper limit, 70.
    const ClampCase cases[] = {
        {30, -10, 70, 30},       {80, -10, 70, 70}, {-20, -10, 70, -10}, {-370, -10, 70, -10},
        {-365, -20, 80, -5},     {365, -10, 70, 5}, {355, -10, 70, 70},  // a pitch of -5 read back from a transform
        {720, -1000, 1000, 360},                                         // only one turn is taken off
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(game::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

class ARPGcameraTest : public test::WorldTest {
protected:
    // The hero has to exist before the camera, because the camera looks for its target when it is
    // created. With the order swapped the tests would start with a camera that follows nobody.
    void SetUp() override {
        hero = &Spawn(R"({"name": "Hero", "tag": "Player", "components": [{"type": "StatusC"}]})");
        camObj = &Spawn(R"({"name": "Cam", "tag": "MainCamera",
            "components": [{"type": "Camera"}, {"type": "ARPGcameraC"}]})");
        cam = camObj->GetComponent<ARPGcameraC>();
    }
    eng::Input& input() { return world().Get<eng::Input>(); }
    Vec3 camPos() { return camObj->transform().position(); }
    // Where the camera sits with the defaults for yaw x, pitch y around a hero at p.
    Vec3 Expected(Vec3 p, float x, float y, float distance = 4) {
        // The sideways -0.15 is multiplied by the distance along with the forward part, so the
        // shoulder offset grows as the camera backs away. For a hero at the origin with both
        // angles 0 and distance 4, the offset is (-0.6, 0, 4) and the camera sits at (0.6, 1.2,
        // -4).
        return p + Vec3(0, 1.2f, 0) - game::CameraRotation(y, x) * Vec3(-0.15f, 0, 1) * distance;
    }

    eng::GameObject* hero = nullptr;
    eng::GameObject* camObj = nullptr;
    ARPGcameraC* cam = nullptr;
};

TEST_F(ARPGcameraTest, WhenCreatedItTakesThePlayerItsOwnAnglesAndLocksTheCursor) {
    // A second camera is spawned with a rotation of its own and a Rigidbody, neither of which the
    // fixture's camera has. Pitch 15 and yaw 30 differ, so swapping x and y would show.
    eng::GameObject& other = Spawn(R"({"name": "Cam2", "transform": {"rotation": [15, 30, 0]},
        "components": [{"type": "Rigidbody"}, {"type": "ARPGcameraC"}]})");
    auto* c = other.GetComponent<ARPGcameraC>();
    EXPECT_EQ(c->target.get(), hero);
    EXPECT_NEAR(c->x, 30, 1e-3f);
    EXPECT_NEAR(c->y, 15, 1e-3f);
    EXPECT_TRUE(other.GetComponent<eng::Rigidbody>()->freezeRotation);
    EXPECT_TRUE(other.dontDestroyOnLoad());
    EXPECT_TRUE(input().cursorLocked());
    EXPECT_FALSE(input().cursorVisible());
}

TEST_F(ARPGcameraTest, APausingWindowFreesThePointerAndPlayLocksItAgain) {
    Frames(1);
    // The cursor has to be handled even in a frame with time scale 0. If the camera skipped its
    // whole update while paused, the pointer would stay locked and the open window could not be
    // clicked.
    world().time.timeScale = 0;  // a menu window is open
    Frames(1);
    EXPECT_FALSE(input().cursorLocked());
    EXPECT_TRUE(input().cursorVisible());
    world().time.timeScale = 1;
    Frames(1);
    EXPECT_TRUE(input().cursorLocked());
    EXPECT_FALSE(input().cursorVisible());
}

TEST_F(ARPGcameraTest, FollowsTheHeroOverTheShoulderAfterItMoves) {
    Frames(1);
    ExpectNear(camPos(), Expected({0, 0, 0}, 0, 0));
    // The same place written as plain numbers, so that a mistake shared by the camera and the
    // Expected helper is still caught.
    ExpectNear(camPos(), {0.6f, 1.2f, -4});
    hero->transform().SetPosition({3, 0, 5});
    Frames(1);
    ExpectNear(camPos(), Expected({3, 0, 5}, 0, 0));
    // The view stays parallel to the heading and is not aimed at the hero, which is what keeps him
    // to one side of the picture.
    EXPECT_NEAR(glm::dot(camObj->transform().forward(), Vec3(0, 0, 1)), 1, 1e-4f);
}

TEST_F(ARPGcameraTest, TheMouseTurnsItAndTheAimIsRaisedAboveTheView) {
    // Ten pixels make one axis unit. The yaw becomes 1 x 250 x 0.02 = 5 degrees, and the downward
    // drag of half a unit raises the pitch by 0.5 x 120 x 0.02 = 1.2.
    input().MouseDelta({10, -5});  // Mouse X 1, Mouse Y -0.5
    Frames(1);
    EXPECT_NEAR(cam->x, 1 * 250 * 0.02f, 1e-3f);
    EXPECT_NEAR(cam->y, 0.5f * 120 * 0.02f, 1e-3f);
    ExpectNear(camPos(), Expected({0, 0, 0}, cam->x, cam->y));
    // A smaller pitch looks higher, so the aim is the view's pitch less 8 degrees: here 1.2 - 8 =
    // -6.8, at the same yaw.
    EXPECT_NEAR(eng::Angle(cam->aim, game::CameraRotation(cam->y - 8, cam->x)), 0, 0.05f);
}

TEST_F(ARPGcameraTest, MobileModeIgnoresTheMouseButTheAimStickStillTurnsIt) {
    auto* stick =
        Spawn(R"({"name": "Aim", "components": [{"type": "JoystickCanvas"}]})").GetComponent<game::JoystickCanvas>();
    // The mouse moves while the stick is still centred, so both angles must stay 0. Only then is
    // the stick pushed, and it goes through the same speeds as the mouse: 2.5 degrees of yaw and
    // 1.2 of pitch.
    cam->mobileMode = true;
    cam->aimStick = stick;
    input().MouseDelta({10, -5});
    Frames(1);
    EXPECT_FLOAT_EQ(cam->x, 0);
    EXPECT_FLOAT_EQ(cam->y, 0);
    stick->position = {0.5f, -0.5f};
    Frames(1);
    EXPECT_NEAR(cam->x, 0.5f * 250 * 0.02f, 1e-4f);
    EXPECT_NEAR(cam->y, 0.5f * 120 * 0.02f, 1e-4f);
    ExpectNear(camPos(), Expected({0, 0, 0}, cam->x, cam->y));
}

TEST_F(ARPGcameraTest, DraggingFarStopsThePitchAtItsLimits) {
    // Each drag is worth 10 axis units, or 24 degrees of pitch, so three frames would pass 70 and
    // the rest push against the limit. The way back covers 80 degrees and needs four.
    for (int i = 0; i < 30; ++i) {
        input().MouseDelta({0, -100});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(cam->y, 70);
    EXPECT_NEAR(camObj->transform().eulerAngles().x, 70, 0.01f);
    for (int i = 0; i < 30; ++i) {
        input().MouseDelta({0, 100});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(cam->y, -10);
}

TEST_F(ARPGcameraTest, ScrollingZoomsInProportionToTheDistanceWithinOneToSix) {
    // Sets the distance directly, turns the wheel by one unit for one frame and returns how much
    // nearer the camera came. A positive result means zooming in.
    auto stepFrom = [&](float d) {
        cam->distance = d;
        input().Wheel({0, 1});
        Frames(1);
        return d - cam->distance;
    };
    float far = stepFrom(5), near = stepFrom(2.5f);
    // One wheel unit is 0.1 of the axis. The step is also multiplied by the current distance, so
    // starting from 5 gives exactly twice the step of starting from 2.5.
    EXPECT_NEAR(far, 0.1f * dt * 80 * 5, 1e-4f);
    EXPECT_NEAR(far, 2 * near, 1e-4f) << "twice as far, twice the step";

    // Large wheel turns over many frames show that the distance stops on its limit and does not
    // overshoot. Because the step is proportional to the distance, a lower limit of 0 would leave
    // the camera stuck there; from 1 it can still zoom out again.
    for (int i = 0; i < 200; ++i) {
        input().Wheel({0, 10});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(cam->distance, 1);
    for (int i = 0; i < 200; ++i) {
        input().Wheel({0, -10});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(cam->distance, 6);
}

TEST_F(ARPGcameraTest, ASolidThingBetweenHeroAndCameraPutsItATenthOffItAlongItsNormalTaggedOrNot) {
    for (const char* tag : {"Wall", "Untagged"}) {
        SCOPED_TRACE(tag);
        // Faces at z = -1.9 and -2.1, across the line from the hero to the camera.
        eng::GameObject& wall = Spawn(R"({"name": "Wall", "tag": ")" + std::string(tag) +
                                      R"(", "transform": {"position": [0, 1, -2]},
            "components": [{"type": "BoxCollider", "fields": {"size": [10, 4, 0.2]}}]})");
        // The near face is at z = -1.9 and the camera stands 0.1 in front of it, at z = -1.8. Both
        // tags must give the same result, since the blocking does not depend on the tag.
        Frames(1);
        EXPECT_NEAR(camPos().z, -1.9f + 0.1f, 1e-3f);
        EXPECT_EQ(cam->hit.gameObject(), &wall);
        // The hit point lies on the line from the raised, side-shifted hero to the camera.
        Vec3 from(0.15f, 1.2f, 0), to = Expected({0, 0, 0}, 0, 0);
        // The line runs from z = 0 to z = -4 and meets the face after 1.9 / 4 = 0.475 of its
        // length, at x = 0.15 + 0.45 x 0.475, about 0.364. The tenth is then added along the
        // wall's normal, not along the line, so x and y stay those of the hit point.
        Vec3 onLine = from + (to - from) * (1.9f / 4);
        ExpectNear(camPos(), onLine + Vec3(0, 0, 0.1f));

        world().Destroy(wall);
        Frames(2);
        ExpectNear(camPos(), to);
    }
}

TEST_F(ARPGcameraTest, ThinThingsAreSeenThroughAndABlockerTooNearIsSeenThroughAtMinDistance) {
    cam->fadeMaterial = world().assets().TryGet<eng::Material>("faded");
    ASSERT_TRUE(cam->fadeMaterial);
    const Vec3 to = Expected({0, 0, 0}, 0, 0);
    // A post on the line from the hero to the camera: the camera stays, the post fades.
    eng::GameObject& post = Spawn(R"({"name": "Post", "transform": {"position": [0.38, 1, -2]},
        "components": [{"type": "BoxCollider", "fields": {"size": [0.3, 3, 0.3]}}],
        "children": [{"name": "Look", "components": [{"type": "MeshRenderer", "fields": {"mesh": "mesh:Cube",
            "material": "material:wood", "color": "#806040"}}]}]})");
    auto* look = post.transform().Find("Look")->gameObject().GetComponent<eng::MeshRenderer>();
    // Kept to check that the very same material comes back after the fade, not merely one that
    // looks like it.
    const eng::Material* wood = look->material.get();
    Frames(1);
    ExpectNear(camPos(), to);
    EXPECT_EQ(look->material.get(), cam->fadeMaterial.get());
    EXPECT_NEAR(look->color.a, 0.3f, 1e-4f);
    // Restoring has to undo both changes, the swapped material and the lowered alpha. Should
    // either remain, an object that blocked the view once would look wrong from then on.
    post.transform().SetPosition({5, 1, -2});  // out of the way: as it was
    Frames(2);
    EXPECT_EQ(look->material.get(), wood);
    EXPECT_NEAR(look->color.a, 1, 1e-4f);

    // A wall right behind the hero cannot be stood in front of: minDistance from the
    // look point, and the wall seen through.
    eng::GameObject& wall = Spawn(R"({"name": "Near", "transform": {"position": [0, 1, -0.5]},
        "components": [{"type": "BoxCollider", "fields": {"size": [10, 4, 0.2]}},
                       {"type": "MeshRenderer", "fields": {"mesh": "mesh:Cube"}}]})");
    Frames(1);
    const Vec3 from(0.15f, 1.2f, 0);
    // The distance is measured from the raised, side-shifted look point, not from the hero's
    // position on the ground.
    EXPECT_NEAR(glm::distance(camPos(), from), cam->minDistance, 1e-3f);
    EXPECT_EQ(wall.GetComponent<eng::MeshRenderer>()->material.get(), cam->fadeMaterial.get());
}

TEST_F(ARPGcameraTest, ATreeCrownInTheWayIsSeenThroughWithoutMovingTheCameraOrStoppingAWalker) {
    cam->fadeMaterial = world().assets().TryGet<eng::Material>("faded");
    ASSERT_TRUE(cam->fadeMaterial);
    const Vec3 to = Expected({0, 0, 0}, 0, 0);
    // In both places the trunk misses the line while the crown covers it. With the tree at z = -3
    // the line is at x = 0.49, about 0.61 from the trunk's axis at 1.1; at z = -0.3 it is at x =
    // 0.18, about 0.72 from the axis at 0.9.
    struct Case {
        const char* what;
        Vec3 tree;  // the line from the hero to the camera passes the crown, clear of the trunk
    };
    for (const Case& c : {Case{"between the hero and the camera", {1.1f, 0, -3}},
                          Case{"over the hero's head", {0.9f, 0, -0.3f}}}) {
        SCOPED_TRACE(c.what);
        eng::GameObject* tree = world().Instantiate(world().templates().TryGet("props/TreePine"), c.tree, eng::kIdentity);
        ASSERT_NE(tree, nullptr);
        auto* crown = tree->GetComponent<eng::MeshRenderer>();
        const eng::Material* foliage = crown->material.get();
        Frames(1);
        ExpectNear(camPos(), to);
        EXPECT_EQ(crown->material.get(), cam->fadeMaterial.get());
        tree->transform().SetPosition({20, 0, 20});  // out of the way: as it was
        Frames(2);
        EXPECT_EQ(crown->material.get(), foliage);
        world().Destroy(*tree);
        Frames(1);
    }

    // A character walks straight through the crown's volume beside the trunk.
    world().Instantiate(world().templates().TryGet("props/TreePine"), {0, 0, 5}, eng::kIdentity);
    // The walker starts at z = 3 and is moved 4 units past the tree at z = 5, one unit to the side
    // of the trunk. Arriving at exactly 7 means that the crown neither stopped nor slowed it.
    eng::GameObject& walker = Spawn(R"({"name": "Walker", "transform": {"position": [1, 0.05, 3]},
        "components": [{"type": "CharacterController", "fields": {"center": [0, 1, 0]}}]})");
    Frames(1);
    walker.GetComponent<eng::CharacterController>()->Move({0, 0, 4});
    EXPECT_NEAR(walker.transform().position().z, 7, 1e-3f);
}

TEST_F(ARPGcameraTest, FreezeCamStopsFollowingAndTurningButARunningShakeStillJolts) {
    Frames(1);
    Vec3 before = camPos();
    // The hero and the mouse both move after the flag is set. A camera that ignored it would show
    // a new position as well as a yaw of 25.
    GlobalConditionC::freezeCam = true;
    hero->transform().SetPosition({4, 0, 4});
    input().MouseDelta({50, 50});
    Frames(1);
    ExpectNear(camPos(), before);
    EXPECT_FLOAT_EQ(cam->x, 0);

    // A strength of 2 allows jolts of up to 2 x 0.2 = 0.4 either way. They act on the height
    // alone, so x and z must hold still even while the shake runs.
    cam->Shake(2, 0.5f);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_NEAR(camPos().x, before.x, 1e-4f);
        EXPECT_NEAR(camPos().z, before.z, 1e-4f);
        EXPECT_LE(std::abs(cam->shakeValue), 2 * 0.2f + 1e-5f);
        lowest = std::min(lowest, camPos().y);
        highest = std::max(highest, camPos().y);
    }
    EXPECT_GT(highest - lowest, 0.05f) << "the shake moves it up and down";
    // Half a second on top of the frames above is more than the shake's whole length, so it must
    // have ended by itself, even with the camera frozen.
    Seconds(0.5f);
    EXPECT_FALSE(cam->onShaking);
    EXPECT_EQ(cam->shakingv, 0);
}

TEST_F(ARPGcameraTest, ItStandsStillWhileTheTimeScaleIsZero) {
    Frames(1);
    Vec3 before = camPos();
    world().time.timeScale = 0;
    hero->transform().SetPosition({4, 0, 4});
    input().MouseDelta({50, 0});
    Frames(1);
    ExpectNear(camPos(), before);
    EXPECT_FLOAT_EQ(cam->x, 0);
}

TEST_F(ARPGcameraTest, AShakeRunsForItsDurationIgnoresASecondOneAndJoltsAroundTheFollowPoint) {
    cam->Shake(1, 0.3f);
    // Had this call been accepted, the strength would be 5 and the shake would still be running
    // when the end is checked below.
    cam->Shake(5, 10);
    EXPECT_TRUE(cam->onShaking);
    EXPECT_FLOAT_EQ(cam->shakingv, 1) << "a second shake while one runs is ignored";
    Frames(1);
    Vec3 rest = Expected({0, 0, 0}, 0, 0);
    // The jolt is laid over the follow point's height and leaves the depth alone.
    EXPECT_NEAR(camPos().y, rest.y + cam->shakeValue, 1e-4f);
    EXPECT_NEAR(camPos().z, rest.z, 1e-4f);
    Seconds(0.35f);
    EXPECT_FALSE(cam->onShaking);
    EXPECT_EQ(cam->shakeValue, 0);
    // The camera is back at the exact follow point. If jolts were added to the previous position
    // and not to a fresh one, some of the drift would remain here.
    ExpectNear(camPos(), rest);
}

TEST_F(ARPGcameraTest, SwitchingItOnResetsTheShakeAndAnOldShakeCannotCutANewOneShort) {
    cam->Shake(1, 0.3f);
    // Off and on again while the first shake still has its 0.3 s ahead of it: the state must be
    // clear at once, or the next Shake would be ignored as a second one.
    cam->SetEnabled(false);
    cam->SetEnabled(true);
    EXPECT_FALSE(cam->onShaking);
    EXPECT_EQ(cam->shakingv, 0);
    cam->Shake(2, 1);
    // Half a second lies past the first shake's end at 0.3 s and before the second's at 1 s, so a
    // leftover timer from the first would be caught here.
    Seconds(0.5f);
    EXPECT_TRUE(cam->onShaking) << "the first shake's end does not stop the second";
    EXPECT_FLOAT_EQ(cam->shakingv, 2);
}

// What is switched on for one row, and whether the hero should then be facing the camera's yaw.
struct TurnCase {
    const char* name;
    bool lockOn, moveKey, freezeAll, freezePlayer, statusFreeze, turned;
};

TEST_F(ARPGcameraTest, TheHeroIsTurnedToTheHeadingOnlyWhenNothingFreezesIt) {
    // The first two rows show that either lock-on or a movement key is enough to turn the hero.
    // The last three keep lock-on set, so that the freeze alone can be what stops the turn.
    const TurnCase cases[] = {
        {"lock-on", true, false, false, false, false, true},
        {"movement key", false, true, false, false, false, true},
        {"no input", false, false, false, false, false, false},
        {"riding a mount (freezePlayer)", true, false, false, true, false, false},
        {"scripted scene (freezeAll)", true, true, true, false, false, false},
        {"stunned (StatusC.freeze)", true, false, false, false, true, false},
    };
    auto* status = hero->GetComponent<game::StatusC>();
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an unturned hero, since a turn left over from the row before would
        // make a frozen row fail.
        hero->transform().SetRotation(eng::kIdentity);
        cam->x = 40;
        cam->lockOn = c.lockOn;
        GlobalConditionC::freezeAll = c.freezeAll;
        GlobalConditionC::freezePlayer = c.freezePlayer;
        status->freeze = c.statusFreeze;
        if (c.moveKey) input().KeyDown("d");
        Frames(2);
        if (c.moveKey) input().KeyUp("d");
        // The movement axis does not drop to 0 the moment the key is released. Without this wait
        // the "no input" row, which follows the key row, could still see movement and turn the
        // hero.
        Frames(c.moveKey ? 30 : 0);  // let the axis fall back to 0
        float yaw = hero->transform().eulerAngles().y;
        EXPECT_NEAR(yaw, c.turned ? 40 : 0, 1e-2f);
    }
}

TEST_F(ARPGcameraTest, AHeroWithTheAttackControllerIsTurnedWithoutInput) {
    eng::GameObject& fighter =
        Spawn(R"({"name": "Fighter", "components": [{"type": "StatusC"}, {"type": "AttackTriggerC"}]})");
    // Lock-on is not set and no key is pressed, so the attack controller is the only difference
    // from the "no input" row above. The old hero must stay at yaw 0, because only the current
    // target is turned.
    cam->target = &fighter;
    cam->x = 40;
    Frames(1);
    EXPECT_NEAR(fighter.transform().eulerAngles().y, 40, 1e-2f);
    EXPECT_NEAR(hero->transform().eulerAngles().y, 0, 1e-3f);
}

TEST_F(ARPGcameraTest, ATargetWithoutStatusIsNeverTurned) {
    eng::GameObject& post = Spawn(R"({"name": "Post"})");
    cam->target = &post;
    // Lock-on would turn a target that has StatusC. Here the camera still swings round to yaw 40
    // about the post, while the post keeps its own rotation.
    cam->lockOn = true;
    cam->x = 40;
    Frames(1);
    EXPECT_NEAR(post.transform().eulerAngles().y, 0, 1e-3f);
    ExpectNear(camPos(), Expected({0, 0, 0}, 40, 0));
}

TEST_F(ARPGcameraTest, TheSetNewTargetMessageRetargetsAndANullTargetStopsIt) {
    eng::GameObject& other = Spawn(R"({"name": "Other", "transform": {"position": [10, 0, 0]}})");
    camObj->SendMessage("SetNewTarget", eng::Ref<eng::GameObject>(other));
    Frames(1);
    EXPECT_EQ(cam->target.get(), &other);
    ExpectNear(camPos(), Expected({10, 0, 0}, 0, 0));
    world().Destroy(other);
    // The position is taken one frame after the target is destroyed, so the test asks that the
    // camera stays put from then on, not where exactly it stopped.
    Frames(1);
    Vec3 before = camPos();
    Frames(1);
    ExpectNear(camPos(), before);
}

}  // namespace
