// Retained widgets: layout, drawing, pointer events, bindings from scene data, the package.
#include "tests/engine/ui/ui_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/core/loader.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/onscreen.h"
#include "engine/ui/widgets.h"

namespace uitest {
namespace {

using eng::Rect;
using eng::Vec2;

// The operations scene data binds widgets to.
class ShopProbe : public eng::Component {
public:
    // Each call becomes one string of operation name and argument, so a single comparison checks
    // which bindings ran, in what order and with what values.
    std::vector<std::string> calls;
    void ButtonClick(int slot) { calls.push_back("ButtonClick " + std::to_string(slot)); }
    void QuantityInput(const std::string& v) { calls.push_back("QuantityInput " + v); }
    // Logged in hundredths and cut, not rounded: 0.5 gives "SetVolume 50" and 1.5 gives "SetVolume
    // 150".
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(int(v * 100))); }
    void CloseMenu() { calls.push_back("CloseMenu"); }
    // An empty reference is logged as "none", so a binding that lost its object shows up in the
    // log and is not dereferenced.
    void Target(eng::Ref<eng::GameObject> o) { calls.push_back("Target " + (o ? o->name : std::string("none"))); }
    static void Reflect(eng::Reflector<ShopProbe>& r) {
        // A binding names its operation as text, and the loader accepts only names listed here. A
        // new probe method must be added to this list before scene data can call it.
        ENG_METHODS(r, ButtonClick, QuantityInput, SetVolume, CloseMenu, Target);
    }
};

