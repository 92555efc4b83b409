#pragma once
// Retained widgets: objects under a Canvas, each with a RectTransform.
//
// A root Canvas covers the screen; its object's transform is placed so that world x and
// y of every widget are pixels from the bottom-left of the screen (canvas units times
// the canvas's scale). A RectTransform places its object inside its parent's rectangle
// by anchors, an anchored position and a size; moving the object's transform directly
// (a stick knob put at the pointer) is taken back into the anchored position at the
// next layout. Layout runs at the start of every frame and before drawing. An object
// without a RectTransform inside a canvas takes its parent's rectangle.
//
// Canvas objects are usually on layer 5 ("UI"): pointer ray casts report each hit's layer.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/events.h"
#include "engine/ui/style.h"

namespace eng {

class Interface;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};       // corners of the anchor box, 0 to 1 of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};      // pivot from the anchor box's pivot point, canvas units
    Vec2 sizeDelta{100, 100};         // size beyond the anchor box's size, canvas units
    Vec2 pivot{0.5f, 0.5f};           // 0 to 1 of its own rectangle

    // As of the last layout: the rectangle relative to the pivot (canvas units), and on
    // screen in pixels from the bottom-left (the bounds of its corners).
    Rect rect() const { return rect_; }
    Rect screenRect() const { return screenRect_; }
    Vec2 size() const { return {rect_.width, rect_.height}; }

    void Awake() override;
    static void Reflect(Reflector<RectTransform>& r);

private:
    friend class Interface;
    Rect rect_, screenRect_;
    uint32_t seenVersion_ = 0;  // the transform's version after the last layout
};

class Canvas : public Component {
public:
    int sortingOrder = 0;               // higher draws later (on top) and is hit first
    Vec2 referenceResolution{0, 0};     // (0, 0): one canvas unit per pixel
    float matchWidthOrHeight = 0.5f;    // 0: scale by width, 1: by height, between: blended
    bool expand = false;                // instead: the smaller scale, so the reference always fits

    float scaleFactor() const { return scaleFactor_; }  // pixels per canvas unit, last layout

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<Canvas>& r);

private:
    friend class Interface;
    float scaleFactor_ = 1;
};

// A drawn widget. Not a component type of its own: Image and Text are.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // hit by pointer ray casts

    RectTransform* rectTransform() const;
    Color drawColor() const;    // colour times the tint of a Selectable using it
    void Awake() override;

private:
    friend class Selectable;
    Color tint_{1, 1, 1, 1};
};

enum class ImageType { Simple, Filled };
std::span<const EnumEntry<ImageType>> EnumEntries(ImageType);

class Image : public Graphic {
public:
    AssetRef<Sprite> sprite;    // null: a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;         // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    float fillAmount = 1;       // 0 to 1 of the image shown when Filled
    bool fillClockwise = true;

    static void Reflect(Reflector<Image>& r);
};

class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }
    std::string text;
    AssetRef<Font> font;        // null: the default font
    int fontSize = 14;          // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;

    static void Reflect(Reflector<Text>& r);
};

// Base of the interactive widgets: interactable flag, colour tint of a target graphic by
// state (normal, highlighted under the pointer, pressed, disabled).
class Selectable : public Component, public PointerEnterHandler, public PointerExitHandler,
                   public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the first Graphic on the object when it wakes
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, enabled and on an active object.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    bool hovered() const { return hovered_; }

    void OnPointerEnter(PointerEventData& e) override { hovered_ = true; }
    void OnPointerExit(PointerEventData& e) override { hovered_ = false; }
    void OnPointerDown(PointerEventData& e) override { pressed_ = IsInteractable(); }
    void OnPointerUp(PointerEventData& e) override { pressed_ = false; }
    void Awake() override;
    void OnDisable() override;

    template <class R>
    static void ReflectSelectable(Reflector<R>& r) {
        ENG_FIELDS(r, interactable, targetGraphic, normalColor, highlightedColor, pressedColor, disabledColor);
    }

private:
    friend class Interface;
    void ApplyTint();
    bool hovered_ = false, pressed_ = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it as a released press would (nothing when not interactable).
    void Press();
    static void Reflect(Reflector<Button>& r);
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const EnumEntry<SliderDirection>> EnumEntries(SliderDirection);

class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0, maxValue = 1;
    float value = 0;             // written directly: no event; SetValue notifies
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;   // its anchors follow the value
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    // Clamped to the range (and rounded with wholeNumbers); notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }
    static void Reflect(Reflector<Slider>& r);

private:
    void SetFromPointer(Vec2 screenPosition);
    float Clean(float v) const;
    void UpdateVisuals();
};

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
std::span<const EnumEntry<ContentType>> EnumEntries(ContentType);

// A one-line text field: a press focuses it; while focused it takes typed characters,
// Backspace, and Return / Enter / Escape (or a press elsewhere) end the edit. While it
// is focused the game does not see the keyboard.
class InputField : public Selectable {
public:
    std::string text;
    int characterLimit = 0;      // 0: no limit
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;     // shows the text
    Ref<Graphic> placeholder;    // shown while the text is empty
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();  // calls onEndEdit when it was focused
    void SetText(std::string t);  // notifies onValueChanged when it changed

    void OnPointerDown(PointerEventData& e) override;
    void LateUpdate() override { UpdateVisuals(); }
    void OnDisable() override;
    static void Reflect(Reflector<InputField>& r);

private:
    friend class Interface;
    void TakeTyping(std::string_view typed, bool backspace, bool submit);
    bool Accepts(char32_t c) const;
    void UpdateVisuals();
};

}  // namespace eng
