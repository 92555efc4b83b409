/*
 * Flips an on/off state at a click and animates the change. Awake finds the button on this object
 * and the slider on its first child; a click locks the button and starts Slide, which moves the
 * handle, swaps the picture and unlocks the button. isOn changes at the click, before the handle
 * arrives.
 */
#include "game/world/switch.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace game {

namespace {
constexpr float kSlideRate = 10;  // slider units per second
}

void Switch::Awake() {
    button_ = GetComponent<eng::Button>();
    if (eng::Button* b = button_.get()) {
        // The listener holds a Ref, so a click after the switch is gone finds null and does
        // nothing.
        eng::Ref<Switch> self(this);
        b->onClick.AddListener([self] {
            if (Switch* s = self.get()) s->OnClickSwitchButton();
        });
    } else {
        world().log.Warning("Please assign Button");
    }
    if (transform().childCount() > 0) slider_ = transform().GetChild(0).gameObject().GetComponent<eng::Slider>();
    if (!slider_) world().log.Warning("Please assign Slider");
}

void Switch::OnClickSwitchButton() {
    eng::Button* b = button_.get();
    if (b && !b->interactable) return;  // still sliding
    isOn = !isOn;
    if (b) b->interactable = false;
    StartRoutine(Slide());
}

eng::Routine Switch::Slide() {
    while (eng::Slider* s = slider_.get()) {
        // With a range of 0 to 0.8 the target becomes 0.8; aiming at 1 would keep the loop from
        // ending and the button locked.
        float target = std::clamp(isOn ? 1.0f : 0.0f, s->minValue, s->maxValue);  // the slider keeps to its range
        if (s->value == target) break;
        s->value = eng::MoveTowards(s->value, target, world().time.unscaledDeltaTime * kSlideRate);
        co_await eng::NextFrame();
    }
    if (eng::Image* handle = switchHandle.get()) handle->sprite = isOn ? switchOn : switchOff;
    co_await eng::EndOfFrame();
    if (eng::Button* b = button_.get()) b->interactable = true;
}

void Switch::Reflect(eng::Reflector<Switch>& r) {
    ENG_FIELDS(r, switchHandle, switchOn, switchOff, isOn);
    ENG_METHODS(r, OnClickSwitchButton);
}

}  // namespace game
