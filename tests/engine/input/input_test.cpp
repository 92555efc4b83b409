// Device input: edges, bindings, axes, touches, the on-screen package's source.
#include <gtest/gtest.h>

#include "engine/core/loader.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/input/virtual_input.h"
#include "tests/support/fixture.h"

namespace {

// The tests post device events, run a frame, then read the state which that frame produced.
// Keyboard capture is checked without a frame in between.
class InputTest : public test::WorldTest {
protected:
    eng::Input& input() { return world().Get<eng::Input>(); }
    eng::VirtualInput& package() { return world().Get<eng::VirtualInput>(); }
    void Frame() { Frames(1); }
};

// The down and up edges last a single frame each, while GetKey follows the key for as long as it
// is held.
TEST_F(InputTest, PressedThisFrameIsTrueForOneFrameOnly) {
    input().KeyDown("e");
    Frame();
    EXPECT_TRUE(input().GetKeyDown("e"));
    EXPECT_TRUE(input().GetKey("e"));
    Frame();
    EXPECT_FALSE(input().GetKeyDown("e"));
    EXPECT_TRUE(input().GetKey("e"));
    input().KeyUp("e");
    Frame();
    EXPECT_TRUE(input().GetKeyUp("e"));
    EXPECT_FALSE(input().GetKey("e"));
    Frame();
    EXPECT_FALSE(input().GetKeyUp("e"));
}

// If both events took effect in one frame, the key would end it released and a reader of GetKey
// would miss the tap. The release therefore waits for the next frame, and the press and the
// release each get a frame of their own.
TEST_F(InputTest, AKeyTappedWithinOneFrameIsHeldThatFrameAndReleasedTheNext) {
    input().KeyDown("return");
    input().KeyUp("return");
    input().KeyDown("j");
    Frame();
    EXPECT_TRUE(input().GetKeyDown("return"));
    EXPECT_TRUE(input().GetKey("return"));
    EXPECT_TRUE(input().GetKeyDown("j"));  // other keys are not held back
    Frame();
    EXPECT_TRUE(input().GetKeyUp("return"));
    EXPECT_FALSE(input().GetKey("return"));
    EXPECT_TRUE(input().GetKey("j"));
}

// The button state belongs to the axis, not to its keys: the first key down gives the press, the
// last key up gives the release, and changes in between give neither.
TEST_F(InputTest, AnAxisReadAsAButtonIsHeldWhileAnyOfItsKeysIs) {
    input().KeyDown("a");
    Frame();
    EXPECT_TRUE(input().GetButton("Horizontal"));
    EXPECT_TRUE(input().GetButtonDown("Horizontal"));
    input().KeyDown("right");  // a second key of the same axis: no second press
    Frame();
    EXPECT_TRUE(input().GetButton("Horizontal"));
    EXPECT_FALSE(input().GetButtonDown("Horizontal"));
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 0.0f);  // both directions cancel
    input().KeyUp("a");
    Frame();
    EXPECT_TRUE(input().GetButton("Horizontal"));
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 1.0f);
    input().KeyUp("right");
    Frame();
    EXPECT_FALSE(input().GetButton("Horizontal"));
    EXPECT_TRUE(input().GetButtonUp("Horizontal"));
    EXPECT_FALSE(input().GetButton("Vertical"));
}

TEST_F(InputTest, KeyAxesSmoothTowardTheirKeysAndSnapThroughZero) {
    // Horizontal: sensitivity 3, gravity 3, snap.
    input().KeyDown("d");
    // At 0.1 s a frame, a sensitivity of 3 moves the value by 0.3; the raw axis jumps to 1 at
    // once.
    Frames(1, 0.1f);
    EXPECT_NEAR(input().GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 1.0f);
    // Five more steps of 0.3 would make 1.8, so this also checks that the value stops at 1.
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), 1.0f);
    input().KeyUp("d");
    Frames(1, 0.1f);
    // Gravity takes the same 3 * 0.1 off the full value: 1 - 0.3 = 0.7.
    EXPECT_NEAR(input().GetAxis("Horizontal"), 0.7f, 1e-5f);
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 0.0f);
    input().KeyDown("a");  // reversing snaps to 0 before moving the other way
    Frames(1, 0.1f);
    // Without the snap the value would only fall from 0.7 to 0.4; with it, the step starts at 0
    // and ends at -0.3.
    EXPECT_NEAR(input().GetAxis("Horizontal"), -0.3f, 1e-5f);
}

