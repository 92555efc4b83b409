#include "engine/engine.h"

// Each area's installer, in dependency order. One line per area.
// @area-includes

namespace eng {

void InstallEngine(World& world, const EngineOptions& options) {
    // @area-installs
}

}  // namespace eng
