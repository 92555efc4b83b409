// Rebinding the inputs the game reads by name, the device in use and its glyphs, and
// gamepads through SDL's game controller API (a virtual pad plugged in and out).
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/input/sources.h"
#include "engine/platform/sdl_input.h"
#include "tests/support/fixture.h"

namespace {

using eng::InputDevice;
using eng::InputSource;

// The helpers turn names into sources the same way the simulated presses name their keys and
// buttons, so a binding and the press that should trigger it cannot drift apart.
class RebindingTest : public test::WorldTest {
protected:
    eng::Input& input() { return world().Get<eng::Input>(); }
    static InputSource Key(const char* k) { return InputSource::Key(eng::KeyFromName(k)); }
    static InputSource Pad(const char* b) { return InputSource::Pad(eng::GamepadButtonFromName(b)); }
};

TEST_F(RebindingTest, AKeyReadByNameFollowsItsNewSourcesAndNoLongerItsOldKey) {
    const std::array<InputSource, 2> sources = {Key("f"), Pad("b")};
    // The list replaces the sources "e" had instead of adding to them, which is why the key E
    // itself stops counting until ResetSources.
    ASSERT_TRUE(input().SetSources("e", eng::Input::Side::Positive, sources));
    input().KeyDown("e");
    Frames(1);
    EXPECT_FALSE(input().GetKeyDown("e")) << "the key E no longer interacts";
    input().KeyUp("e");
    input().KeyDown("f");
    Frames(1);
    EXPECT_TRUE(input().GetKeyDown("e"));
    EXPECT_TRUE(input().GetKey("e"));
    input().KeyUp("f");
    Frames(1);
    input().GamepadButtonDown("b");
    Frames(1);
    EXPECT_TRUE(input().GetKeyDown("e")) << "the pad's B too";
    EXPECT_FALSE(input().GetKey("f")) << "a key no entry lists still reads itself";

    // The pad's B is still held when the defaults return. It is released and a frame passes before
    // E is pressed, so the next GetKeyDown can come only from the key.
    input().ResetSources();
    input().GamepadButtonUp("b");
    Frames(1);
    input().KeyDown("e");
    Frames(1);
    EXPECT_TRUE(input().GetKeyDown("e"));
    EXPECT_TRUE(input().HasDefaultSources("e"));
}

TEST_F(RebindingTest, AnAxisSideTakesKeysAndATypedFieldHidesEntriesFromTheGame) {
    // The call succeeds although the list holds a pad button. The axis side keeps the keys and
    // drops the button, so the next line reads back just "j".
    ASSERT_TRUE(input().SetSources("Horizontal", eng::Input::Side::Negative, std::array{Key("j"), Pad("a")}));
    EXPECT_EQ(input().Sources("Horizontal", eng::Input::Side::Negative), std::vector{Key("j")});
    input().KeyDown("j");
    Frames(1);
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), -1.0f);
    input().KeyUp("j");
    input().SetKeyboardCaptured(true);
    input().KeyDown("e");
    Frames(1);
    EXPECT_FALSE(input().GetKeyDown("e"));
    EXPECT_FALSE(input().pressedSource()) << "typing is not a press to rebind";
    EXPECT_FALSE(input().SetSources("NoSuchInput", eng::Input::Side::Positive, {}));
}

TEST_F(RebindingTest, TheDeviceInUseChoosesTheGlyphAndEachSwitchIsCounted) {
    EXPECT_EQ(input().Glyph("e", input().lastDevice()), "E");
    // The counter's starting value is not assumed. Only the difference is checked, and it is read
    // before the first switch.
    const int before = input().glyphsVersion();
    input().GamepadButtonDown("y");
    Frames(1);
    EXPECT_EQ(input().lastDevice(), InputDevice::Gamepad);
    EXPECT_EQ(input().Glyph("e", input().lastDevice()), "Y");
    EXPECT_EQ(input().pressedSource(), Pad("y"));
    input().GamepadAxis("leftx", 0.2f);  // drift does not take the device over
    input().KeyDown("space");
    Frames(1);
    EXPECT_EQ(input().lastDevice(), InputDevice::Keyboard);
    EXPECT_EQ(input().pressedSource(), Key("space"));
    // Space is never released, so this frame shows that pressedSource empties by itself one frame
    // after the press.
    Frames(1);
    EXPECT_FALSE(input().pressedSource()) << "a held key is pressed in one frame only";
    // Keyboard to gamepad and back to keyboard make two switches. The touch comes after this check
    // and is not part of the count.
    EXPECT_EQ(input().glyphsVersion(), before + 2);
    input().TouchBegan(1, {100, 100});
    Frames(1);
    EXPECT_EQ(input().lastDevice(), InputDevice::Touch);
    EXPECT_EQ(input().Glyph("e", InputDevice::Touch), "E") << "a touch screen shows the keyboard's";
}