TEST_F(InputTest, MouseAxesReadTheFrameMotionTimesTheirSensitivity) {
    // This first move and its frame set a known starting point, so the next move is exactly 30
    // right and 10 down in y.
    input().MouseMove({100, 100});
    Frame();
    input().MouseMove({130, 90});
    input().Wheel({0, 2});
    Frame();
    // Each of these axes has a sensitivity of 0.1, so 30 reads 3, -10 reads -1 and two wheel steps
    // read 0.2.
    EXPECT_NEAR(input().GetAxis("Mouse X"), 3.0f, 1e-5f);
    EXPECT_NEAR(input().GetAxis("Mouse Y"), -1.0f, 1e-5f);
    EXPECT_NEAR(input().GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    EXPECT_EQ(input().mousePosition(), eng::Vec3(130, 90, 0));
    input().MouseDelta({-10, 0});  // a locked cursor reports motion without moving
    Frame();
    EXPECT_NEAR(input().GetAxis("Mouse X"), -1.0f, 1e-5f);
    // Wheel motion belongs to the frame it came in and is not carried over.
    EXPECT_EQ(input().GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(input().mousePosition(), eng::Vec3(130, 90, 0));
}

TEST_F(InputTest, AGamepadStickInsideItsDeadZoneReadsZero) {
    input().GamepadAxis("leftx", 0.1f);
    Frame();
    EXPECT_EQ(input().GetAxis("Horizontal"), 0.0f);
    input().GamepadAxis("leftx", -0.6f);
    input().GamepadButtonDown("a");
    Frame();
    // Outside the dead zone the stick's value is passed on as it is, and at once: it is neither
    // rescaled from the edge of the zone nor smoothed as keys are.
    EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), -0.6f);
    // The gamepad's "a" is apart from the keyboard's key of that name, which drives Horizontal.
    EXPECT_TRUE(input().GetButtonDown("Jump"));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    using P = eng::TouchPhase;
    input().TouchBegan(3, {10, 20});
    Frame();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, P::Began);
    EXPECT_EQ(input().GetTouch(0).fingerId, 3);
    // A frame with no event for a finger that is down makes its touch Stationary.
    Frame();
    EXPECT_EQ(input().GetTouch(0).phase, P::Stationary);
    input().TouchMoved(3, {15, 20});
    input().TouchBegan(4, {200, 200});
    Frame();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).phase, P::Moved);
    // The delta is the move since the last frame: 15 - 10 = 5.
    EXPECT_EQ(input().GetTouch(0).deltaPosition, eng::Vec2(5, 0));
    EXPECT_EQ(input().GetTouch(1).phase, P::Began);
    input().TouchEnded(3, {16, 21});
    input().TouchCancelled(4);
    // Touches that ended or were cancelled stay listed for this one frame, with the position of
    // the lift, so that readers can see how they finished. They are gone a frame later.
    Frame();
    EXPECT_EQ(input().GetTouch(0).phase, P::Ended);
    EXPECT_EQ(input().GetTouch(0).position, eng::Vec2(16, 21));
    EXPECT_EQ(input().GetTouch(1).phase, P::Cancelled);
    Frame();
    EXPECT_EQ(input().touchCount(), 0);
}

// As with keys, a tap within one frame is spread over two: the press shows in the first frame and
// the release in the second.
TEST_F(InputTest, ATapIsAPressOfFire1AndMovesThePointer) {
    input().TouchBegan(0, {300, 40});
    input().TouchEnded(0, {300, 40});  // lifted within the frame: it still counts
    Frame();
    EXPECT_TRUE(input().GetButtonDown("Fire1"));
    EXPECT_TRUE(input().pointer().down);
    EXPECT_EQ(input().pointer().position, eng::Vec2(300, 40));
    // The pointer takes the id of the finger that drives it, so finger 0 must stay distinct from
    // the mouse, which is -1.
    EXPECT_EQ(input().pointer().id, 0);
    Frame();
    EXPECT_TRUE(input().GetButtonUp("Fire1"));
    EXPECT_TRUE(input().pointer().up);
    Frame();
    EXPECT_FALSE(input().GetButton("Fire1"));
    EXPECT_EQ(input().pointer().id, -1);  // back to the mouse
}

