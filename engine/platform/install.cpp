/*
 * Registers the preference store and then the advert service as world systems, passing each only
 * what it needs.
 */
#include "engine/platform/install.h"

#include "engine/core/engine_options.h"
#include "engine/core/world.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"

namespace eng {

void InstallPlatform(World& world, const EngineOptions& options) {
    world.AddSystem<PrefStore>(world.log, options.prefsPath);
    world.AddSystem<AdvertService>(world.time);
}

}  // namespace eng
