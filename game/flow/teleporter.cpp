/*
 * A hero's touch starts a routine that freezes the hero, waits, checks that hero and destination
 * are still usable, runs the variant's step and loads the scene. The spawn point name is written
 * into StatusC at the touch, for the spawner to read after the load. The variants differ only in
 * the map name and step they pass to the constructor, and inFlight_ keeps their routines from
 * overlapping.
 */
#include "game/flow/teleporter.h"

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/combat/status.h"
#include "game/control/mouse_move.h"
#include "game/core/hero.h"
#include "game/core/sound.h"
#include "game/core/types.h"

namespace game {

// A template because each variant brings a reflector of its own type; the shared fields are thus
// named only once.
template <class T>
void Teleporter::ReflectTeleporter(eng::Reflector<T>& r) {
    ENG_FIELDS(r, teleportToMap, spawnPointName, teleportSound);
    ENG_METHODS(r, ChangeMap);
}
void TeleporterC::Reflect(eng::Reflector<TeleporterC>& r) {
    ReflectTeleporter(r);
}
void TeleporterAds::Reflect(eng::Reflector<TeleporterAds>& r) {
    ReflectTeleporter(r);
}
void TeleporterG::Reflect(eng::Reflector<TeleporterG>& r) {
    ReflectTeleporter(r);
    ENG_FIELDS(r, allowMountEnter);
}
void TeleporterO::Reflect(eng::Reflector<TeleporterO>& r) {
    ReflectTeleporter(r);
}

void Teleporter::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& hero = other.gameObject();
    if (!hero.CompareTag(tags::kPlayer)) return;
    // Entering again within the 1.1 s would otherwise start a second routine and a second load.
    // Once a routine has ended, also by a refusal, the next touch counts again.
    if (inFlight_ && IsRunning(inFlight_)) return;
    if (auto* mouse = hero.GetComponent<CharacterMouseMoveC>()) mouse->StopMoving();
    if (auto* status = hero.GetComponent<StatusC>()) status->spawnPointName = spawnPointName;
    inFlight_ = StartRoutine(ChangeMap(&hero));
}

eng::Routine Teleporter::ChangeMap(eng::Ref<eng::GameObject> player) {
    if (auto* status = player ? player->GetComponent<StatusC>() : nullptr) status->freeze = true;
    if (player) PlayOneShotOn(*player, teleportSound);
    co_await eng::Wait(kFreezeSeconds);
    // The hero may have died or left meanwhile.
    if (!player || player->destroying()) co_return;
    // Unfrozen before the scene check, so a refused hero can move again and a travelling one does
    // not arrive frozen.
    if (auto* status = player->GetComponent<StatusC>()) status->freeze = false;
    // Tested before DoBeforeLoad, because that step may destroy the hero or send mounts away,
    // which a refused teleport must not do.
    if (world().SceneIndex(teleportToMap) < 0) {
        world().log.Warning("Teleporter " + gameObject().name + ": no scene \"" + teleportToMap +
                            "\" in the build list; the hero stays");
        co_return;
    }
    DoBeforeLoad(*player);
    world().LoadScene(teleportToMap);
}

void Teleporter::DoBeforeLoad(eng::GameObject& hero) {
    switch (step_) {
        case BeforeLoad::Nothing:
            break;
        case BeforeLoad::SendMountsAway: {
            std::vector<eng::GameObject*> mounts;
            // Collected before any message is sent, since DestroySelf may change the set of tagged
            // objects.
            world().FindGameObjectsWithTag(tags::kMount, mounts);
            for (eng::GameObject* mount : mounts) mount->SendMessage("DestroySelf");
            break;
        }
        case BeforeLoad::DropHero:
            if (eng::GameObject* cam = world().FindWithTag(tags::kMainCamera)) world().Destroy(*cam);
            world().Destroy(hero);
            // The time scale belongs to the world and not to the hero, so destroying the hero
            // would not reset it.
            world().time.timeScale = 1;
            break;
    }
}

}  // namespace game