TEST_F(InputTest, TheMouseAsAFingerPostsTouches) {
    input().SetMouseAsFinger(true);
    input().MouseMove({50, 60});
    input().MouseButtonDown(0);
    Frame();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).position, eng::Vec2(50, 60));
    // While the mouse acts as a finger its press shows as a touch only, so one click is not seen
    // both ways.
    EXPECT_FALSE(input().GetMouseButton(0));
    input().MouseMove({70, 60});
    Frame();
    EXPECT_EQ(input().GetTouch(0).phase, eng::TouchPhase::Moved);
    input().MouseButtonUp(0);
    Frame();
    EXPECT_EQ(input().GetTouch(0).phase, eng::TouchPhase::Ended);
}

// Held keys go through a normal release with its up edge, but touches end as Cancelled, so that
// code waiting for Ended does not take this for a finger lifted by the user.
TEST_F(InputTest, ReleaseAllLiftsEverythingHeld) {
    input().KeyDown("w");
    input().MouseButtonDown(1);
    input().TouchBegan(1, {5, 5});
    Frame();
    input().ReleaseAll();
    Frame();
    EXPECT_TRUE(input().GetKeyUp("w"));
    EXPECT_FALSE(input().GetMouseButton(1));
    EXPECT_EQ(input().GetTouch(0).phase, eng::TouchPhase::Cancelled);
    EXPECT_FALSE(input().GetButton("Vertical"));
}

// The combination goes one way: the package source joins its own buttons with the device's, while
// the device source knows nothing of the package.
TEST_F(InputTest, AnOnScreenButtonAndAKeyOfTheSameNameCombineInThePackageSourceOnly) {
    package().PressButton("Jump");
    Frame();
    EXPECT_TRUE(package().GetButton("Jump"));
    EXPECT_TRUE(package().GetButtonDown("Jump"));
    EXPECT_FALSE(input().GetButton("Jump"));  // the device does not see the on-screen button
    input().KeyDown("space");
    Frame();
    EXPECT_TRUE(input().GetButton("Jump"));
    EXPECT_TRUE(package().GetButton("Jump"));
    package().ReleaseButton("Jump");  // the key still holds it
    Frame();
    EXPECT_TRUE(package().GetButton("Jump"));
    // The edges come from the combined state, so letting go of one holder gives no up edge while
    // the other still holds; it comes when the key is released too.
    EXPECT_FALSE(package().GetButtonUp("Jump"));
    input().KeyUp("space");
    Frame();
    EXPECT_FALSE(package().GetButton("Jump"));
    EXPECT_TRUE(package().GetButtonUp("Jump"));
}

// Presses of one name are counted, so two presses and one release leave one holder.
TEST_F(InputTest, SeveralOnScreenButtonsOfOneNameHoldItUntilTheLastLets) {
    package().PressButton("Fire1");
    package().PressButton("Fire1");
    package().ReleaseButton("Fire1");
    Frame();
    EXPECT_TRUE(package().GetButton("Fire1"));
    package().ReleaseButton("Fire1");
    package().ReleaseButton("Fire1");  // unpaired: ignored
    Frame();
    EXPECT_FALSE(package().GetButton("Fire1"));
    package().PressButton("Fire1");
    Frame();
    // Had the unpaired release taken the count to -1, this press would only bring it back to 0 and
    // the button would read as released.
    EXPECT_TRUE(package().GetButton("Fire1"));
}

TEST_F(InputTest, ThePackageAxisIsTheLargerOfThePublishedAndTheDevicesValue) {
    package().SetAxis("Horizontal", 0.4f);
    Frame();
    EXPECT_FLOAT_EQ(package().GetAxis("Horizontal"), 0.4f);
    EXPECT_EQ(input().GetAxis("Horizontal"), 0.0f);
    input().GamepadAxis("leftx", -0.9f);
    Frame();
    // Larger means larger in size, with the sign kept: 0.4 is still published, and a plain maximum
    // would choose it over -0.9.
    EXPECT_FLOAT_EQ(package().GetAxis("Horizontal"), -0.9f);
    package().AddAxisDelta("Mouse X2", 2.5f);  // a touch pad's motion lasts one frame
    Frame();
    EXPECT_FLOAT_EQ(package().GetAxis("Mouse X2"), 2.5f);
    Frame();
    // A delta lasts one frame, unlike a value given to SetAxis, which stays until it is set again.
    EXPECT_EQ(package().GetAxis("Mouse X2"), 0.0f);
}

