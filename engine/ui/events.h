#pragma once
// Pointer events of the retained widgets, and widget events with their listeners.
//
// Each frame the interface ray-casts every pointer (the mouse, each finger) against
// the widgets and sends: enter / exit as the topmost widget under it changes, down when
// it is pressed, drag while it moves pressed, up when it is released (to the object
// that took the down), and click when it is released over the object it was pressed
// on. An event goes to the first enabled component on the hit object or its ancestors
// that implements the handler; a component implements a handler by deriving from it:
//
//   class JoystickCanvas : public eng::Component, public eng::PointerDownHandler, ... {
//       void OnPointerDown(eng::PointerEventData& e) override;
//   };
//
// Widget events (Button.onClick, Slider.onValueChanged, InputField.onEndEdit...) call
// the bindings from scene data, then the listeners added at run time. A binding in data:
//   { "target": "obj:Canvas/Shop", "component": "ShopCanvasC", "operation": "ButtonClick", "int": 3 }
// with at most one argument: "int", "float", "flag", "text" or "object" ("obj:..."). A
// binding with no argument on an event that carries a value (a slider's float, a field's
// text) passes that value when the operation takes it. The component type, the
// operation and the argument are checked against reflection at load, and the target
// must carry the component; a binding whose target is gone at run time is logged.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/message.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace eng {

class GameObject;
struct ComponentType;
struct MethodInfo;

struct PointerEventData {
    int pointerId = -1;          // finger id, or -1 for the mouse
    Vec2 position{0, 0};         // pixels from the bottom-left
    Vec2 delta{0, 0};            // motion since the last event of this pointer
    Vec2 pressPosition{0, 0};
    Ref<GameObject> pointerEnter;  // topmost widget object under the pointer
    Ref<GameObject> pointerPress;  // the object that took the down
    bool dragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

// One binding of a widget event to an operation of a component, from scene data.
struct UiBinding {
    Ref<GameObject> target;
    const ComponentType* component = nullptr;
    const MethodInfo* method = nullptr;
    Arg argument;                 // converted to what the operation takes
    bool passesEventValue = false;
};

// The data side shared by every widget event; `valueKind` is what the event carries.
class UiEventBase {
public:
    std::vector<UiBinding> bindings;

    void RemoveListener(int id);
    void RemoveAllListeners();

protected:
    void CallBindings(const Arg& eventValue) const;
    struct Entry {
        int id;
        std::function<void(const Arg&)> fn;
    };
    int Add(std::function<void(const Arg&)> fn);
    void CallListeners(const Arg& eventValue);
    static const TypeInfo& MakeType(ArgKind valueKind);

private:
    std::vector<std::shared_ptr<Entry>> listeners_;  // added at run time; not copied with the object
    int nextId_ = 1;
};

// A widget event carrying nothing, a float or a text.
template <class... A>
class UiEvent : public UiEventBase {
    static_assert(sizeof...(A) <= 1);

public:
    using Listener = std::function<void(A...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& o) : UiEventBase() { bindings = o.bindings; }
    UiEvent& operator=(const UiEvent& o) {
        bindings = o.bindings;
        return *this;
    }

    // Returns an id for RemoveListener. Listeners may add or remove listeners while called.
    int AddListener(Listener fn) {
        return Add([fn = std::move(fn)](const Arg& a) {
            if constexpr (sizeof...(A) == 0) fn();
            else fn(std::get<std::remove_cvref_t<A>...>(a));
        });
    }
    void Invoke(A... value) {
        Arg a;
        if constexpr (sizeof...(A) == 1) a = Arg(value...);
        CallBindings(a);
        CallListeners(a);
    }

    static const TypeInfo& ReflectType() {
        if constexpr (sizeof...(A) == 0) return MakeType(ArgKind::None);
        else if constexpr ((std::is_same_v<A, float> && ...)) return MakeType(ArgKind::Float);
        else return MakeType(ArgKind::String);
    }
};

}  // namespace eng
