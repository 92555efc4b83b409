// The action map (rebinding, conflicts, essential actions, kept bindings), the glyphs of
// the device in use in the prompt and the help panel, and the touch layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/input/session.h"
#include "engine/platform/prefs.h"
#include "engine/ui/widgets.h"
#include "game/control/joystick.h"
#include "game/core/interaction.h"
#include "game/settings/settings.h"
#include "game/settings/settings_window.h"
#include "game/settings/touch_layout.h"
#include "game/world/help_overlay.h"
#include "tests/game/settings/clicks.h"
#include "tests/support/fixture.h"

namespace {

using eng::InputDevice;
using eng::InputSource;
using Kind = game::ActionMap::Outcome::Kind;

// Names go through KeyFromName, so the tests write keys as the input system spells them: "j",
// "escape", "return", "up".
InputSource Key(const char* k) { return InputSource::Key(eng::KeyFromName(k)); }
InputSource Pad(const char* b) { return InputSource::Pad(eng::GamepadButtonFromName(b)); }
// The result of FindAction is dereferenced unchecked, so the id has to be a known action. It
// returns a reference to that found action rather than a copy, which is what lets a test compare
// ask.other with &A("Attack") by address.
const game::Action& A(const char* id) { return *game::FindAction(id); }

class ControlsTest : public test::WorldTest {
protected:
    // Fetched from the world on each call, so a test holds no reference of its own between steps.
    game::ActionMap& map() { return game::Settings::Of(world()).actions(); }
    eng::Input& input() { return world().Get<eng::Input>(); }
};

TEST_F(ControlsTest, AnInputAnotherActionHoldsAsksWhichKeepsItAndTheAnswerIsFollowed) {
    // J is Attack's key by default, so Bind only reports the clash: it names the holder in other,
    // words the question in message and leaves both actions as they were.
    const game::ActionMap::Outcome ask = map().Bind(A("Interact"), Key("j"));
    ASSERT_EQ(ask.kind, Kind::Ask);
    EXPECT_EQ(ask.other, &A("Attack"));
    EXPECT_EQ(ask.message, "J is bound to Attack. Which action keeps it?");
    EXPECT_EQ(map().Label(A("Interact"), InputDevice::Keyboard), "E") << "nothing changes before the answer";

    // The last argument of Resolve is the answer: false leaves the input with its present holder,
    // true hands it to the action named in the call.
    map().Resolve(A("Interact"), Key("j"), false);  // Attack keeps it
    EXPECT_EQ(map().Label(A("Attack"), InputDevice::Keyboard), "J");
    EXPECT_EQ(map().Label(A("Interact"), InputDevice::Keyboard), "E");

    // No new Bind is needed before this second answer, because Resolve is given the action and the
    // input again. The taken key replaces E rather than joining it, and Attack is left with no
    // key, shown as "-".
    EXPECT_EQ(map().Resolve(A("Interact"), Key("j"), true).kind, Kind::Bound);  // Interact takes it
    EXPECT_EQ(map().Label(A("Interact"), InputDevice::Keyboard), "J");
    EXPECT_EQ(map().Label(A("Attack"), InputDevice::Keyboard), "-");
    EXPECT_EQ(map().Label(A("Attack"), InputDevice::Gamepad), "X") << "the other device is untouched";
    // Game code keeps asking for an action by its default key. With Interact moved from E to J,
    // pressing the real J must answer as "e", and must not answer as "j", which now stands for an
    // Attack without a key.
    input().KeyDown("j");
    Frames(1);
    EXPECT_TRUE(input().GetKeyDown("e"));
    EXPECT_FALSE(input().GetKey("j"));

    // Menus are a group of their own: the pad's A confirms there and jumps in play.
    EXPECT_EQ(map().Bind(A("Confirm"), Pad("a")).kind, Kind::Bound);
}

TEST_F(ControlsTest, AnEssentialActionIsNeverLeftWithoutAnInputOfADevice) {
    // The taker asks for an input that the essential action holds; a null essential marks the case
    // in which no question is expected.
    struct Case {
        const char* taker;
        InputSource source;
        const char* essential;
    };
    // Escape and Start are both inputs of Menu, one per device, so the rule is tried on the
    // keyboard and on the pad separately.
    for (const Case& c : {Case{"Jump", Key("escape"), "Menu"}, Case{"Attack", Pad("start"), "Menu"},
                          Case{"Confirm", Key("return"), nullptr}}) {
        const game::ActionMap::Outcome ask = map().Bind(A(c.taker), c.source);
        if (!c.essential) continue;  // Confirm already holds Return
        ASSERT_EQ(ask.kind, Kind::Ask) << c.taker;
        // The refusal comes only with the answer: Bind still asks as usual, and Resolve turns down
        // the "take it" reply because Menu would lose its last input on that device.
        const game::ActionMap::Outcome o = map().Resolve(A(c.taker), c.source, true);
        EXPECT_EQ(o.kind, Kind::Refused) << c.taker;
        EXPECT_EQ(o.message, std::string(A(c.essential).label) + " cannot be left unbound");
        // A refused answer must not have removed the input on the way, so the essential action
        // still has a source on the device in question.
        EXPECT_FALSE(map().Sources(A(c.essential), c.source.device()).empty());
    }
    // Unbind follows the same rule without a question: Menu and MoveForward have to keep a key,
    // while Minimap may go without and then reads "-".
    EXPECT_EQ(map().Unbind(A("Menu"), InputDevice::Keyboard).kind, Kind::Refused);
    EXPECT_EQ(map().Unbind(A("MoveForward"), InputDevice::Keyboard).kind, Kind::Refused);
    EXPECT_EQ(map().Unbind(A("Minimap"), InputDevice::Keyboard).kind, Kind::Bound);
    EXPECT_EQ(map().Label(A("Minimap"), InputDevice::Keyboard), "-");
    // This is refused by Bind itself, before any question about who holds A, since a pad button
    // cannot be given to movement at all.
    EXPECT_EQ(map().Bind(A("MoveForward"), Pad("a")).kind, Kind::Refused) << "moving is the left stick's";

    // Moving forward has two keys: giving one away leaves the other.
    ASSERT_EQ(map().Bind(A("Jump"), Key("up")).kind, Kind::Ask);
    // MoveForward starts with Up and W. Losing Up leaves W, so the essential rule does not apply
    // and the answer is accepted; it would be refused only for the last remaining key.
    EXPECT_EQ(map().Resolve(A("Jump"), Key("up"), true).kind, Kind::Bound);
    EXPECT_EQ(map().Label(A("MoveForward"), InputDevice::Keyboard), "W");
}

// Two worlds are started one after the other on the same store path. The inner scope ends the
// first before the second opens the file, so what the second shows can only have come from the
// store.
TEST(ControlsRestartTest, RebindingsAreKeptAcrossARestartOverTheDefaults) {
    const std::string path = (std::filesystem::temp_directory_path() / "controls_test_bind.db").string();
    // The store file and its two side files go together, so that bindings from an earlier run
    // cannot leak in. Removing a file that does not exist is not an error for
    // std::filesystem::remove.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    {
        auto w = test::MakeWorld(1, nullptr, path);
        game::ActionMap& m = game::Settings::Of(*w).actions();
        // F is free, so this binds at once; the next binding has to go through a question and an
        // answer, and both ways must be kept.
        ASSERT_EQ(m.Bind(A("Attack"), Key("f")).kind, Kind::Bound);
        ASSERT_EQ(m.Bind(A("Skill1"), Pad("b")).kind, Kind::Ask);  // Lock on holds B
        ASSERT_EQ(m.Resolve(A("Skill1"), Pad("b"), true).kind, Kind::Bound);
    }
    auto w = test::MakeWorld(1, nullptr, path);
    game::ActionMap& m = game::Settings::Of(*w).actions();
    EXPECT_EQ(m.Label(A("Attack"), InputDevice::Keyboard), "F");
    // Only Attack's key was changed, so its pad button is still the default X: the devices are
    // kept apart in the store as well.
    EXPECT_EQ(m.Label(A("Attack"), InputDevice::Gamepad), "X");
    EXPECT_EQ(m.Label(A("Skill1"), InputDevice::Gamepad), "B");
    // Having no button is itself a kept state. If a missing binding were filled from the defaults,
    // LockOn would come back with B and clash with Skill1.
    EXPECT_EQ(m.Label(A("LockOn"), InputDevice::Gamepad), "-");
    EXPECT_EQ(m.Label(A("Interact"), InputDevice::Keyboard), "E") << "untouched actions keep the defaults";
    // The world is let go first so that its store is closed before the files under it are deleted.
    w.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

TEST_F(ControlsTest, ThePromptAndTheHelpShowTheGlyphsOfTheDeviceLastUsed) {
    eng::GameObject& help = Spawn(R"({"name": "Help", "components": [{"type": "HelpOverlayC",
        "fields": {"lines": ["WASD   move"]}}]})");
    struct Prompt : game::InteractionPrompt {
    } prompt;
    eng::GameObject& chest = world().CreateObject("Chest");
    prompt.GetActivator(&chest, "Open", "Open");
    Frames(1);
    // A reference into the overlay, not a copy, so the later checks read its present lines without
    // fetching them again.
    const auto& shown = help.GetComponent<game::HelpOverlayC>()->shown();
    EXPECT_EQ(prompt.prompt(), "[E] Open");
    EXPECT_EQ(shown.front(), "WASD   move") << "the scene's lines while the keys are the defaults";

    // One pad press is enough to make the pad the device in use. Interact then reads Y, and the
    // help drops the scene's own text for lines made from the pad's bindings.
    input().GamepadButtonDown("dpup");
    Frames(2);
    EXPECT_EQ(prompt.prompt(), "[Y] Open");
    EXPECT_EQ(shown.front(), "Left Stick   move");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "X   attack"), shown.end());

    // Any key switches back, here one that is not Interact's, so the prompt changes because of the
    // device and not because of the action.
    input().KeyDown("space");
    Frames(2);
    EXPECT_EQ(prompt.prompt(), "[E] Open");
    // F is free, so Bind needs no answer. Although only Interact changes, the whole panel stops
    // using the scene's lines: the movement line turns from "WASD" into "W A S D" with the same
    // four keys.
    map().Bind(A("Interact"), Key("f"));
    Frames(1);
    EXPECT_EQ(prompt.prompt(), "[F] Open") << "a rebinding shows at once";
    EXPECT_EQ(shown.front(), "W A S D   move") << "the keys as bound, once they are not the defaults";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "F   interact"), shown.end());
}