TEST_F(InputTest, WhileTheKeyboardIsCapturedKeyQueriesReadReleasedButThePointerDoesNot) {
    input().KeyDown("e");
    input().MouseButtonDown(0);
    Frame();
    input().SetKeyboardCaptured(true);
    // Capture works at once, with no frame in between, and hides even the press that this frame
    // has just brought.
    EXPECT_FALSE(input().GetKeyDown("e"));
    EXPECT_FALSE(input().GetKey("e"));
    EXPECT_TRUE(input().GetButton("Fire1"));
    // The raw query looks past the capture, so code that owns the keyboard can still read it.
    EXPECT_TRUE(input().RawKeyDown(eng::KeyFromName("e")));
    input().SetKeyboardCaptured(false);
    // The capture hides the key's state but does not clear it, so a key held all along reads as
    // held again.
    EXPECT_TRUE(input().GetKey("e"));
}

TEST_F(InputTest, UnknownNamesReadAsReleasedAndAreLoggedOnce) {
    Frame();
    EXPECT_FALSE(input().GetButton("Fire9"));
    // Asked twice on purpose: the count below must still be 1, so a query made every frame cannot
    // flood the log.
    EXPECT_FALSE(input().GetButton("Fire9"));
    EXPECT_FALSE(input().GetKey("hyper"));
    EXPECT_EQ(input().GetAxis("Sideways"), 0.0f);
    EXPECT_EQ(world().log.Count("Input axis or button \"Fire9\" is not set up"), 1);
    EXPECT_EQ(world().log.Count("Key \"hyper\" is not set up"), 1);
    EXPECT_TRUE(world().log.Contains("Input axis or button \"Sideways\" is not set up"));
}

// A name missing from the bindings would read as released and leave just one log line, so a
// dropped binding is caught here by name.
TEST_F(InputTest, TheShippedBindingsCoverEveryInputNameOfTheGame) {
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse X2", "Mouse Y2",
                             "Mouse ScrollWheel", "Fire1", "Fire2", "Fire3", "Fire4", "Jump", "Ride", "CamX1",
                             "CamX2", "CamY1", "CamY2"})
        EXPECT_TRUE(input().HasBinding(name)) << name;
    for (const char* key : {"e", "j", "1", "2", "3", "i", "k", "c", "q", "m", "escape", "return", "[+]", "[-]"})
        EXPECT_GE(eng::KeyFromName(key), 0) << key;
}

TEST_F(InputTest, BrokenBindingFilesNameTheFileAndThePath) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message gives the file, the path to the faulty value and the reason. The last two cases
    // cut to 32 bits would be 1 and 0, both valid, so they would load unnoticed if the range were
    // checked after the cut.
    const Case cases[] = {
        {R"({"version": 2})", "bindings.json: /version: only version 1 is read"},
        {R"({"axes": {"H": {"positive": ["lefft"]}}})", "bindings.json: /axes/H/positive/0: unknown key \"lefft\""},
        {R"({"buttons": {"B": {"keys": ["a"], "sensitivity": 2}}})",
         "bindings.json: /buttons/B/sensitivity: unknown field \"sensitivity\" of a button"},
        {R"({"buttons": {"B": {"mouseButtons": [7]}}})", "bindings.json: /buttons/B/mouseButtons/0: a mouse button is a number from 0 to 4"},
        {R"({"axes": {"H": {"gamepadAxis": "leftz"}}})", "bindings.json: /axes/H/gamepadAxis: unknown gamepad axis \"leftz\""},
        {R"({"axes": {"B": {}}, "buttons": {"B": {}}})", "bindings.json: /buttons/B: \"B\" is bound twice"},
        {R"({"mice": {}})", "bindings.json: /mice: unknown section \"mice\""},
        {R"({"keys": {"jj": {"keys": ["j"]}}})", "bindings.json: /keys/jj: \"jj\" is not a key"},
        // Numbers past 32 bits are not cut down to one that fits.
        {R"({"version": 4294967297})", "bindings.json: /version: only version 1 is read"},
        {R"({"buttons": {"B": {"mouseButtons": [4294967296]}}})", "bindings.json: /buttons/B/mouseButtons/0: a mouse button is a number from 0 to 4"},
    };
    for (const Case& c : cases) {
        try {
            input().LoadBindings(c.json, "bindings.json");
            // Reached when a broken file loads without an exception; ADD_FAILURE notes it and lets
            // the other cases run.
            ADD_FAILURE() << "loaded: " << c.json;
        } catch (const eng::LoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // All the loads above failed, some of them on a file with a buttons section of its own, yet
    // Fire1 is still bound.
    EXPECT_TRUE(input().HasBinding("Fire1"));  // a failed load keeps the bindings it had
}

}  // namespace
