#pragma once
// ConditionActivateEvent chooses which event sequence to start by how far a story
// variable (EventSetting.globalInt[varId]) has come: StartEvent walks eventStep from the
// last entry down to entry 1 and starts the first whose `progress` the variable has
// reached, else entry 0; it logs "<index> : Progress <value>". Nothing in the code calls
// StartEvent: a widget, a talk's closing message or an event step's message does.
// With notAtvIfFreeze it does nothing while a scripted scene freezes the world. A
// chooser with no entries, an entry without a sequence or a variable index outside the
// table logs the reason and starts nothing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/events/event_activator.h"

namespace game {

class ConditionActivateEvent : public eng::Component {
public:
    struct EventSetta {
        eng::Ref<EventActivator> events;  // the sequence started
        int progress = 0;                 // chosen from this value of the variable up

        static void Reflect(eng::Reflector<EventSetta>& r) { ENG_FIELDS(r, events, progress); }
    };

    int varId = 1;  // index into globalInt
    std::vector<EventSetta> eventStep = std::vector<EventSetta>(2);
    bool notAtvIfFreeze = false;  // do nothing while freezeAll is set

    void StartEvent();
    static void Reflect(eng::Reflector<ConditionActivateEvent>& r);

private:
    // The entry StartEvent picks for the value `v`.
    size_t Choose(int v) const;
};

}  // namespace game
