#include "game/events/register.h"

#include "engine/core/world.h"
#include "game/core/hero_record.h"
#include "game/events/switches/condition_activate_event.h"
#include "game/events/switches/condition_watchers.h"
#include "game/events/switches/counter_switches.h"
#include "game/events/switches/identity_switches.h"
#include "game/events/switches/player_activate_event.h"
#include "game/events/switches/quest_state_variable.h"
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
    ENG_COMPONENT(r, SpawnCondition);
    ENG_COMPONENT(r, SpawnConditionBool);
    ENG_COMPONENT(r, ConditionActivateEvent);
    ENG_COMPONENT(r, PlayerActivateEvent);
    ENG_COMPONENT(r, QuestStateVariable);
    // The counters the store switches read and raise, each with a copy per save slot:
    // the progress flags raised by play (the school reached, the stage's first show),
    // the dating window's relationship counters and the party window's friendship ones,
    // and the main line's end (raised by the Classroom's ending).
    static constexpr const char* kStoryCounters[] = {
        "School",    "Q5",      "LoveKaoru",  "LoveEliza",  "LoveRose",      "LoveErica",
        "LoveNadia", "LoveKen", "LoveSara",   "LoveCassie", "Kaorulove",     "Eliselove",
        "Roselove",  "Kenlove", "Stellalove", "Cassielove", "Campaign.Ended"};
    auto& record = HeroRecord::Of(world);
    for (const char* key : kStoryCounters) record.StoryCounter(key);
}

}  // namespace game::events
