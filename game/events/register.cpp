#include "game/events/register.h"

#include "engine/core/world.h"
#include "game/events/animate_text.h"
#include "game/events/dialogue.h"
#include "game/events/event_activator.h"
#include "game/events/switches/register.h"

namespace game::events {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, DialogueC);
    ENG_COMPONENT(r, DialogueQ);
    ENG_COMPONENT(r, DialogueS);
    ENG_COMPONENT(r, DialogueV);
    ENG_COMPONENT(r, AnimateText);
    r.AddClassReset(&EventActivator::ResetClassValues);
    RegisterSwitches(world);
}

}  // namespace game::events
