#pragma once
// The interface of a world: the immediate-mode pass, the retained widgets with their
// pointer events, and the frame's draw list.
//
// Frame points: BeginFrame (after input) lays the canvases out and sends pointer
// events to widgets; BeginInterface / EndInterface bracket the OnGUI pass; EndInterface
// lays out again and builds the draw list: the retained widgets of canvases up to
// kImmediateModeOrder, then the immediate-mode pass, then the canvases above it.
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/system.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/events.h"
#include "engine/ui/style.h"

namespace eng {

class World;
class Input;
class GameObject;
class Component;
class Transform;
class Canvas;
class Graphic;
class InputField;
class RectTransform;
class Selectable;
class GuiContext;
struct ComponentType;

class Interface : public System {
public:
    static constexpr int kInterfaceLayer = 5;  // the "UI" layer
    // The immediate-mode pass draws as a canvas of this sorting order: canvases above it
    // (a cut-scene's fade to black, the credits) cover the hero's bars and prompts.
    static constexpr int kImmediateModeOrder = 25;

    Interface(World& world, Input& input);
    ~Interface() override;

    const DrawList& drawList() const { return drawList_; }

    // The primary pointer is over the interface this frame: on an immediate-mode
    // control, box or window of the last pass, on a widget of the interface layer, or
    // holding a press that began on one. World clicks check this.
    bool pointerOverInterface() const { return pointerOverInterface_; }

    struct WidgetHit {
        GameObject* object;
        Graphic* graphic;
        int layer;
    };
    // Widgets hit by a pointer at a screen point (pixels from the bottom-left), topmost
    // first: raycast targets of enabled widgets on active objects, as of the last layout.
    void Raycast(Vec2 screenPoint, std::vector<WidgetHit>& out) const;
    // The topmost hit, or null.
    GameObject* RaycastTop(Vec2 screenPoint) const;
    bool IsPointerOverWidget(Vec2 screenPoint, int layer = kInterfaceLayer) const;

    InputField* focusedField() const;

    // A control was pressed or a letter typed: the default skin's pressSound, at most
    // once a frame however many controls answer the same press.
    void Press();

    // Text metric for layout: the renderer may supply one from its fonts. The default
    // gives every character an advance of 0.55 of the font size and lines 1.25 of it.
    using TextMeasure = std::function<Vec2(std::string_view text, const Font* font, int fontSize)>;
    void SetTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
    Vec2 MeasureText(std::string_view text, const Font* font, int fontSize) const;

    // content/ui/skins/default.json, else the built-in skin.
    const GuiSkin& defaultSkin();
    GuiContext& gui() { return *gui_; }
    // Logs "Unable to find style" once per skin and name.
    void ReportMissingStyle(const GuiSkin& skin, std::string_view styleName);

    void BeginFrame() override;
    void BeginInterface() override;
    void BeforeOnGUI(Component& component) override;  // each component starts with the default skin
    void EndInterface() override;

    // ---- Used by widgets ----
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void Focus(InputField* field);  // null: none

private:
    // What a component type is to the layout, found once per type: casts are slow.
    enum Role : uint8_t { kRectTransform = 1, kGraphic = 2, kImage = 4, kText = 8, kSelectable = 16 };
    struct Drawable {
        Ref<Graphic> graphic;
        Rect screen;  // pixels from the bottom-left
        int layer;
        float scale;  // of its canvas
        uint8_t role;
    };
    struct PointerTrack {
        int id = -1;
        bool seen = false;
        bool pressed = false;
        Vec2 last{0, 0};
        bool pressOnWidget = false;  // the press began on a widget of the interface layer
        Ref<GameObject> enter, press, click, drag;
        PointerEventData data;
    };
    struct Sample {
        int id;
        Vec2 position;
        bool down, up, cancelled, gone;
    };

    void Layout();
    uint8_t RolesOf(const Component& c);
    void LayoutChildren(Transform& parent, const Mat4& parentToWorld, const Rect& parentRect, float scale);
    void Collect(GameObject& go, const Rect& screen, float scale);
    void ApplyTints();
    void BuildWidgetRecords();
    void DispatchPointers();
    void Dispatch(const Sample& s);
    void EnterExit(PointerTrack& t, GameObject* now);
    void UpdateCapture();

    World& world_;
    Input& input_;
    std::unique_ptr<GuiContext> gui_;
    const GuiSkin* defaultSkin_ = nullptr;
    std::unique_ptr<GuiSkin> builtInSkin_;
    std::vector<std::pair<const ComponentType*, uint8_t>> roles_;  // few types: a scan beats hashing
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sortedCanvases_;
    std::vector<Drawable> drawables_;
    std::vector<Selectable*> selectables_;
    std::vector<DrawRecord> widgetRecords_;
    size_t widgetRecordCount_ = 0;
    size_t drawablesUnderImmediate_ = 0;      // drawables_ of canvases drawn under the immediate-mode pass
    size_t widgetRecordsUnderImmediate_ = 0;  // and the records made from them
    std::vector<PointerTrack> pointers_;
    std::vector<Sample> samples_;
    std::vector<GameObject*> chainA_, chainB_;
    mutable std::vector<WidgetHit> hits_;
    Ref<InputField> focused_;
    int pressFrame_ = -1;
    DrawList drawList_;
    TextMeasure measure_;
    std::unordered_map<const GuiSkin*, StringMap<bool>> missingStyles_;
    bool pointerOverInterface_ = false;
};

}  // namespace eng