// Records the pointer events it gets.
class PointerLog : public eng::Component,
                   public eng::PointerDownHandler,
                   public eng::PointerUpHandler,
                   public eng::PointerEnterHandler,
                   public eng::PointerExitHandler,
                   public eng::DragHandler,
                   public eng::PointerClickHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(eng::PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(eng::PointerEventData&) override { events.push_back("up"); }
    void OnPointerEnter(eng::PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(eng::PointerEventData&) override { events.push_back("exit"); }
    void OnDrag(eng::PointerEventData&) override {
        // A run of drag events is kept as one entry, so the expected lists don't depend on how
        // many steps a drag is played in. A drag after some other event is logged again.
        if (events.empty() || events.back() != "drag") events.push_back("drag");
    }
    void OnPointerClick(eng::PointerEventData&) override { events.push_back("click"); }
};

// A widget placed by its corner: [x, y] from the bottom-left, [w, h].
std::string Widget(const std::string& name, Vec2 at, Vec2 size, const std::string& components,
                   const std::string& layer = "UI", const std::string& children = "") {
    // Only the four numbers vary in length here. The name, layer, components and children have no
    // bound, so they are joined as strings below, outside this buffer.
    char rt[256];
    // With both anchors and the pivot at zero, the anchored position is the bottom-left corner and
    // the size delta is the full size. On an unscaled canvas {100, 100} with {200, 80} covers x
    // 100 to 300 and y 100 to 180, which is how the tests choose their tap points.
    std::snprintf(rt, sizeof rt,
                  R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                      "anchoredPosition": [%g, %g], "sizeDelta": [%g, %g]}})",
                  at.x, at.y, size.x, size.y);
    // The arguments are pasted in as raw JSON: components and children are comma-separated objects
    // without the outer brackets, and names must not need escaping. The RectTransform always comes
    // first, so the first component passed in has index 1; the error paths expected below rely on
    // that.
    return R"({"name": ")" + name + R"(", "layer": ")" + layer + R"(", "components": [)" + rt +
           (components.empty() ? "" : ", " + components) + "]" + (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// Here canvasFields is a whole JSON object, braces included, while children is a bare
// comma-separated list.
std::string CanvasWith(const std::string& children, const std::string& canvasFields = "{}") {
    return R"({"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "fields": )" + canvasFields +
           R"(}], "children": [)" + children + "]}";
}

// Fixture for the widget tests: it makes the probe components known to the loader and fixes the
// screen size that the expected rectangles are worked out from.
class WidgetTest : public UiTest {
protected:
    WidgetTest() {
        // Scene data finds component types by name, so the probes must be registered before any
        // scene that mentions them is loaded.
        ENG_COMPONENT(world().registry(), ShopProbe);
        ENG_COMPONENT(world().registry(), PointerLog);
        // Anchors are resolved against this size, so the expected rectangles hold only for 1280 by
        // 720. A test that wants another size sets it and runs a frame.
        world().screen = {1280, 720, 96};
    }
    // Loads objects as a scene file does, and wakes them.
    void LoadScene(const std::string& objectsJson, const std::string& file = "scenes/Shop.json") {
        // The file name given here is the prefix of every load error, which the binding tests
        // compare against.
        eng::LoadContext ctx(world(), file);
        eng::LoadedObjects loaded;
        eng::LoadObjects(world(), eng::ParseJson(objectsJson, ctx), ctx, false, loaded);
        // Waking comes after the whole list has loaded, so a widget may refer to an object later
        // in the list, as the buttons do to Shop. A LoadError leaves before this line and nothing
        // is woken.
        world().Wake(loaded.all);
    }
    // Looks an object up by its plain name, not by a path as in "obj:Canvas/Buy". The object must
    // exist and carry a T, since the result is a reference.
    template <class T>
    T& Get(const char* name) {
        eng::GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<T>();
    }
    // Needs a scene that includes kShop.
    ShopProbe& shop() { return Get<ShopProbe>("Shop"); }
};

const char* kShop = R"({"name": "Shop", "components": [{"type": "ShopProbe"}]})";

TEST_F(WidgetTest, ATapOnAButtonCallsItsSceneBindingsAndListenersAndIsNotAWorldPress) {
    // The three bindings cover an int argument, an object argument and no argument at all. The
    // expected log further down also fixes that they run in the order listed.
    LoadScene("[" + CanvasWith(Widget("Buy", {100, 100}, {200, 80}, R"({"type": "Image"},
        {"type": "Button", "fields": {"onClick": [
            {"target": "obj:Shop", "component": "ShopProbe", "operation": "ButtonClick", "int": 3},
            {"target": "obj:Shop", "component": "ShopProbe", "operation": "Target", "object": "obj:Canvas/Buy"},
            {"target": "obj:Shop", "component": "ShopProbe", "operation": "CloseMenu"}]}})")) + "," + kShop + "]");
    // The probe draws nothing here; it only counts presses, and separately those that reached the
    // world.
    GuiProbe& probe = Probe(nullptr);
    int heard = 0;
    eng::Button& buy = Get<eng::Button>("Buy");
    buy.onClick.AddListener([&] { ++heard; });
    Frames(1);

    // The button covers x 100 to 300 and y 100 to 180, so this point lies inside. The press is
    // counted as a press but not as a world press.
    Tap({150, 120});
    EXPECT_EQ(shop().calls, (std::vector<std::string>{"ButtonClick 3", "Target Buy", "CloseMenu"}));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(probe.presses, 1);
    EXPECT_EQ(probe.worldPresses, 0);

    Drag({150, 120}, {600, 500}, 3, false);  // released outside: no click
    // The counts are compared only after both the drag and this tap, so they must still be 3 calls
    // and 1 listener run: neither of the two may click.
    buy.interactable = false;
    Tap({150, 120});
    EXPECT_EQ(shop().calls.size(), 3u);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(probe.worldPresses, 0);  // a disabled button still covers the world
}

TEST_F(WidgetTest, ClickBindingsAreCheckedAgainstReflectionAtLoad) {
    // The message is searched for inside the error text, so a case may give the full path or only
    // its end.
    struct Case {
        const char* binding;
        const char* message;
    };
    // In the paths, /0 is the canvas, children/0 the widget, components/2 the Button after
    // RectTransform and Image, and onClick/0 the binding under test. Changing the component order
    // in the scene below changes these paths.
    const Case cases[] = {
        {R"({"target": "obj:Shop", "component": "ShopProbe", "operation": "Nope"})",
         "scenes/Shop.json: /0/children/0/components/2/fields/onClick/0/operation: unknown operation \"Nope\" of ShopProbe"},
        {R"({"target": "obj:Shop", "component": "ShopProbee", "operation": "CloseMenu"})",
         "scenes/Shop.json: /0/children/0/components/2/fields/onClick/0/component: unknown component type \"ShopProbee\""},
        {R"({"target": "obj:Shop", "component": "ShopProbe", "operation": "ButtonClick", "text": "3"})",
         "/onClick/0/text: operation ButtonClick takes int, not text"},
        {R"({"target": "obj:Shop", "component": "ShopProbe", "operation": "ButtonClick", "float": 3.5})",
         "/onClick/0/float: operation ButtonClick takes int, not float"},
        {R"({"target": "obj:Shop", "component": "ShopProbe", "operation": "ButtonClick"})",
         "/onClick/0: operation ButtonClick takes int: give \"int\""},
        {R"({"target": "obj:Shop", "component": "ShopProbe", "operation": "CloseMenu", "int": 1})",
         "/onClick/0/int: operation CloseMenu takes no argument"},
        {R"({"target": "obj:Shop", "component": "ShopProbe", "operation": "ButtonClick", "flag": true, "int": 2})",
         "a binding takes at most one argument"},
        {R"({"target": "obj:Canvas", "component": "ShopProbe", "operation": "CloseMenu"})",
         "/onClick/0/target: \"Canvas\" is not a object with ShopProbe"},
        {R"({"component": "ShopProbe", "operation": "CloseMenu"})", "a binding needs \"target\""},
    };
    for (const Case& c : cases) {
        // Shop is present in every case, so an error comes from the binding itself and not from a
        // missing target.
        std::string scene = "[" + CanvasWith(Widget("B", {0, 0}, {10, 10}, std::string(R"({"type": "Image"},
            {"type": "Button", "fields": {"onClick": [)") + c.binding + "]}}")) + "," + kShop + "]";
        try {
            LoadScene(scene);
            // Reached only if loading did not throw, which means a bad binding was accepted.
            ADD_FAILURE() << "loaded: " << c.binding;
        } catch (const eng::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the start, so this requires
            // the file name to lead the message.
            EXPECT_EQ(std::string(e.what()).rfind("scenes/Shop.json: ", 0), 0u) << e.what();
        }
    }
}

// Unlike the cases above, this goes through the loading of a whole scene file, where the error is
// not thrown to the caller: the load returns false and the message goes to the log.
TEST_F(WidgetTest, ASceneWithABindingToAnUnknownOperationDoesNotLoadAndSaysWhere) {
    const std::string scene = R"({"objects": [)" + CanvasWith(Widget("Ok", {0, 0}, {10, 10}, R"({"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "obj:Canvas/Ok", "component": "Button", "operation": "Presss"}]}})")) + "]}";
    EXPECT_FALSE(LoadSceneJson("BrokenMenu", scene));
    // The path starts with /objects/0 here because a scene file keeps its list under "objects".
    // The log may hold other lines, so each one is searched.
    bool named = false;
    for (const auto& line : world().log.lines())
        named = named || line.text.find("scenes/BrokenMenu.json: /objects/0/children/0/components/2/fields/onClick/0/operation: "
                                        "unknown operation \"Presss\" of Button") != std::string::npos;
    EXPECT_TRUE(named);
    // A refused scene must leave none of its objects behind, even though the canvas itself was
    // valid.
    EXPECT_EQ(world().Find("Canvas"), nullptr);
}

