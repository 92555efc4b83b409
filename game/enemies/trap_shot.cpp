/*
 * Fires on a timer: wait counts up to delay, then one shot is spawned and its payload stamped with
 * the trap as shooter.
 */
#include "game/enemies/trap_shot.h"

#include "engine/core/world.h"
#include "game/combat/bullet_status.h"

namespace game {

void TrapShotC::Update() {
    if (wait < delay) {
        wait += world().time.deltaTime;
        return;
    }
    // Reset before the spawn, so a failed spawn also waits a full delay before the next try.
    wait = 0;
    eng::GameObject* shot = world().Instantiate(trapPrefab, transform().position(), transform().rotation());
    if (!shot) return;
    if (BulletStatusC* payload = shot->GetComponent<BulletStatusC>())
        payload->Setting(damage, damage, std::string(kSideEnemy), &gameObject());
}

void TrapShotC::Reflect(eng::Reflector<TrapShotC>& r) {
    ENG_FIELDS(r, trapPrefab, damage, wait, delay);
}

}  // namespace game
