#pragma once
// The player's layout of the on-screen controls, on their root (the object carrying
// OnScreenControls, whose children are the stick's base and the buttons).
//
// - Layout: each child may be moved and resized in the editor (BeginEditing: drag a
//   control to move it, drag its corner handle to resize it, "Done" keeps the layout,
//   "Reset" puts the controls back). Kept in PrefStore as "TouchLayout." + the child's
//   name: "dx dy scale" in canvas units from the control's place in the template, for
//   the right hand.
// - Left-handed: every control mirrored across the screen's middle.
// - Floating stick: a finger landing on the stick's side of the screen, on no other
//   control, brings the stick under the thumb and holds it until the finger lifts.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {
class RectTransform;
class Canvas;
}  // namespace eng

namespace game {

class JoystickCanvas;

class TouchLayoutC : public eng::Component {
public:
    std::string stickName = "StickBase";  // the child that floats; its knob carries JoystickCanvas
    float minScale = 0.6f, maxScale = 1.8f;

    // The layout of this world's on-screen controls, or null where there are none.
    static TouchLayoutC* Current(eng::World& world);

    void Start() override;
    void Update() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<TouchLayoutC>& r);

    void BeginEditing();
    void EndEditing(bool keep);
    bool editing() const { return editing_; }

    // The player's offset (canvas units) and size of a child, as kept.
    struct Placement {
        eng::Vec2 offset{0, 0};
        float scale = 1;
    };
    Placement PlacementOf(const std::string& child) const;
    // Moves and resizes a child (the editor's drag, in right-handed canvas units).
    void Place(const std::string& child, Placement p);

private:
    struct Control {
        eng::Ref<eng::RectTransform> rect;
        std::string name;
        eng::Vec2 anchorMin, anchorMax, pivot, position, size;  // as the template placed it
        Placement placement;
    };
    void Collect();
    void Read();
    void Write() const;
    void Apply();
    void Float();
    float CanvasScale() const;
    Control* Find(const std::string& name);
    eng::Rect UnitsOf(const Control& c) const;  // on screen, interface units from the top-left
    void EditorGUI();

    std::vector<Control> controls_;
    int appliedVersion_ = -1;
    bool leftHanded_ = false, floating_ = false;
    int floatFinger_ = -1;  // the finger holding the floating stick
    eng::Ref<JoystickCanvas> knob_;
    bool editing_ = false, showedControls_ = false;
    int dragging_ = -1;
    bool resizing_ = false;
    eng::Vec2 grab_{0, 0};
    Placement grabbed_;
};

}  // namespace game