TEST_F(WidgetTest, AnchorsPlaceWidgetsInTheirParentsRectangle) {
    struct Case {
        const char* fields;
        Rect screen;
    };
    // The second case puts the widget's top-right corner 10 in from the screen's: 1280 - 10 - 100
    // = 1170 and 720 - 10 - 50 = 660. The third relies on centred defaults: (1280 - 200) / 2 = 540
    // and (720 - 100) / 2 = 310. The fourth stretches across the width, where the size delta is
    // added to the anchored span: 1280 - 40 = 1240, centred at x 20.
    const Case cases[] = {
        {R"({"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [10, 20], "sizeDelta": [100, 50]})",
         {10, 20, 100, 50}},
        {R"({"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 50]})",
         {1170, 660, 100, 50}},
        {R"({"anchoredPosition": [0, 0], "sizeDelta": [200, 100]})", {540, 310, 200, 100}},
        {R"({"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-40, 60]})", {20, 0, 1240, 60}},
        {R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})", {0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        eng::GameObject& canvas = Spawn(CanvasWith(std::string(R"({"name": "W", "components": [{"type": "RectTransform", "fields": )") +
                                                   c.fields + R"(}, {"type": "Image"}]})"));
        Frames(1);
        // Taken from this case's own canvas and not by name, since every case calls its widget W.
        eng::RectTransform* rt = canvas.transform().GetChild(0).gameObject().GetComponent<eng::RectTransform>();
        EXPECT_EQ(rt->screenRect(), c.screen) << c.fields;
        // The canvas is removed and a frame run before the next case spawns one with the same
        // names.
        world().Destroy(canvas);
        Frames(1);
    }
}

