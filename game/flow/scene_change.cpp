/*
 * Four small components that act around scene loads: a load made after a delay or at once, an
 * object kept alive across loads, a trigger that records a retry position, and a save made on
 * start. They share no state with one another; what they record goes to the preference store, the
 * retry point or the hero's SaveLoad.
 */
#include "game/flow/scene_change.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/platform/prefs.h"
#include "game/core/hero.h"
#include "game/core/sound.h"
#include "game/core/types.h"
#include "game/flow/retry_point.h"
#include "game/flow/save_load.h"

namespace game {

void ChangeScene::Reflect(eng::Reflector<ChangeScene>& r) {
    ENG_FIELDS(r, teleportToMap, spawnPointName, delay);
    ENG_METHODS(r, ChangeMap, loadSceneAfterDelay);
}

void ChangeScene::Start() {
    StartRoutine(loadSceneAfterDelay(delay));
}

void ChangeScene::ChangeMap() {
    world().LoadScene(teleportToMap);
}

eng::Routine ChangeScene::loadSceneAfterDelay(float waitbySecs) {
    co_await eng::Wait(waitbySecs);
    ChangeMap();
}

void DontDestroyOnloadC::Awake() {
    // Detached first, so that the kept object no longer hangs from a parent that the scene load
    // may remove.
    transform().SetParent(nullptr, true);
    world().DontDestroyOnLoad(gameObject());
}

void CheckPointC::Reflect(eng::Reflector<CheckPointC>& r) {
    ENG_FIELDS(r, player, sound);
    ENG_METHODS(r, SaveData);
}

void CheckPointC::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    player = &other.gameObject();
    PlayOneShotOn(other.gameObject(), sound);
    SaveData();
}

void CheckPointC::SaveData() {
    // SaveData is also listed in Reflect, so it can be called before a hero has touched the
    // volume; there is then no position to record.
    if (!player) return;
    auto& store = world().Get<eng::PrefStore>();
    {
        // The braces bound the transaction: the flag and the retry point are recorded while it is
        // open, and it ends before "Saved" is logged.
        eng::PrefStore::Transaction group(store);
        store.SetInt("PreviousSave", 10);
        RetryPoint::Record(world(), player->transform().position());
    }
    world().log.Info("Saved");
}

void SaveOnShowC::Start() {
    auto* store = FindHeroComponent<SaveLoad>(world());
    if (!store) {
        world().log.Warning(gameObject().name + ": no hero with a save store; nothing was saved");
        return;
    }
    store->SaveData();
}

}  // namespace game