// The on-screen controls: a stick and a button under a full-screen root, on a canvas.
class TouchLayoutTest : public ControlsTest {
protected:
    // The numbers below are the base of the sums in the tests: the stick sits 170, 170 from the
    // bottom left corner, and Attack, 160 units wide, sits at -140, 140 from the bottom right.
    eng::GameObject& Controls() {
        return Spawn(R"({"name": "Controls", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Touch", "layer": "UI", "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
              {"type": "TouchLayoutC"}],
           "children": [
            {"name": "StickBase", "layer": "UI", "components": [{"type": "RectTransform", "fields": {
                "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [170, 170], "sizeDelta": [200, 200]}},
                {"type": "Image"}],
             "children": [{"name": "Knob", "layer": "UI", "components": [{"type": "RectTransform", "fields": {
                "sizeDelta": [100, 100]}}, {"type": "Image"}, {"type": "JoystickCanvas"}]}]},
            {"name": "Attack", "layer": "UI", "components": [{"type": "RectTransform", "fields": {
                "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-140, 140], "sizeDelta": [160, 160]}},
                {"type": "Image"}]}]}]})");
    }
    // Looks only at the direct children of the root's first child, so StickBase and Attack are
    // found but Knob, one level deeper, is not.
    eng::RectTransform& Rect(eng::GameObject& root, const char* name) {
        for (eng::Transform* c : root.transform().GetChild(0).children())
            if (c->gameObject().name == name) return *c->gameObject().GetComponent<eng::RectTransform>();
        // Throwing makes a misspelt name fail the test with that name, where a returned reference
        // could not say "none".
        throw std::runtime_error(name);
    }
    void Settle() { Frames(2); }
};