TEST_F(WidgetTest, ChildrenAreLaidOutInTheirParentAndCanvasesScaleToTheirReference) {
    // The reference is half the screen on both axes, so the scale is 2 whichever way width and
    // height are weighted. The panel at 100 becomes 200 and its 300 by 200 becomes 600 by 400. The
    // corner ends at the panel's top right, (800, 600), and measures 40 by 20, so it starts at
    // (760, 580).
    Spawn(CanvasWith(Widget("Panel", {100, 100}, {300, 200}, R"({"type": "Image"})", "UI",
                            R"({"name": "Corner", "components": [{"type": "RectTransform", "fields": {
                                "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [20, 10]}},
                                {"type": "Image"}]})"),
                     R"({"referenceResolution": [640, 360], "matchWidthOrHeight": 0.5})"));
    Frames(1);
    EXPECT_FLOAT_EQ(Get<eng::Canvas>("Canvas").scaleFactor(), 2.0f);
    EXPECT_EQ(Get<eng::RectTransform>("Panel").screenRect(), (Rect{200, 200, 600, 400}));
    EXPECT_EQ(Get<eng::RectTransform>("Corner").screenRect(), (Rect{760, 580, 40, 20}));
    // The scale is worked out again on the next frame: 1920 / 640 = 3, so the panel's 100 becomes
    // 300 and its width 900.
    world().screen = {1920, 1080, 96};
    Frames(1);
    EXPECT_EQ(Get<eng::RectTransform>("Panel").screenRect(), (Rect{300, 300, 900, 600}));
}

