/*
 * Writes the retry position to the preference store and hands it back only while the active scene
 * is the one it was recorded in.
 */
#include "game/flow/retry_point.h"

#include "engine/core/world.h"
#include "engine/platform/prefs.h"

namespace game {

void RetryPoint::Record(eng::World& world, eng::Vec3 position) {
    auto& store = world.Get<eng::PrefStore>();
    store.SetFloat("PlayerX", position.x);
    store.SetFloat("PlayerY", position.y);
    store.SetFloat("PlayerZ", position.z);
    recordedIn = world.activeScene();
}

std::optional<eng::Vec3> RetryPoint::InActiveScene(eng::World& world) {
    // The scene name is held in memory only, so position keys left by an earlier run are ignored.
    if (recordedIn.empty() || recordedIn != world.activeScene()) return std::nullopt;
    const auto& store = world.Get<eng::PrefStore>();
    return eng::Vec3(store.GetFloat("PlayerX"), store.GetFloat("PlayerY"), store.GetFloat("PlayerZ"));
}

}  // namespace game
