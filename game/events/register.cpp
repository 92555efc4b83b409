/*
 * Makes the event components known to the world's registry, along with their class-level resets
 * and a developer overlay section, then hands over to RegisterSwitches for the switches and
 * watchers.
 */
#include "game/events/register.h"

#include "engine/core/dev_sections.h"
#include "engine/core/world.h"
#include "game/events/animate_text.h"
#include "game/events/dialogue.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "game/events/image_effects.h"
#include "game/events/moving_looking_event.h"
#include "game/events/sequence_overlay.h"

namespace game::events {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, DialogueC);
    ENG_COMPONENT(r, DialogueQ);
    ENG_COMPONENT(r, DialogueS);
    ENG_COMPONENT(r, DialogueV);
    ENG_COMPONENT(r, AnimateText);
    ENG_COMPONENT(r, EventActivator);
    ENG_COMPONENT(r, EventSetting);
    ENG_COMPONENT(r, MovingLookingEvent);
    ENG_COMPONENT(r, FadeImage);
    ENG_COMPONENT(r, MoveImage);
    // Static data such as EventSetting::globalInt belongs to the class, so destroying components
    // does not clear it; these hooks give it a reset of its own.
    r.AddClassReset(&EventActivator::ResetClassValues);
    r.AddClassReset(&EventSetting::ResetClassValues);
    eng::DevSectionsOf(world).Add("Event sequences", WriteRunningSequences);
    RegisterSwitches(world);
}

}  // namespace game::events