TEST_F(TouchLayoutTest, AnEditedLayoutIsKeptAndUsedAndTheLeftHandedMirrorFlipsIt) {
    eng::GameObject& root = Controls();
    Settle();
    game::TouchLayoutC& layout = *root.transform().GetChild(0).gameObject().GetComponent<game::TouchLayoutC>();
    layout.BeginEditing();
    // A placement is an offset from the scene's position and a factor on its size: -140 - 40 =
    // -180, 140 + 60 = 200, and 160 x 1.5 = 240. EndEditing(true) applies and stores it without a
    // frame in between.
    layout.Place("Attack", {{-40, 60}, 1.5f});
    layout.EndEditing(true);
    EXPECT_EQ(Rect(root, "Attack").anchoredPosition, eng::Vec2(-180, 200));
    EXPECT_EQ(Rect(root, "Attack").sizeDelta, eng::Vec2(240, 240));
    // The offset and the factor are stored, not the resulting position, so the text stays relative
    // to whatever the scene says.
    EXPECT_EQ(world().Get<eng::PrefStore>().GetString("TouchLayout.Attack"), "-40 60 1.5");

    // A new set of controls (the next scene) reads the kept layout.
    world().Destroy(root);
    Frames(1);
    eng::GameObject& again = Controls();
    Settle();
    // Nothing was placed on this second set, so the moved position can only come from the store.
    EXPECT_EQ(Rect(again, "Attack").anchoredPosition, eng::Vec2(-180, 200));

    // Change takes a whole set of values, so the present ones are copied first; otherwise the
    // other settings would go back to defaults.
    game::SettingValues v = game::Settings::Of(world()).values();
    v.leftHanded = true;
    game::Settings::Of(world()).Change(v);
    Settle();
    // The mirror works on top of the kept placement: the anchor's x goes from 1 to 0 and the
    // position's x from -180 to 180, while the height of 200 stays. The stick goes the other way,
    // from the left edge to the right.
    const eng::RectTransform& attack = Rect(again, "Attack");
    EXPECT_EQ(attack.anchorMin, eng::Vec2(0, 0)) << "anchored to the left edge";
    EXPECT_EQ(attack.anchoredPosition, eng::Vec2(180, 200));
    EXPECT_EQ(Rect(again, "StickBase").anchorMin, eng::Vec2(1, 0));
}