// A half turn about y would mirror x if layout followed the parent's rotation. The rectangle must
// come out the same as for a canvas with no parent.
TEST_F(WidgetTest, ACanvasUnderATurnedObjectLaysOutAsOnItsOwn) {
    // A shop's panel hangs under its stall, which the scene turns to face the street.
    eng::GameObject& stall = Spawn(R"({"name": "Stall", "transform": {"rotation": [0, 180, 0]}, "children": [)" +
                                   CanvasWith(Widget("Left", {100, 100}, {200, 100}, R"({"type": "Image"})")) + "]}");
    Frames(1);
    eng::Transform* left = stall.transform().Find("Canvas/Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->gameObject().GetComponent<eng::RectTransform>()->screenRect(), (Rect{100, 100, 200, 100}));
}

TEST_F(WidgetTest, AWidgetMovedByItsTransformKeepsThatPlace) {
    // As a stick knob is put at the pointer and clamped to its base.
    Spawn(CanvasWith(Widget("Base", {100, 100}, {200, 200}, R"({"type": "Image"})", "UI",
                            R"({"name": "Knob", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [50, 50]}},
                                {"type": "Image"}]})")));
    Frames(1);
    eng::RectTransform& knob = Get<eng::RectTransform>("Knob");
    // The base's centre is (200, 200) and the knob is centred on it by default, so its corner is
    // 25 less on each axis.
    EXPECT_EQ(knob.screenRect(), (Rect{175, 175, 50, 50}));
    // The next layout must turn this move into an anchored position, or it would put the knob
    // back. The pivot is now 40 right of the base's centre, hence (40, 0) and a left edge of 215.
    knob.transform().SetPosition({240, 200, 0});
    Frames(1);
    EXPECT_EQ(knob.anchoredPosition, Vec2(40, 0));
    EXPECT_EQ(knob.screenRect(), (Rect{215, 175, 50, 50}));
    knob.anchoredPosition = {0, 0};  // re-centred through the anchored position
    Frames(1);
    EXPECT_EQ(knob.screenRect(), (Rect{175, 175, 50, 50}));
    // The reverse direction also holds: writing the anchored position moves the transform, so the
    // two stay in step whichever was written last.
    EXPECT_EQ(knob.transform().position(), eng::Vec3(200, 200, 0));
}

TEST_F(WidgetTest, ImagesAndTextsAreDrawnWithSpriteColourFillAndText) {
    // The sprite is the left half of its texture, which lets the test tell a fill that cuts the
    // sprite's own part from one that cuts the whole texture. The sheet is added before the
    // widgets that name it are spawned.
    AddFile("ui/sprites.json", R"({"bars/hp": {"texture": "ground", "uv": [0, 0, 0.5, 1]}})");
    Spawn(CanvasWith(
        Widget("Hp", {0, 0}, {200, 20}, R"({"type": "Image", "fields": {"sprite": "sprite:bars/hp", "color": "#ff0000",
              "type": "Filled", "fillAmount": 0.25}})") + "," +
        Widget("Mp", {0, 100}, {20, 200}, R"({"type": "Image", "fields": {"sprite": "sprite:ui/stick_knob",
              "type": "Filled", "fillMethod": "Vertical", "fillAmount": 0.5}})") + "," +
        Widget("Level", {300, 0}, {100, 40}, R"({"type": "Text", "fields": {"text": "Lv 7", "fontSize": 18, "alignment": "MiddleCenter"}})")));
    Frames(1);
    // Drawn rectangles count y from the top, unlike the widgets' screen rectangles: a bar 20 high
    // at the bottom is drawn at 720 - 20 = 700.
    const eng::DrawRecord* hp = drawn().FindByTexture(eng::DrawKind::Image, "ground");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->rect, (Rect{0, 700, 50, 20}));  // a quarter, from the left
    // The fill cuts the texture part in the same proportion as the rectangle: 0.5 x 0.25 = 0.125.
    // Without that the picture would be squeezed into the shorter bar.
    EXPECT_EQ(hp->uv, (Rect{0, 0, 0.125f, 1}));
    EXPECT_EQ(hp->color, (eng::Color{1, 0, 0, 1}));
    const eng::DrawRecord* mp = drawn().FindByTexture(eng::DrawKind::Image, "ui/stick_knob");
    ASSERT_NE(mp, nullptr);
    // The widget spans y 100 to 300 from the bottom, which is 420 to 620 from the top. Its lower
    // half therefore starts at 520, and takes the texture from 0.5 downwards.
    EXPECT_EQ(mp->rect, (Rect{0, 520, 20, 100}));  // the lower half
    EXPECT_EQ(mp->uv, (Rect{0, 0.5f, 1, 0.5f}));
    const eng::DrawRecord* lv = drawn().Find(eng::DrawKind::Text, "Lv 7");
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->fontSize, 18);
    EXPECT_EQ(lv->alignment, eng::TextAnchor::MiddleCenter);

    // Plain field writes, with no call to mark the widgets changed; the next frame must draw the
    // new values.
    Get<eng::Image>("Hp").fillAmount = 1;
    Get<eng::Text>("Level").text = "Lv 8";
    Frames(1);
    EXPECT_EQ(drawn().FindByTexture(eng::DrawKind::Image, "ground")->rect.width, 200);
    EXPECT_NE(drawn().Find(eng::DrawKind::Text, "Lv 8"), nullptr);
}

