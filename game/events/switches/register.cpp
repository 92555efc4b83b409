#include "game/events/switches/register.h"

#include "engine/core/world.h"
#include "game/core/hero_record.h"
#include "game/events/switches/counter_switches.h"
#include "game/events/switches/identity_switches.h"
#include "game/events/switches/timed_hider.h"
#include "game/events/switches/volume_switches.h"

namespace game::events {

void RegisterSwitches(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, SetActive);
    ENG_COMPONENT(r, SetNotActive);
    ENG_COMPONENT(r, Muncul);
    ENG_COMPONENT(r, Menghilang);
    ENG_COMPONENT(r, Hilangmuncul);
    ENG_COMPONENT(r, Hilangmunculterus);
    ENG_COMPONENT(r, SetActivePref);
    ENG_COMPONENT(r, SetNotActivePref);
    ENG_COMPONENT(r, SetObjectPref);
    ENG_COMPONENT(r, SetPref);
    ENG_COMPONENT(r, SetActivePlayerID);
    ENG_COMPONENT(r, SetNotActivePlayerID);
    ENG_COMPONENT(r, HilangOtomatis);
    // The progress flags raised by play: the school reached, the fifth quest's chapter.
    auto& record = HeroRecord::Of(world);
    record.StoryCounter("School");
    record.StoryCounter("Q5");
}

}  // namespace game::events
