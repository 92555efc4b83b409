/*
 * Keeps each child control's template rect and adds the player's saved offset and scale to it.
 * Start collects the controls before reading the store, because Read fills the collected entries.
 * Apply computes the rects from the template copies, so repeated calls do not pile up. Update
 * applies again when the settings version changes, then runs the floating stick, which moves its
 * rect directly and relies on Apply to bring it home. Editing changes placements in memory, and
 * EndEditing either writes them or reads the stored ones back.
 */
#include "game/settings/touch_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/ui/gui.h"
#include "engine/ui/widgets.h"
#include "game/control/joystick.h"
#include "game/settings/settings.h"
#include "game/settings/settings_window.h"

namespace game {

namespace gui = eng::gui;

namespace {
constexpr float kHandle = 30;  // the resize handle at a control's top-right corner, interface units
// The child's name is part of the key, so renaming a control leaves its saved placement behind.
std::string Key(const std::string& child) { return "TouchLayout." + child; }
}  // namespace

void TouchLayoutC::Reflect(eng::Reflector<TouchLayoutC>& r) {
    ENG_FIELDS(r, stickName, minScale, maxScale);
    ENG_METHODS(r, BeginEditing);
}

TouchLayoutC* TouchLayoutC::Current(eng::World& world) { return world.FindObjectOfType<TouchLayoutC>(); }

void TouchLayoutC::Start() {
    Collect();
    Read();
    // The knob is looked up below the stick's rect. Without it Float returns early and the stick
    // stays where Apply put it.
    if (Control* stick = Find(stickName))
        if (eng::RectTransform* r = stick->rect.get()) knob_ = r->gameObject().GetComponentInChildren<JoystickCanvas>();
}

// Takes the rects as they stand for the template, so it has to run before the first Apply;
// afterwards it would record moved controls as their defaults.
void TouchLayoutC::Collect() {
    controls_.clear();
    for (eng::Transform* child : transform().children()) {
        auto* r = child->gameObject().GetComponent<eng::RectTransform>();
        if (!r) continue;
        controls_.push_back({r, child->gameObject().name, r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition,
                             r->sizeDelta, {}});
    }
}

// The pointer leads into controls_ and is good only until Collect clears that list.
TouchLayoutC::Control* TouchLayoutC::Find(const std::string& name) {
    for (Control& c : controls_)
        if (c.name == name) return &c;
    return nullptr;
}

TouchLayoutC::Placement TouchLayoutC::PlacementOf(const std::string& child) const {
    for (const Control& c : controls_)
        if (c.name == child) return c.placement;
    return {};
}

void TouchLayoutC::Place(const std::string& child, Placement p) {
    Control* c = Find(child);
    if (!c) return;
    // Clamped to the range Read accepts: with the default limits a scale of 2.5 becomes 1.8. The
    // result is not stored until Write.
    p.scale = std::clamp(p.scale, minScale, maxScale);
    c->placement = p;
    Apply();
}

// ---- PrefStore --------------------------------------------------------------------------

void TouchLayoutC::Read() {
    const eng::PrefStore& store = world().Get<eng::PrefStore>();
    for (Control& c : controls_) {
        // Reset first, so a control with no entry or a damaged one ends at its default. This also
        // drops an unsaved edit when the editor is cancelled.
        c.placement = {};
        const std::string key = Key(c.name);
        if (!store.HasKey(key)) continue;
        std::istringstream words(store.GetString(key));
        Placement p;
        std::string rest;
        // Exactly three numbers must parse: "12 -40 1.2" passes, while "12 -40" or a fourth word
        // rejects the entire entry. A scale outside the limits is rejected too, not clamped.
        const bool sound = store.TypeOf(key) == eng::PrefType::String && (words >> p.offset.x >> p.offset.y >> p.scale) &&
                           !(words >> rest) && std::isfinite(p.offset.x) && std::isfinite(p.offset.y) &&
                           std::fabs(p.offset.x) < 10000 && std::fabs(p.offset.y) < 10000 && p.scale >= minScale &&
                           p.scale <= maxScale;
        if (sound) {
            c.placement = p;
        } else {
            world().log.Warning("Settings: \"" + key + "\" is damaged; using the default place");
        }
    }
}

void TouchLayoutC::Write() const {
    eng::PrefStore& store = world().Get<eng::PrefStore>();
    // Lives until the function returns, so it spans the writes of all controls.
    eng::PrefStore::Transaction group(store);
    for (const Control& c : controls_) {
        std::ostringstream text;
        text << c.placement.offset.x << ' ' << c.placement.offset.y << ' ' << c.placement.scale;
        store.SetString(Key(c.name), text.str());
    }
}

// ---- placing ----------------------------------------------------------------------------

void TouchLayoutC::Apply() {
    for (Control& c : controls_) {
        eng::RectTransform* r = c.rect.get();
        if (!r) continue;
        eng::Vec2 pos = c.position + c.placement.offset;
        eng::Vec2 aMin = c.anchorMin, aMax = c.anchorMax, pivot = c.pivot;
        // 1 - x reverses the order of the anchors, so min and max trade places: 0.1 to 0.3 becomes
        // 0.7 to 0.9. The position is negated after the offset is added, so 120 plus 10 ends at
        // -130.
        if (leftHanded_) {
            aMin.x = 1 - c.anchorMax.x;
            aMax.x = 1 - c.anchorMin.x;
            pivot.x = 1 - c.pivot.x;
            pos.x = -pos.x;
        }
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->pivot = pivot;
        r->anchoredPosition = pos;
        r->sizeDelta = c.size * c.placement.scale;
    }
}

// Uses the nearest canvas at or above this object. The small floor keeps callers from dividing by
// zero.
float TouchLayoutC::CanvasScale() const {
    for (const eng::Transform* t = &transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<eng::Canvas>()) return std::max(canvas->scaleFactor(), 1e-4f);
    return 1;
}

void TouchLayoutC::Update() {
    // The settings closed under the editor (Esc): the edit is dropped.
    if (editing_ && !SettingsWindow::Of(world()).editingTouchLayout) EndEditing(false);
    const Settings& settings = Settings::Of(world());
    // appliedVersion_ starts at -1, so a version of 0 or more triggers the first Apply here; Start
    // only reads.
    if (settings.version() != appliedVersion_) {
        appliedVersion_ = settings.version();
        leftHanded_ = settings.values().leftHanded;
        floating_ = settings.values().floatingStick;
        Apply();
    }
    Float();
}

void TouchLayoutC::Float() {
    if (editing_) return;
    const eng::Input& in = world().Get<eng::Input>();
    Control* stick = Find(stickName);
    JoystickCanvas* knob = knob_.get();
    if (!stick || !stick->rect || !knob) return;
    // While a finger holds the stick no other can take it. A finger missing from the touch list
    // counts as lifted, as does one that ended or was cancelled.
    if (floatFinger_ >= 0) {
        bool down = false;
        for (const eng::Touch& t : in.touches())
            down = down || (t.fingerId == floatFinger_ && t.phase != eng::TouchPhase::Ended &&
                            t.phase != eng::TouchPhase::Cancelled);
        if (down) return;
        floatFinger_ = -1;
        knob->press = false;
        knob->ResetJoystick();
        Apply();  // the stick goes home
        return;
    }
    // Tested after the release branch, so switching the setting off in mid-hold still lets the
    // finger go properly.
    if (!floating_) return;
    const float w = float(world().screen.width), h = float(world().screen.height);
    for (const eng::Touch& t : in.touches()) {
        if (t.phase != eng::TouchPhase::Began) continue;
        const bool stickSide = leftHanded_ ? t.position.x > w / 2 : t.position.x < w / 2;
        bool onOther = false;
        for (const Control& c : controls_)
            if (&c != stick && c.rect && c.rect->gameObject().activeInHierarchy())
                onOther = onOther || c.rect->screenRect().Contains(t.position);
        if (!stickSide || onOther) continue;
        eng::RectTransform& r = *stick->rect;
        // Anchor in screen pixels, which presumes a parent spanning the screen. With anchor (0, 0)
        // and canvas scale 2, a touch at (300, 200) gives position (150, 100).
        const eng::Vec2 anchor{r.anchorMin.x * w, r.anchorMin.y * h};
        r.anchoredPosition = (t.position - anchor) / CanvasScale();
        floatFinger_ = t.fingerId;
        knob->press = true;
        return;
    }
}

// ---- the editor -------------------------------------------------------------------------

void TouchLayoutC::BeginEditing() {
    // The settings window's editingTouchLayout must be true by the next Update, or Update ends the
    // edit and drops it.
    editing_ = true;
    dragging_ = -1;
    // The controls show while they are edited, also where touch controls are hidden.
    showedControls_ = false;
    for (Control& c : controls_)
        if (eng::RectTransform* r = c.rect.get(); r && !r->gameObject().activeSelf()) {
            r->gameObject().SetActive(true);
            showedControls_ = true;
        }
}

void TouchLayoutC::EndEditing(bool keep) {
    if (keep) {
        Write();
    } else {
        Read();
        Apply();
    }
    editing_ = false;
    dragging_ = -1;
    if (showedControls_)
        for (Control& c : controls_)
            if (eng::RectTransform* r = c.rect.get()) r->gameObject().SetActive(false);
    SettingsWindow::Of(world()).editingTouchLayout = false;
}

eng::Rect TouchLayoutC::UnitsOf(const Control& c) const {
    const eng::Rect px = c.rect ? c.rect->screenRect() : eng::Rect{};
    // Screen rects grow upward, so the top edge is y plus height: y 100 and height 80 give 180
    // before the conversion.
    const eng::Vec2 topLeft = gui::FromScreenPoint({px.x, px.y + px.height});
    return {topLeft.x, topLeft.y, px.width / gui::Scale(), px.height / gui::Scale()};
}

void TouchLayoutC::OnGUI() {
    if (editing_) EditorGUI();
}

void TouchLayoutC::EditorGUI() {
    const eng::Vec2 screen = gui::ScreenSize();
    gui::Navigable();
    gui::Label({screen.x / 2 - 300, 20, 600, 34}, "Drag a control to move it, its corner to resize it", "settingsValue");
    if (gui::Button({screen.x / 2 - 250, 60, 160, 44}, "Done")) return EndEditing(true);
    if (gui::Button({screen.x / 2 - 80, 60, 160, 44}, "Reset")) {
        // Clears the placements in memory only, so Cancel after Reset still restores the stored
        // layout.
        for (Control& c : controls_) c.placement = {};
        Apply();
    }
    if (gui::Button({screen.x / 2 + 90, 60, 160, 44}, "Cancel")) return EndEditing(false);

    const eng::Pointer& p = world().Get<eng::Input>().pointer();
    const eng::Vec2 at = gui::FromScreenPoint(p.position);
    // The loop runs on after a hit, so where controls overlap the last one wins, the one whose box
    // is drawn later below.
    if (p.down && dragging_ < 0)
        for (size_t i = 0; i < controls_.size(); ++i) {
            const eng::Rect r = UnitsOf(controls_[i]);
            if (!r.Contains(at)) continue;
            dragging_ = int(i);
            resizing_ = eng::Rect{r.x + r.width - kHandle, r.y, kHandle, kHandle}.Contains(at);
            grab_ = p.position;
            grabbed_ = controls_[i].placement;
        }
    if (dragging_ >= 0 && p.held) {
        Control& c = controls_[size_t(dragging_)];
        // Measured from where the drag began, not from the last frame, so clamping the scale on
        // the way does not build up an error.
        eng::Vec2 d = (p.position - grab_) / CanvasScale();
        if (leftHanded_) d.x = -d.x;  // kept for the right hand
        Placement next = grabbed_;
        // The axis with the larger movement decides. For a width of 200, a drag of (50, 10)
        // multiplies the grabbed scale by 1.25. The minimum width of 1 avoids a division by zero.
        if (resizing_)
            next.scale = grabbed_.scale * (1 + (std::fabs(d.x) > std::fabs(d.y) ? d.x : d.y) / std::max(c.size.x, 1.0f));
        else
            next.offset = grabbed_.offset + d;
        Place(c.name, next);
    }
    if (!p.held) dragging_ = -1;
    for (const Control& c : controls_) {
        const eng::Rect r = UnitsOf(c);
        gui::Box(r, c.name, "touchEditControl");
        gui::Box({r.x + r.width - kHandle, r.y, kHandle, kHandle}, "", "touchEditHandle");
    }
}

}  // namespace game