TEST_F(WidgetTest, CanvasesAboveTheImmediateModeOrderDrawOverItAndTheOthersUnderIt) {
    // Builds a canvas with one text, whose caption marks in the draw records when that canvas was
    // drawn.
    const auto canvas = [](const char* name, int order, const char* text) {
        return R"({"name": ")" + std::string(name) + R"(", "layer": "UI", "components": [{"type": "Canvas", "fields": {"sortingOrder": )" +
               std::to_string(order) + "}}], \"children\": [" +
               Widget(std::string(name) + " Text", {0, 0}, {100, 40}, R"({"type": "Text", "fields": {"text": ")" +
                      std::string(text) + R"("}})") + "]}";
    };
    // Created out of order, so only the sorting order can put them in place.
    Spawn(canvas("Fade", eng::Interface::kImmediateModeOrder + 1, "over"));
    // The boundary case: an order equal to the immediate-mode order still draws under it, and only
    // a greater one draws over.
    Spawn(canvas("Bars", eng::Interface::kImmediateModeOrder, "under"));
    Probe([] { eng::gui::Label({0, 0, 100, 40}, "immediate"); });
    Frames(1);
    std::vector<std::string> order;
    // Records are in drawing order, so keeping just these three captions gives the order of the
    // layers.
    for (const eng::DrawRecord* r : drawn().records())
        if (r->caption == "under" || r->caption == "immediate" || r->caption == "over") order.push_back(r->caption);
    EXPECT_EQ(order, (std::vector<std::string>{"under", "immediate", "over"}));
}

TEST_F(WidgetTest, PointerEventsReachTheirHandlersInOrder) {
    Spawn(CanvasWith(Widget("Pad", {100, 100}, {100, 100}, R"({"type": "Image"}, {"type": "PointerLog"})")));
    Frames(1);
    auto& log = Get<PointerLog>("Pad").events;
    // Both ends lie within the pad's 100 to 200 square, so the release counts as a click. The exit
    // comes only when the mouse moves away afterwards.
    Drag({150, 150}, {180, 160}, 3);
    Play(eng::InputSession().MouseMove({500, 500}).Frame());
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "drag", "up", "click", "exit"}));
    log.clear();
    // The pad got the press, so it goes on receiving the drag and the release after the pointer
    // has left it. Having already had its exit, it gets no second one.
    Drag({150, 150}, {500, 500}, 2, false);  // a finger dragged off: up but no click
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "exit", "drag", "up"}));
}

TEST_F(WidgetTest, OnlyWidgetsOnTheInterfaceLayerCountAsOverTheInterface) {
    // Three side-by-side widgets: one on the interface layer, one on the Default layer, and one
    // that raycasts ignore.
    Spawn(CanvasWith(Widget("Hud", {0, 0}, {100, 100}, R"({"type": "Image"})") + "," +
                     Widget("Decal", {200, 0}, {100, 100}, R"({"type": "Image"})", "Default") + "," +
                     Widget("Glass", {400, 0}, {100, 100}, R"({"type": "Image", "fields": {"raycastTarget": false}})")));
    GuiProbe& probe = Probe(nullptr);
    Frames(1);
    std::vector<eng::Interface::WidgetHit> hits;
    // A raycast reports widgets on any layer together with the layer, so Decal is found here
    // although IsPointerOverWidget does not count it.
    ui().Raycast({250, 50}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object->name, "Decal");
    EXPECT_EQ(hits[0].layer, 0);
    EXPECT_TRUE(ui().IsPointerOverWidget({50, 50}));
    EXPECT_FALSE(ui().IsPointerOverWidget({250, 50}));
    EXPECT_EQ(ui().RaycastTop({450, 50}), nullptr);
    Tap({50, 50});
    Tap({250, 50});
    Tap({450, 50});
    EXPECT_EQ(probe.presses, 3);
    // Only the tap on Hud is kept from the world; those on Decal and Glass go through.
    EXPECT_EQ(probe.worldPresses, 2);
}

