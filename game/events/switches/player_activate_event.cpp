/*
 * Casts a ray from its own transform each frame and remembers whether a sequence can be started
 * there. The key press, the named message ActivateEvent and the label test all go through Faced,
 * so they agree on what is within reach. Update stores the outcome in showUi, and OnGUI reads that
 * instead of casting again.
 */
#include "game/events/switches/player_activate_event.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "game/core/global_condition.h"
#include "game/core/types.h"
#include "game/events/event_activator.h"

namespace game {

void PlayerActivateEvent::Reflect(eng::Reflector<PlayerActivateEvent>& r) {
    ENG_FIELDS(r, triggerKey, checkDistance, player, showUi, textStyle);
    ENG_METHODS(r, ActivateEvent);
}

void PlayerActivateEvent::Start() {
    if (!player) player = &transform().root().gameObject();
}

EventActivator* PlayerActivateEvent::Faced() const {
    eng::RaycastHit hit;
    if (!world().Get<eng::PhysicsWorld>().Raycast(transform().position(), transform().forward(), hit, checkDistance))
        return nullptr;
    eng::GameObject* obj = hit.gameObject();
    // An object tagged for the probe but without a sequence is passed over.
    return obj && obj->CompareTag(tags::kTriggerEvent) ? obj->GetComponent<EventActivator>() : nullptr;
}

void PlayerActivateEvent::Update() {
    if (GlobalConditionC::freezeAll) return;
    if (world().Get<eng::Input>().GetKeyDown(triggerKey)) ActivateEvent();
    showUi = Faced() != nullptr;
}

void PlayerActivateEvent::ActivateEvent() {
    if (EventActivator* sequence = Faced()) sequence->ActivateTrigger();
}

void PlayerActivateEvent::OnGUI() {
    // Update returns early during a freeze and leaves showUi as it was, so without the second test
    // a label already up would stay on screen.
    if (!showUi || GlobalConditionC::freezeAll) return;
    // The empty test covers the first draw even when triggerKey is itself empty and so equals the
    // blank labelKey_.
    if (labelKey_ != triggerKey || label_.empty()) {
        labelKey_ = triggerKey;
        label_ = "[" + triggerKey + "] Check";
    }
    const eng::Vec2 screen = eng::gui::ScreenSize();
    eng::gui::Label({screen.x / 2 - 50, screen.y - 65, 100, 50}, label_, textStyle.get());
}

}  // namespace game
