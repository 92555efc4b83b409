/*
 * Reads and raises stored counters that show or hide scene objects. The readers share Check and
 * differ in the targets they supply, while SetPref only writes.
 */
#include "game/events/switches/counter_switches.h"

#include <limits>

#include "engine/core/world.h"
#include "engine/platform/prefs.h"

namespace game {

void CounterSwitch::Start() {
    Check();
}

void CounterSwitch::Check() {
    if (world().Get<eng::PrefStore>().GetInt(prefs) >= 1) Targets().Apply(true);
}

void SetActivePref::Reflect(eng::Reflector<SetActivePref>& r) {
    ENG_FIELDS(r, muncul, prefs);
}
void SetNotActivePref::Reflect(eng::Reflector<SetNotActivePref>& r) {
    ENG_FIELDS(r, hilang, prefs);
}
void SetObjectPref::Reflect(eng::Reflector<SetObjectPref>& r) {
    ENG_FIELDS(r, muncul, hilang, prefs);
}

void SetPref::Start() {
    auto& store = world().Get<eng::PrefStore>();
    const int32_t count = store.GetInt(prefs);
    // Holds at the maximum, as adding 1 there would overflow. Raising 0 to 1 is what turns a
    // reader on.
    if (count < std::numeric_limits<int32_t>::max()) store.SetInt(prefs, count + 1);
}

void SetPref::Reflect(eng::Reflector<SetPref>& r) {
    ENG_FIELDS(r, prefs);
}

}  // namespace game
