/*
 * Implements the behaviour of the retained widgets: canvases, graphics, buttons, sliders and text
 * fields. Pointer handlers update the state of a widget, which then adjusts the objects it refers
 * to (fill and handle anchors, shown text, placeholder) and afterwards invokes its event. Canvas
 * registration, keyboard focus and the press feedback belong to the world's Interface system,
 * looked up on each use; without one, canvases are not registered and fields cannot take focus,
 * but buttons still invoke onClick. Sliders and fields refresh again in LateUpdate, so values
 * written directly also show, without an event.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/ui/interface.h"

namespace eng {

std::span<const EnumEntry<ImageType>> EnumEntries(ImageType) {
    static const EnumEntry<ImageType> kEntries[] = {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}};
    return kEntries;
}

std::span<const EnumEntry<SliderDirection>> EnumEntries(SliderDirection) {
    static const EnumEntry<SliderDirection> kEntries[] = {{"LeftToRight", SliderDirection::LeftToRight},
                                                          {"RightToLeft", SliderDirection::RightToLeft},
                                                          {"BottomToTop", SliderDirection::BottomToTop},
                                                          {"TopToBottom", SliderDirection::TopToBottom}};
    return kEntries;
}

std::span<const EnumEntry<ContentType>> EnumEntries(ContentType) {
    static const EnumEntry<ContentType> kEntries[] = {{"Standard", ContentType::Standard},
                                                      {"IntegerNumber", ContentType::IntegerNumber},
                                                      {"DecimalNumber", ContentType::DecimalNumber},
                                                      {"Alphanumeric", ContentType::Alphanumeric}};
    return kEntries;
}

namespace {
Interface* UiOf(const Component& c) { return c.world().FindSystem<Interface>(); }

// Adds one only when missing, so a RectTransform already set up on the object keeps its values.
void EnsureRectTransform(Component& c) {
    if (!c.GetComponent<RectTransform>()) c.gameObject().AddComponent<RectTransform>();
}
}  // namespace

// ---- RectTransform, Canvas ----------------------------------------------------------------

void RectTransform::Awake() { seenVersion_ = transform().version(); }

void RectTransform::Reflect(Reflector<RectTransform>& r) {
    ENG_FIELDS(r, anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot);
}

void Canvas::Awake() { EnsureRectTransform(*this); }
void Canvas::OnEnable() {
    if (Interface* ui = UiOf(*this)) ui->AddCanvas(*this);
}
void Canvas::OnDisable() {
    if (Interface* ui = UiOf(*this)) ui->RemoveCanvas(*this);
}
void Canvas::Reflect(Reflector<Canvas>& r) {
    ENG_FIELDS(r, sortingOrder, referenceResolution, matchWidthOrHeight, expand);
}

// ---- Graphics -------------------------------------------------------------------------------

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// Multiplies per channel, alpha included: an opaque colour under the default disabled tint is
// drawn at alpha 0.5. The tint stays white unless a Selectable targets this graphic.
Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void Graphic::Awake() { EnsureRectTransform(*this); }

void Image::Reflect(Reflector<Image>& r) {
    ENG_FIELDS(r, color, raycastTarget, sprite, type, fillMethod, fillOrigin, fillAmount, fillClockwise);
}

void Text::Reflect(Reflector<Text>& r) {
    ENG_FIELDS(r, color, raycastTarget, text, font, fontSize, alignment, wordWrap);
}

// ---- Selectable, Button ---------------------------------------------------------------------

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

void Selectable::Awake() {
    // A graphic assigned beforehand is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Cleared here so that the widget does not come back highlighted or pressed if it is enabled again
// after the pointer has gone.
void Selectable::OnDisable() { hovered_ = pressed_ = false; }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // The order is the priority: disabled beats pressed, pressed beats hovered. A pressed widget
    // under the pointer shows pressedColor.
    g->tint_ = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : hovered_ ? highlightedColor : normalColor;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// Pointer clicks come through here too, so both ways share the interactable check.
void Button::Press() {
    if (!IsInteractable()) return;
    if (Interface* ui = world().FindSystem<Interface>()) ui->Press();
    onClick.Invoke();
}

void Button::Reflect(Reflector<Button>& r) {
    ReflectSelectable(r);
    ENG_FIELDS(r, onClick);
    ENG_METHODS(r, Press);
}

// ---- Slider ---------------------------------------------------------------------------------

float Slider::Clean(float v) const {
    // minValue may be the larger of the two, but std::clamp needs its bounds in order. With
    // minValue 10 and maxValue 0, a v of 12 becomes 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    v = Clean(v);
    // Compared after cleaning: with wholeNumbers and value 3, a drag to 3.2 becomes 3 and raises
    // no event.
    if (v == value) return;
    value = v;
    // Visuals are updated before the event, so listeners see the slider in its new state.
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
    // An empty range gives 0 instead of dividing by zero. A reversed range works too: from 10 to
    // 0, value 2.5 gives -7.5 / -10 = 0.75.
    return maxValue == minValue ? 0.0f : std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetFromPointer(Vec2 p) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect s = rt->screenRect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float extent = horizontal ? s.width : s.height;
    // A rectangle without extent cannot be divided by, so the value is left alone.
    if (extent <= 0) return;
    // Fraction along the slider from its left or bottom edge. For x 100 and width 200, a pointer
    // at 150 gives 0.25; RightToLeft turns it into 0.75, which is 7.5 in a range of 0 to 10. The
    // clamp below holds the end value when the pointer leaves the rectangle.
    float t = horizontal ? (p.x - s.x) / s.width : (p.y - s.y) / s.height;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base handler records the press; the value then jumps to the pointer at once, before any
    // drag.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::UpdateVisuals() {
    // Cleans a value that was written directly to the field. No event is raised.
    value = Clean(value);
    const float t = normalizedValue();
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    // Only the anchors along the slider's axis change. At t = 0.25 the fill spans 0 to 0.25, or
    // 0.75 to 1 when reversed.
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    // Both anchors meet at one point, so along this axis the handle's size comes from its
    // sizeDelta alone and does not change with the value.
    if (RectTransform* handle = handleRect.get()) handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
}

void Slider::Reflect(Reflector<Slider>& r) {
    ReflectSelectable(r);
    ENG_FIELDS(r, minValue, maxValue, value, wholeNumbers, direction, fillRect, handleRect, onValueChanged);
    ENG_METHODS(r, SetValue);
}

// ---- InputField -----------------------------------------------------------------------------

namespace {
// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but counts
// once.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

bool InputField::isFocused() const {
    Interface* ui = UiOf(*this);
    // The Interface holds the one focused field, so focusing another takes it from this one.
    return ui && ui->focusedField() == this;
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly) return;
    if (Interface* ui = UiOf(*this)) ui->Focus(this);
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // isFocused() was true, so there is an Interface. Focus is dropped before the event: a
    // listener that calls this method again returns at the check above and onEndEdit is not
    // repeated.
    UiOf(*this)->Focus(nullptr);
    onEndEdit.Invoke(text);
}

void InputField::SetText(std::string t) {
    if (characterLimit > 0) {
        size_t cut = 0, n = 0;
        // Stops at the first byte of the character after the limit, so no character is split. With
        // limit 2, "aéb" breaks at byte 3 and leaves "aé".
        for (; cut < t.size(); ++cut)
            if ((static_cast<unsigned char>(t[cut]) & 0xC0) != 0x80 && n++ == size_t(characterLimit)) break;
        t.resize(cut);
    }
    if (t == text) return;
    text = std::move(t);
    UpdateVisuals();
    onValueChanged.Invoke(text);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

// Judges a character against the current text, to which typing only appends. That is why '-' is
// allowed only while the text is empty and '.' only once.
bool InputField::Accepts(char32_t c) const {
    if (c < 0x20 || c == 0x7f) return false;
    const bool digit = c >= '0' && c <= '9';
    switch (contentType) {
        case ContentType::IntegerNumber: return digit || (c == '-' && text.empty());
        case ContentType::DecimalNumber:
            return digit || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string::npos);
        case ContentType::Alphanumeric: return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        case ContentType::Standard: break;
    }
    return true;
}

// Applies one batch of input in a fixed order: typed characters, then backspace, then submit.
// Backspace can therefore remove a character typed in the same batch, and onValueChanged is raised
// at most once.
void InputField::TakeTyping(std::string_view typed, bool backspace, bool submit) {
    bool changed = false;
    for (size_t i = 0; i < typed.size();) {
        // n becomes the byte length of the character at i: its first byte and the continuation
        // bytes after it.
        size_t n = 1;
        while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80) ++n;
        char32_t first = static_cast<unsigned char>(typed[i]);
        // A multi-byte character is tested as 0x80, which is neither a control character, digit
        // nor letter, so only Standard takes it. The limit is counted again for each character,
        // since text grows in this loop.
        if (Accepts(n == 1 ? first : 0x80) && (characterLimit <= 0 || CodePoints(text) < size_t(characterLimit))) {
            text.append(typed.substr(i, n));
            changed = true;
        }
        i += n;
    }
    if (backspace && !text.empty()) {
        // Removes bytes from the end up to and including a first byte, so a whole character goes:
        // two bytes for "é".
        while (!text.empty()) {
            unsigned char c = static_cast<unsigned char>(text.back());
            text.pop_back();
            if ((c & 0xC0) != 0x80) break;
        }
        changed = true;
    }
    if (changed) {
        UpdateVisuals();
        onValueChanged.Invoke(text);
    }
    // Last, so that onEndEdit gets the final text, after onValueChanged.
    if (submit) DeactivateInputField();
}

void InputField::UpdateVisuals() {
    // This runs every frame, so the text and the enabled flag are written only when they differ.
    if (Text* t = textComponent.get(); t && t->text != text) t->text = text;
    if (Graphic* p = placeholder.get(); p && p->enabled() != text.empty()) p->SetEnabled(text.empty());
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Gives up the keyboard when the field is disabled while focused, and raises onEndEdit as a
    // normal end of the edit does.
    DeactivateInputField();
}

void InputField::Reflect(Reflector<InputField>& r) {
    ReflectSelectable(r);
    ENG_FIELDS(r, text, characterLimit, contentType, readOnly, textComponent, placeholder, onValueChanged, onEndEdit);
    // TakeTyping is not exposed here; SetText is the way to change the text by method name.
    ENG_METHODS(r, ActivateInputField, DeactivateInputField, SetText);
}

}  // namespace eng
