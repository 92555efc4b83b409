/*
 * Starts one routine on the first frame that waits and then hides its target, which is resolved
 * only after the wait and skipped if null.
 */
#include "game/events/switches/timed_hider.h"

#include "engine/core/world.h"

namespace game {

void HilangOtomatis::Start() {
    StartRoutine(nunggu());
}

eng::Routine HilangOtomatis::nunggu() {
    co_await eng::Wait(float(tunggu));
    if (eng::GameObject* target = hilang.get()) target->SetActive(false);
}

void HilangOtomatis::Reflect(eng::Reflector<HilangOtomatis>& r) {
    ENG_FIELDS(r, hilang, tunggu);
    ENG_METHODS(r, nunggu);
}

}  // namespace game