TEST_F(TouchLayoutTest, TheEditorMovesAControlByItsMiddleAndResizesItByItsCorner) {
    eng::GameObject& root = Controls();
    Settle();
    auto& layout = *root.transform().GetChild(0).gameObject().GetComponent<game::TouchLayoutC>();
    // Set by hand because the test starts the editing on the layout directly; the Done button has
    // to clear it again at the end.
    game::SettingsWindow::Of(world()).editingTouchLayout = true;
    layout.BeginEditing();
    Settle();
    // Touches are in screen pixels but placements are in canvas units. Dividing by this factor
    // turns a drag of -60 pixels into the expected offset.
    const float scale = root.GetComponent<eng::Canvas>()->scaleFactor();
    const eng::Rect px = Rect(root, "Attack").screenRect();
    const eng::Vec2 middle{px.x + px.width / 2, px.y + px.height / 2};
    // The same finger id runs through the whole drag, and a frame after each phase lets the editor
    // see begin, move and end one by one.
    eng::InputPlayer(eng::InputSession().TouchBegan(1, middle).Frame().TouchMoved(1, middle + eng::Vec2(-60, 30)).Frame()
                         .TouchEnded(1, middle + eng::Vec2(-60, 30)).Frame().Frame())
        .Run(world());
    EXPECT_NEAR(layout.PlacementOf("Attack").offset.x, -60 / scale, 0.01f);
    EXPECT_NEAR(layout.PlacementOf("Attack").offset.y, 30 / scale, 0.01f);

    // Read again because the drag has moved the button; the old rectangle would miss the corner.
    const eng::Rect moved = Rect(root, "Attack").screenRect();
    const eng::Vec2 corner{moved.x + moved.width - 4, moved.y + moved.height - 4};  // top right
    // The pull is 80 units times the factor in pixels, so it is 80 units at any canvas scale: (160
    // + 80) / 160 = 1.5. It is purely sideways, so the width alone is enough to resize.
    eng::InputPlayer(eng::InputSession().TouchBegan(1, corner).Frame().TouchMoved(1, corner + eng::Vec2(80 * scale, 0)).Frame()
                         .TouchEnded(1, corner + eng::Vec2(80 * scale, 0)).Frame().Frame())
        .Run(world());
    EXPECT_NEAR(layout.PlacementOf("Attack").scale, 1.5f, 0.01f) << "80 units wider on a 160-unit button";
    ASSERT_TRUE(test::Click(world(), "Done"));
    EXPECT_FALSE(layout.editing());
    EXPECT_FALSE(game::SettingsWindow::Of(world()).editingTouchLayout) << "back to the settings";
    EXPECT_NE(world().Get<eng::PrefStore>().GetString("TouchLayout.Attack"), "");
}