TEST_F(WidgetTest, ASliderFollowsThePointerAndPassesItsValueToBindings) {
    // The SetVolume binding gives no argument, so it receives the slider's own value. Fill has no
    // size of its own, so its width comes from its anchors alone.
    LoadScene("[" + CanvasWith(Widget("Volume", {100, 100}, {400, 40}, R"({"type": "Image"},
        {"type": "Slider", "fields": {"maxValue": 2, "fillRect": "obj:Canvas/Volume/Fill", "onValueChanged": [
            {"target": "obj:Shop", "component": "ShopProbe", "operation": "SetVolume"}]}})", "UI",
        R"({"name": "Fill", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}},
            {"type": "Image"}]})")) + "," + kShop + "]");
    Frames(1);
    // The slider runs from x 100 to 500 over a range of 0 to 2. Pressing at 200 is a quarter, 0.5,
    // and ending at 400 is three quarters, 1.5. The fill is then 0.75 x 400 = 300 wide.
    Drag({200, 120}, {400, 120}, 2);
    eng::Slider& s = Get<eng::Slider>("Volume");
    EXPECT_FLOAT_EQ(s.value, 1.5f);
    // Only the first and last calls are checked, so the test does not depend on the values
    // reported in between.
    EXPECT_EQ(shop().calls.front(), "SetVolume 50");
    EXPECT_EQ(shop().calls.back(), "SetVolume 150");
    EXPECT_EQ(Get<eng::RectTransform>("Fill").screenRect().width, 300);
    Drag({400, 120}, {900, 120}, 1);  // clamped to the range
    EXPECT_FLOAT_EQ(s.value, 2.0f);
    s.wholeNumbers = true;
    // Whole numbers round to the nearest, 0.6 to 1, where cutting would give 0.
    s.SetValue(0.6f);
    EXPECT_FLOAT_EQ(s.value, 1.0f);
}

// Reads keys as the game does.
class KeyWatcher : public eng::Component {
public:
    int presses = 0;
    // Adds one for each frame in which the key went down, so the count stays at zero while a
    // focused field keeps the keys from the game.
    void Update() override { presses += world().Get<eng::Input>().GetKeyDown("e"); }
};

TEST_F(WidgetTest, AFocusedInputFieldTakesTheKeysAndReportsItsTextWhenTheEditEnds) {
    ENG_COMPONENT(world().registry(), KeyWatcher);
    KeyWatcher& game = world().CreateObject("Hero").AddComponent<KeyWatcher>();
    LoadScene("[" + CanvasWith(Widget("Quantity", {100, 100}, {100, 30}, R"({"type": "Image"},
        {"type": "InputField", "fields": {"text": "1", "characterLimit": 2, "contentType": "IntegerNumber",
            "textComponent": "obj:Canvas/Quantity/Label", "onEndEdit": [
            {"target": "obj:Shop", "component": "ShopProbe", "operation": "QuantityInput"}]}})", "UI",
        R"({"name": "Label", "components": [{"type": "Text"}]})")) + "," + kShop + "]");
    eng::InputField& field = Get<eng::InputField>("Quantity");
    int changes = 0;
    // Counts accepted edits only; a refused character must not report a change.
    field.onValueChanged.AddListener([&](const std::string&) { ++changes; });
    Frames(1);
    Tap({120, 110});
    EXPECT_TRUE(field.isFocused());
    // The first frame's letter is refused by the integer content type, the second's 7 makes "17",
    // and the third's 5 would be a third character. That leaves one change, and the key press
    // stays hidden from the game.
    Play(eng::InputSession().KeyDown("e").Text("e").Frame().KeyUp("e").Text("7").Frame().Text("5").Frame());
    EXPECT_EQ(field.text, "17");  // letters refused, two characters at most
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(game.presses, 0);
    EXPECT_EQ(Get<eng::Text>("Label").text, "17");
    // Return ends the edit, and only then does the binding run, once and with the final text.
    Play(eng::InputSession().PressKey("return"));
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(shop().calls, (std::vector<std::string>{"QuantityInput 17"}));
    // The same key as before, now without focus, reaches the game.
    Play(eng::InputSession().PressKey("e"));
    EXPECT_EQ(game.presses, 1);
}

