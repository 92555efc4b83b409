#pragma once
// A change of one event value, held by value in the components that make it.
#include "engine/core/reflect.h"
#include "game/quests/quest_stat.h"

namespace game {

struct SetEventValues {
    bool enable = false;  // false: no change
    int eventId = 0;      // the event value changed
    int values = 1;       // by this amount
    MathCon setVal = MathCon::Equal;

    // Makes the change when enabled.
    void Apply() const {
        if (enable) QuestStatC::SetEventValue(eventId, values, int(setVal));
    }
    static void Reflect(eng::Reflector<SetEventValues>& r) { ENG_FIELDS(r, enable, eventId, values, setVal); }
};

}  // namespace game