TEST_F(TouchLayoutTest, TheFloatingStickComesUnderTheThumbAndGoesHomeWhenItLifts) {
    eng::GameObject& root = Controls();
    game::SettingValues v = game::Settings::Of(world()).values();
    v.floatingStick = true;
    game::Settings::Of(world()).Change(v);
    Settle();
    eng::RectTransform& stick = Rect(root, "StickBase");
    auto* knob = stick.gameObject().GetComponentInChildren<game::JoystickCanvas>();
    const float scale = root.GetComponent<eng::Canvas>()->scaleFactor();

    // A finger on the attack button's side or on a control does not move the stick.
    eng::InputPlayer(eng::InputSession().TouchBegan(1, {1200, 300}).Frame()).Run(world());
    EXPECT_EQ(stick.anchoredPosition, eng::Vec2(170, 170));
    // The first finger is lifted before the next one lands, so the stick's answer belongs to
    // finger 2 alone.
    eng::InputPlayer(eng::InputSession().TouchEnded(1, {1200, 300}).Frame().Frame()).Run(world());

    eng::InputPlayer(eng::InputSession().TouchBegan(2, {400, 300}).Frame()).Run(world());
    // The stick is anchored at the bottom left corner, so the touch point divided by the canvas
    // factor is directly its position.
    EXPECT_EQ(stick.anchoredPosition, eng::Vec2(400, 300) / scale);
    EXPECT_TRUE(knob->press);
    // The push is measured from where the stick came to rest under the thumb: 60 pixels to the
    // right of 400, not of the stick's home.
    eng::InputPlayer(eng::InputSession().TouchMoved(2, {460, 300}).Frame().Frame()).Run(world());
    EXPECT_GT(knob->position.x, 0.5f) << "the stick pushes as usual";
    eng::InputPlayer(eng::InputSession().TouchEnded(2, {460, 300}).Frame().Frame()).Run(world());
    EXPECT_FALSE(knob->press);
    // Lifting must clear the push as well as the press, or the hero would go on walking.
    EXPECT_EQ(knob->position, eng::Vec2(0, 0));
    EXPECT_EQ(stick.anchoredPosition, eng::Vec2(170, 170));
}

}  // namespace