TEST_F(WidgetTest, AnOnScreenButtonHeldByAFingerPublishesItsNameToThePackageOnly) {
    Spawn(CanvasWith(Widget("JumpButton", {1100, 50}, {120, 120}, R"({"type": "Image"}, {"type": "OnScreenButton", "fields": {"buttonName": "Jump"}})")));
    eng::VirtualInput& package = world().Get<eng::VirtualInput>();
    Frames(1);
    // The point lies within the button, which covers x 1100 to 1220 and y 50 to 170.
    Play(eng::InputSession().TouchBegan(2, {1150, 100}).Frame());
    EXPECT_TRUE(package.GetButtonDown("Jump"));
    EXPECT_TRUE(package.GetButton("Jump"));
    // Checked while only the finger holds the button, because the space key pressed next also
    // stands for Jump.
    EXPECT_FALSE(input().GetButton("Jump"));
    // The key goes down before the finger lifts, so the button is held by one or the other
    // throughout.
    Play(eng::InputSession().KeyDown("space").Frame().TouchEnded(2, {1150, 100}).Frame());
    EXPECT_TRUE(package.GetButton("Jump"));  // the key still holds it
    Play(eng::InputSession().KeyUp("space").Frame());
    EXPECT_FALSE(package.GetButton("Jump"));
}

TEST_F(WidgetTest, AnOnScreenStickPublishesItsClampedOffsetAndRecentresOnRelease) {
    Spawn(CanvasWith(Widget("Stick", {100, 100}, {100, 100}, R"({"type": "Image"}, {"type": "OnScreenStick", "fields": {"movementRange": 50}})")));
    eng::VirtualInput& package = world().Get<eng::VirtualInput>();
    Frames(1);
    eng::InputSession s;
    // The finger moves by (25, 100) with a range of 50. Each axis is clamped by itself: 25 / 50 =
    // 0.5, and 100 is cut to 50, giving 1. Clamping by length would lower both values.
    s.TouchBegan(0, {150, 150}).Frame().TouchMoved(0, {175, 250}).Frame();
    Play(s);
    EXPECT_FLOAT_EQ(package.GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(package.GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(input().GetAxis("Horizontal"), 0.0f);
    // The widget follows the clamped offset, (25, 50), not the finger.
    EXPECT_EQ(Get<eng::RectTransform>("Stick").screenRect(), (Rect{125, 150, 100, 100}));
    Play(eng::InputSession().TouchEnded(0, {175, 250}).Frame());
    EXPECT_EQ(package.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Get<eng::RectTransform>("Stick").screenRect(), (Rect{100, 100, 100, 100}));
}

TEST_F(WidgetTest, OnScreenControlsShowOnlyWhereTouchControlsAre) {
    eng::GameObject& hidden = Spawn(R"({"name": "Rig", "components": [{"type": "OnScreenControls"}], "children": [{"name": "Pad"}]})");
    EXPECT_FALSE(hidden.transform().GetChild(0).gameObject().activeSelf());
    // Set before the second rig is spawned, as each rig is checked in the state that holds when it
    // appears.
    input().SetTouchControlsShown(true);
    eng::GameObject& shown = Spawn(R"({"name": "Rig", "components": [{"type": "OnScreenControls"}], "children": [{"name": "Pad"}]})");
    EXPECT_TRUE(shown.transform().GetChild(0).gameObject().activeSelf());
}

}  // namespace
}  // namespace uitest