TEST_F(RebindingTest, TheAnalogScaleMultipliesAndInvertsTheMouseButNotTheKeys) {
    input().SetAnalogScale("Mouse X", -2);
    // The first move only gives the pointer a known position, and its own frame uses up whatever
    // motion it causes. The next move is then exactly 10 px.
    input().MouseMove({0, 0});
    Frames(1);
    input().MouseMove({10, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(input().GetAxis("Mouse X"), -2.0f) << "10 px x 0.1 x -2";
    // If the scale reached keys, the held key would read 0.5 here instead of 1.
    input().SetAnalogScale("Horizontal", 0.5f);
    input().KeyDown("right");
    Frames(1);
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 1.0f);
}

TEST(SourceTextTest, SourcesRoundTripThroughTextAndReadAsThePlayerSeesThem) {
    struct Case {
        const char* text;
        const char* label;
    };
    for (const Case& c : {Case{"key:e", "E"}, Case{"key:escape", "Esc"}, Case{"key:[4]", "Keypad 4"},
                          Case{"mouse:1", "Right Click"}, Case{"pad:leftshoulder", "LB"}, Case{"pad:righttrigger", "RT"}}) {
        const std::optional<InputSource> s = eng::ParseSource(c.text);
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(eng::SourceText(*s), c.text);
        EXPECT_EQ(eng::SourceLabel(*s), c.label);
    }
    // In turn: empty text, no device prefix, a prefix without a name, an unknown key, a mouse
    // button that is not accepted, characters after the number, an unknown pad button and an
    // unknown device.
    for (const char* bad : {"", "e", "key:", "key:nope", "mouse:9", "mouse:1x", "pad:z", "joy:a"})
        EXPECT_FALSE(eng::ParseSource(bad)) << bad;
}

// A virtual pad through SDL's real controller path: plugged in, pressed, pushed, pulled out.
class GamepadTest : public RebindingTest {
protected:
    void SetUp() override {
        // A machine without controller support skips the test instead of failing it.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no SDL controller support: " << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    // SDL_GameControllerUpdate reads the pads and queues their changes as events. The loop drains
    // the queue into SdlInput, and the frame then lets the game side see the result. Virtual pad
    // changes made by a test are not visible before this runs.
    void Pump(eng::SdlInput& sdl) {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.Feed(e, 720);
        Frames(1);
    }
};

TEST_F(GamepadTest, APadPluggedInDrivesTheInputsAndLetsGoOfThemWhenPulledOut) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full set of axes and buttons, the SDL_CONTROLLER constants can be used below as the
    // virtual pad's own indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // Made before the pad is attached, so the pad reaches it as a plug-in event through Pump.
    eng::SdlInput sdl(input(), 1);
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    Pump(sdl);  // the pad is announced and opened
    // SDL finds a joystick by instance id only while it is open, so a non-null result proves that
    // SdlInput opened it.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr) << "SdlInput opened the pad it was told of";

    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    // 32767 is the top of SDL's signed 16-bit axis range: the stick fully right, and below it the
    // trigger fully pressed.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Pump(sdl);
    EXPECT_TRUE(input().GetButton("Jump"));
    EXPECT_GT(input().GetAxisRaw("Horizontal"), 0.9f);
    EXPECT_TRUE(input().GetKey("2")) << "the right trigger, pressed past half way, is skill 2";
    EXPECT_EQ(input().lastDevice(), InputDevice::Gamepad);

    // Nothing is released first, so button, stick and trigger are all still held and only the
    // unplugging can clear them.
    SDL_JoystickDetachVirtual(index);
    Pump(sdl);
    Frames(1);
    EXPECT_FALSE(input().GetButton("Jump")) << "pulled out, nothing stays held";
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(input().GetKey("2"));
}

}  // namespace
