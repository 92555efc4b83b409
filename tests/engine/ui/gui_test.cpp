// The immediate-mode interface: buttons, windows, text fields, skins and the draw list.
#include "tests/engine/ui/ui_fixture.h"

#include <cmath>

#include "engine/core/loader.h"

namespace uitest {
namespace {

using eng::DrawKind;
using eng::Rect;
namespace gui = eng::gui;

// Exercises the interface through whole frames: a probe or a small component issues controls in
// OnGUI, input sessions are played against the world, and the results are read from return values,
// component fields and the draw list. A frame has to run before a control can be looked up there,
// which is why many tests begin with Frames(1). Interface rectangles count from the top-left while
// pointer positions count from the bottom-left, so points pass through FromTop or CenterOf. Later
// tests load skins from JSON, good and broken, and repeat one layout on several screen sizes.
TEST_F(UiTest, ATapOnAButtonClicksItAndIsNotAlsoAWorldPress) {
    int clicks = 0;
    GuiProbe& probe = Probe([&] { clicks += gui::Button({100, 100, 200, 60}, "Go"); });
    Frames(1);  // a first pass draws the button
    const eng::DrawRecord* go = drawn().FindButton("Go");
    ASSERT_NE(go, nullptr);
    Tap(CenterOf(go));
    EXPECT_EQ(clicks, 1);
    // The probe's Update does see the press, but with the pointer marked as on the interface, so
    // it is not counted as one in the world.
    EXPECT_EQ(probe.presses, 1);
    EXPECT_EQ(probe.worldPresses, 0);

    Tap(FromTop(600, 500));  // away from every control: a press in the world
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe.presses, 2);
    EXPECT_EQ(probe.worldPresses, 1);
}

TEST_F(UiTest, AButtonPressedInsideAndReleasedOutsideDoesNotFire) {
    int clicks = 0;
    Probe([&] { clicks += gui::Button({100, 100, 200, 60}, "Go"); });
    Frames(1);
    // The button covers x 100 to 300 and y 100 to 160, so only the first of these two points is
    // inside.
    Drag(FromTop(150, 130), FromTop(500, 130));
    EXPECT_EQ(clicks, 0);
    Drag(FromTop(500, 130), FromTop(150, 130));  // pressed outside, released inside
    EXPECT_EQ(clicks, 0);
    Click(FromTop(150, 130));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AButtonIsActiveWhilePressedAndHoveredUnderThePointer) {
    Probe([&] { gui::Button({0, 0, 100, 100}, "B"); });
    Play(eng::InputSession().MouseMove(FromTop(50, 50)).Frame());
    EXPECT_EQ(drawn().FindButton("B")->state, eng::ControlState::Hover);
    // No release is sent yet: the button stays held after this session ends, and the next one lets
    // go.
    Play(eng::InputSession().MouseDown(0).Frame());
    EXPECT_EQ(drawn().FindButton("B")->state, eng::ControlState::Active);
    Play(eng::InputSession().MouseUp(0).MouseMove(FromTop(300, 300)).Frame().Frame());
    EXPECT_EQ(drawn().FindButton("B")->state, eng::ControlState::Normal);
}

// A component with a draggable window, as the game's menus are written.
class MenuWindow : public eng::Component {
public:
    Rect windowRect{360, 140, 480, 300};
    Rect originalRect;
    bool open = true;
    int closes = 0;
    // Remembers the authored place before a drag can change windowRect, which OnGUI overwrites
    // with every pass.
    void Start() override { originalRect = windowRect; }
    // Restores only a window that counts as lost; one merely moved keeps the place the player gave
    // it.
    void ResetPosition() {
        if (gui::IsLostWindow(windowRect)) windowRect = originalRect;
    }
    void OnGUI() override {
        // While closed, Window is not called and windowRect keeps its last value, so ResetPosition
        // can correct it before the window is shown again.
        if (!open) return;
        windowRect = gui::Window(
            5, windowRect,
            [&](int) {
                if (gui::Button({390, 8, 70, 70}, "X")) ++closes;
                // Far wider than the window, so the strip covers the full width of the title bar;
                // only its height of 20 limits where a drag may start.
                gui::DragWindow({0, 0, 10000, 20});
            },
            "Quest Log");
    }
};

TEST_F(UiTest, ADraggedWindowMovesAndOneDraggedOffScreenIsPutBackByTheRule) {
    ENG_COMPONENT(world().registry(), MenuWindow);
    MenuWindow& menu = world().CreateObject("Menu").AddComponent<MenuWindow>();
    Frames(1);
    ASSERT_NE(drawn().Find(DrawKind::Window, "Quest Log"), nullptr);

    // The grab point is (40, 10) inside the window, within the 20-unit strip. The move of (-100,
    // +100) takes the corner from (360, 140) to (260, 240).
    Drag(FromTop(400, 150), FromTop(300, 250));  // by the title bar
    EXPECT_EQ(menu.windowRect, (Rect{260, 240, 480, 300}));
    // The window now starts at y = 240, so this grab is 60 units down, below the strip.
    Drag(FromTop(400, 300), FromTop(100, 300));  // not by the title bar: it stays
    EXPECT_EQ(menu.windowRect, (Rect{260, 240, 480, 300}));
    EXPECT_EQ(menu.closes, 0);

    // Grabbed 10 units right of the corner, so a pointer at -70 leaves the corner at -80, beyond
    // the limit of -70 at which a window counts as lost.
    Drag(FromTop(270, 245), FromTop(-70, 245), 6);  // the corner ends at x = -80
    EXPECT_EQ(menu.windowRect.x, -80);
    menu.open = false;
    Frames(1);
    menu.ResetPosition();  // what OnOffMenu does when the window opens again
    menu.open = true;
    Frames(1);
    EXPECT_EQ(menu.windowRect, menu.originalRect);

    Click(CenterOf(drawn().FindButton("X")));  // controls inside take presses before the drag area
    EXPECT_EQ(menu.closes, 1);
    EXPECT_EQ(menu.windowRect, menu.originalRect);
}

TEST_F(UiTest, TheLostWindowRuleUsesTheScreenEdges) {
    world().screen = {1280, 720, 96};
    struct Case {
        Rect r;
        bool lost;
    };
    // On this 1280 by 720 screen a corner is lost from x = 1250 or y = 690 on, 30 short of the far
    // edges, and from -70 down on either axis. The pairs 1249/1250 and -69/-70 pin down that the
    // limits themselves count as lost.
    const Case cases[] = {{{1249, 0, 10, 10}, false}, {{1250, 0, 10, 10}, true}, {{0, 690, 10, 10}, true},
                          {{-69, -69, 10, 10}, false}, {{-70, 0, 10, 10}, true}, {{0, -70, 10, 10}, true}};
    for (const Case& c : cases) EXPECT_EQ(gui::IsLostWindow(c.r), c.lost) << c.r.x << "," << c.r.y;
}

TEST_F(UiTest, WindowContentMaySetTheWindowsSize) {
    Rect rect{100, 100, 300, 200};
    bool listPage = false;
    Probe([&] {
        // The size set inside the callback comes back from the same Window call, so the caller's
        // rectangle is right after one frame; x and y stay as passed in.
        rect = gui::Window(3, rect, [&](int) { listPage ? gui::SetWindowSize(400, 575) : gui::SetWindowSize(490, 275); }, "Skill");
    });
    Frames(1);
    EXPECT_EQ(rect, (Rect{100, 100, 490, 275}));
    // The recorded window has the new size as well, not the 300 by 200 passed in for this pass.
    EXPECT_EQ(drawn().Find(DrawKind::Window, "Skill")->rect, rect);
    listPage = true;
    Frames(1);
    EXPECT_EQ(rect, (Rect{100, 100, 400, 575}));
}

TEST_F(UiTest, ThePressGoesToTheTopmostWindowNotToControlsUnderIt) {
    int under = 0, over = 0;
    Probe([&] {
        // The rectangles are constants and the returned ones are dropped, so these windows stay
        // put and only their order can change.
        gui::Window(1, {0, 0, 400, 400}, [&](int) { under += gui::Button({50, 50, 100, 100}, "Under"); }, "Back");
        gui::Window(2, {20, 20, 300, 300}, [&](int) { over += gui::Button({200, 200, 50, 50}, "Over"); }, "Front");
    });
    Frames(1);
    // The point lies on "Under", which spans 50 to 150, but also in the front window, which spans
    // 20 to 320. The front window has no control there and still keeps the press from the one
    // behind.
    Click(FromTop(100, 100));  // inside both windows: the front one takes it
    EXPECT_EQ(under, 0);
    Click(CenterOf(drawn().FindButton("Over")));
    EXPECT_EQ(over, 1);
    Click(FromTop(380, 380));  // only the back window here: it comes to the front
    Frames(1);
    ASSERT_GE(drawn().size(), 4u);
    // Records are in drawing order, so the last one belongs to the window on top.
    EXPECT_EQ(drawn().records().back()->window, 1);
    // The same point as in the first click now reaches "Under", because the order of the windows
    // has changed.
    Click(FromTop(100, 100));
    EXPECT_EQ(under, 1);
}

// Reads the interaction key as the game does.
class Interactor : public eng::Component {
public:
    int presses = 0;
    void Update() override { presses += world().Get<eng::Input>().GetKeyDown("e"); }
};

TEST_F(UiTest, AFocusedTextFieldTakesTheKeysFromTheGame) {
    ENG_COMPONENT(world().registry(), Interactor);
    Interactor& game = world().CreateObject("Hero").AddComponent<Interactor>();
    std::string name = "Ai";
    Probe([&] { gui::TextField({100, 100, 200, 30}, name, 5); });
    Frames(1);
    Click(FromTop(150, 115));
    // A typed letter arrives as a key and as text; the focused field takes the text and the key
    // must not reach Interactor.
    Play(eng::InputSession().KeyDown("e").Text("e").Frame().KeyUp("e").Frame());
    EXPECT_EQ(name, "Aie");
    EXPECT_EQ(game.presses, 0);
    // "Aie" has room for two more characters, so "ko" is taken and "!!" dropped; backspace then
    // turns "Aieko" into "Aiek".
    Play(eng::InputSession().Text("ko!!").PressKey("backspace"));
    EXPECT_EQ(name, "Aiek");  // at most 5 characters, then one taken back
    EXPECT_EQ(drawn().Find(DrawKind::TextField, "Aiek")->state, eng::ControlState::Focused);

    Click(FromTop(600, 600));  // a press elsewhere ends the focus
    Play(eng::InputSession().PressKey("e"));
    EXPECT_EQ(game.presses, 1);
    EXPECT_EQ(name, "Aiek");
}

TEST_F(UiTest, ImageButtonsAreFoundByTheirStyleOrTexture) {
    // A name is enough here: the lookup by texture goes by it. Controls are handed this object's
    // address, so it has to outlive the frames that draw it.
    eng::Asset talk;
    talk.name = "ui/talk";
    int next = 0;
    Probe([&] {
        next += gui::Button({540, 520, 300, 150}, &talk, "talk");
        gui::Label({10, 10, 100, 20}, "Level", "title");
        gui::DrawTexture({0, 0, 50, 50}, &talk);
        gui::Box({0, 60, 50, 50}, "Price 30");
    });
    Frames(1);
    const eng::DrawRecord* byStyle = drawn().FindByStyle(DrawKind::Button, "talk");
    ASSERT_NE(byStyle, nullptr);
    // Both lookups must give the very same record, not merely two that look alike.
    EXPECT_EQ(byStyle, drawn().FindByTexture(DrawKind::Button, "ui/talk"));
    EXPECT_EQ(byStyle->caption, "");
    EXPECT_EQ(byStyle->rect, (Rect{540, 520, 300, 150}));
    EXPECT_EQ(byStyle->fontSize, 20);  // "talk" in the default skin
    ASSERT_NE(drawn().FindByTexture(DrawKind::Texture, "ui/talk"), nullptr);
    EXPECT_EQ(drawn().Find(DrawKind::Label, "Level")->styleName, "title");
    EXPECT_NE(drawn().Find(DrawKind::Box, "Price 30"), nullptr);
    Tap(CenterOf(byStyle));
    EXPECT_EQ(next, 1);
}

TEST_F(UiTest, AStyleTheSkinLacksDrawsWithTheStandardOneAndIsLoggedOnce) {
    Probe([&] { gui::Button({0, 0, 100, 40}, "Save", "Save Game"); });
    Frames(3);
    const eng::DrawRecord* b = drawn().FindByStyle(DrawKind::Button, "Save Game");
    ASSERT_NE(b, nullptr);
    // The record can still be found by the style name the caller asked for, while its style
    // pointer leads to the standard button style that was drawn.
    EXPECT_EQ(b->style->styleName, "button");
    // Three frames asked for the missing style, yet one line is logged.
    EXPECT_EQ(world().log.Count("Unable to find style \"Save Game\" in skin \"default\""), 1);
}

TEST_F(UiTest, SkinsAndStylesComeFromContent) {
    // "shout" names "loud" as its base before the file defines it, so the order of the styles must
    // not matter.
    AddFile("ui/skins/test.json", R"({
        "fontSize": 12,
        "styles": {
            "shout": { "base": "loud", "alignment": "LowerRight" },
            "loud": { "base": "label", "fontSize": 30, "normal": { "textColor": "#ff0000" } },
            "button": { "padding": { "left": 9 } }
        } })");
    const eng::GuiSkin* skin = world().assets().TryGet<eng::GuiSkin>("test");
    ASSERT_NE(skin, nullptr);
    const eng::GuiStyle* shout = skin->Find("shout");
    ASSERT_NE(shout, nullptr);
    // Inherited through two steps: "shout" sets only its alignment, "loud" gives the size of 30
    // and the colour, and "label" supplies the rest.
    EXPECT_EQ(shout->fontSize, 30);
    EXPECT_EQ(shout->alignment, eng::TextAnchor::LowerRight);
    EXPECT_EQ(shout->normal.textColor, (eng::Color{1, 0, 0, 1}));
    EXPECT_TRUE(shout->wordWrap);  // from "label"
    EXPECT_EQ(skin->button().padding.left, 9);
    EXPECT_EQ(skin->button().alignment, eng::TextAnchor::MiddleCenter);  // the rest stays standard
    // The file says nothing about "window"; a loaded skin still has the standard styles.
    ASSERT_NE(skin->Find("window"), nullptr);

