/*
 * Starts one of several sequences according to a global story variable. StartEvent rules out the
 * frozen, empty and out-of-range cases first, because Choose and the table lookup rely on those
 * checks.
 */
#include "game/events/switches/condition_activate_event.h"

#include "engine/core/world.h"
#include "game/core/global_condition.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"

namespace game {

void ConditionActivateEvent::Reflect(eng::Reflector<ConditionActivateEvent>& r) {
    ENG_FIELDS(r, varId, eventStep, notAtvIfFreeze);
    ENG_METHODS(r, StartEvent);
}

size_t ConditionActivateEvent::Choose(int v) const {
    // Needs at least one entry, since size() - 1 would wrap on an empty list. With progress values
    // 0, 10, 20 and v = 15, entry 2 fails and entry 1 is returned. The last match wins, not the
    // highest progress, so entries should be in ascending order.
    for (size_t i = eventStep.size() - 1; i >= 1; --i)
        if (eventStep[i].progress <= v) return i;
    return 0;
}

void ConditionActivateEvent::StartEvent() {
    if (GlobalConditionC::freezeAll && notAtvIfFreeze) return;
    const std::string who = "ConditionActivateEvent on " + gameObject().name;
    if (eventStep.empty()) {
        world().log.Warning(who + " has no entries");
        return;
    }
    if (varId < 0 || varId >= EventSetting::kGlobals) {
        world().log.Warning(who + ": globalInt index " + std::to_string(varId) + " is outside 0 to 299");
        return;
    }
    const int v = EventSetting::globalInt[size_t(varId)];
    const size_t chosen = Choose(v);
    world().log.Info(std::to_string(chosen) + " : Progress " + std::to_string(v));
    if (EventActivator* sequence = eventStep[chosen].events.get()) {
        sequence->ActivateEvent();
    } else {
        world().log.Warning(who + ": entry " + std::to_string(chosen) + " has no sequence");
    }
}

}  // namespace game