    // A single style is addressed as skin name, slash, style name.
    const auto* style = world().assets().TryGet<eng::GuiStyle>("test/loud");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->styleName, "loud");

    Probe([&] {
        gui::SetSkin(skin);
        gui::Label({0, 0, 10, 10}, "hey", "shout");
        gui::Label({0, 0, 10, 10}, "plain");
    });
    Frames(1);
    EXPECT_EQ(drawn().Find(DrawKind::Label, "hey")->fontSize, 30);
    // This label names no style and gets the size the skin sets at its top level, 12.
    EXPECT_EQ(drawn().Find(DrawKind::Label, "plain")->fontSize, 12);
}

TEST_F(UiTest, BrokenSkinsNameTheFileAndThePath) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Styles each based on the next (20,000 of them once overflowed the stack).
    std::string chain = R"({"styles": {)";
    // Produces s0 based on s1, s1 on s2 and so on up to s1000, which has no base and ends the list
    // without a trailing comma.
    for (int i = 0; i < 1000; ++i) chain += "\"s" + std::to_string(i) + "\": {\"base\": \"s" + std::to_string(i + 1) + "\"}, ";
    chain += R"("s1000": {}}})";
    const Case cases[] = {
        {chain, "ui/skins/bad.json: /styles/s0/base/s1/base/"},
        {chain, "/s63/base: a chain of more than 64 bases"},
        {R"({"styles": {"a": {"colour": 1}}})", "ui/skins/bad.json: /styles/a/colour: unknown field \"colour\" of "},
        {R"({"styles": {"a": {"base": "nope"}}})", "ui/skins/bad.json: /styles/a/base: no style \"nope\" in this skin"},
        {R"({"styles": {"a": {"base": "b"}, "b": {"base": "a"}}})", "the bases of \"a\" form a cycle"},
        {R"({"styles": {"a": {"alignment": "Middle"}}})", "ui/skins/bad.json: /styles/a/alignment: unknown value \"Middle\""},
        {R"({"font": "font:Comic"})", "ui/skins/bad.json: /font: no font named \"Comic\""},
        {R"({"skin": 1})", "ui/skins/bad.json: /skin: unknown field \"skin\" of a skin"},
    };
    for (const Case& c : cases) {
        AddFile("ui/skins/bad.json", c.json);
        try {
            eng::LoadContext ctx(world(), "test");
            world().assets().Get("skin", "bad", ctx);
            // Reached only if the load did not throw. Exceptions other than LoadError are not
            // caught here and fail the test too.
            ADD_FAILURE() << "loaded: " << c.json;
        } catch (const eng::LoadError& e) {
            // A substring search, so the table may hold just the telling part of a message.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(UiTest, EveryShippedSkinLoads) {
    // Lists the folder instead of naming skins, so a newly added one is checked without a change
    // here.
    for (const std::string& path : world().files().List("ui/skins", ".json")) {
        std::string name = path.substr(std::string("ui/skins/").size());
        // Drops the five characters of ".json": "ui/skins/default.json" ends up as "default", the
        // name the asset store expects.
        name.resize(name.size() - 5);
        eng::LoadContext ctx(world(), "test");
        EXPECT_NO_THROW(world().assets().Get("skin", name, ctx)) << path;
    }
    EXPECT_EQ(ui().defaultSkin().name, "default");
}

TEST_F(UiTest, ControlsOutsideThePassDoNothing) {
    // Called straight from the test with no pass running: the button reports no click, the window
    // returns its rectangle unchanged, and nothing is recorded.
    EXPECT_FALSE(gui::Button({0, 0, 10, 10}, "B"));
    EXPECT_EQ(gui::Window(1, {1, 2, 3, 4}, [](int) {}, "W"), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(drawn().size(), 0u);
    // Measuring text, unlike drawing, does work outside the pass.
    EXPECT_GT(gui::CalcSize("Hello").x, gui::CalcSize("Hi").x);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// One screen and the scale expected for it: the smaller of height / 720 and width / 1080. For 1024
// by 768 these are 1.067 and 0.948, so the width decides.
struct ScaleCase {
    int width, height;
    float scale;  // pixels per unit
};

class GuiScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// The screen is 720 units high (and at least 1080 wide): one layout fits every screen, and
// the pointer lands on what is drawn under it.
TEST_P(GuiScaleTest, UnitsScaleRectanglesFontsAndThePointer) {
    const ScaleCase& c = GetParam();
    world().screen.width = c.width;
    world().screen.height = c.height;
    int clicks = 0;
    eng::Vec2 screen;
    eng::Rect window;
    Probe([&] {
        screen = gui::ScreenSize();
        // The button's rectangle is relative to the window, so on the screen it starts at (400,
        // 550) units and ends at y = 610.
        window = gui::Window(7, {100, 50, 400, 600}, [&](int) { clicks += gui::Button({300, 500, 80, 60}, "Go"); }, "W");
        gui::Label({0, 0, 100, 20}, "text");
    });
    Frames(1);
    EXPECT_NEAR(gui::Scale(), c.scale, 1e-4f);
    EXPECT_NEAR(screen.y, float(c.height) / c.scale, 0.01f);
    // On 1024 by 768 the width comes to exactly 1080 units; the 0.1 allows for float rounding.
    EXPECT_GE(screen.x, 1079.9f);
    const eng::DrawRecord* go = drawn().FindButton("Go");
    ASSERT_NE(go, nullptr);
    // Draw records are in pixels while the caller works in units: at scale 1.5 the left edge of
    // 400 becomes 600 and the bottom of 610 becomes 915.
    EXPECT_NEAR(go->rect.x, 400 * c.scale, 0.01f);
    EXPECT_NEAR(go->rect.y + go->rect.height, 610 * c.scale, 0.01f);
    // The button is clipped to its window, whose height is 600 units.
    EXPECT_NEAR(go->clip.height, 600 * c.scale, 0.01f);
    EXPECT_LE(go->clip.y + go->clip.height, float(c.height) + 0.01f) << "the window is inside the screen";
    // A label style without a size of its own falls back to the size of the skin.
    const int skinSize = gui::skin().label().fontSize > 0 ? gui::skin().label().fontSize : gui::skin().fontSize;
    // Font sizes are whole pixels, rounded after scaling and never below 1.
    EXPECT_EQ(drawn().Find(DrawKind::Label, "text")->fontSize, std::max(1, int(std::lround(float(skinSize) * c.scale))));
    Tap(CenterOf(go));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window, (Rect{100, 50, 400, 600})) << "the caller keeps units";
}

INSTANTIATE_TEST_SUITE_P(Screens, GuiScaleTest,
                         ::testing::Values(ScaleCase{1280, 720, 1}, ScaleCase{480, 320, 320.0f / 720},
                                           ScaleCase{2400, 1080, 1.5f}, ScaleCase{1024, 768, 1024.0f / 1080}),
                         [](const auto& tc) {
                             // Gives each case a readable suffix such as 480x320, made of letters
                             // and digits as gtest requires.
                             return std::to_string(tc.param.width) + "x" + std::to_string(tc.param.height);
                         });

TEST_F(UiTest, ADisabledButtonIsDrawnDimmedAndDoesNotFireAndTheNextComponentStartsEnabled) {
    int clicks = 0, others = 0;
    bool on = false;
    Probe([&] {
        // Applies to the controls that follow in this component only; the second probe never sets
        // it and must still start enabled.
        gui::SetEnabled(on);
        clicks += gui::Button({100, 100, 200, 60}, "Go");
    });
    Probe([&] { others += gui::Button({400, 100, 200, 60}, "Other"); });
    Frames(1);
    ASSERT_NE(drawn().FindButton("Go"), nullptr);
    EXPECT_TRUE(drawn().FindButton("Go")->disabled);
    EXPECT_FALSE(drawn().FindButton("Other")->disabled);
    Tap(CenterOf(drawn().FindButton("Go")));
    Tap(CenterOf(drawn().FindButton("Other")));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(others, 1);
    // The probe captured this flag by reference, so the next pass draws the button enabled.
    on = true;
    Frames(1);
    Tap(CenterOf(drawn().FindButton("Go")));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
