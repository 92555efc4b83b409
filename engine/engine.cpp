#include "engine/engine.h"

// Each area's installer, in dependency order. One line per area.
// @area-includes
#include "engine/platform/install.h"
#include "engine/input/install.h"
#include "engine/ui/install.h"
#include "engine/anim/install.h"
#include "engine/audio/install.h"
#include "engine/render/install.h"
#include "engine/physics/install.h"
#include "engine/nav/install.h"

namespace eng {

void InstallEngine(World& world, const EngineOptions& options) {
    // @area-installs
    InstallPlatform(world, options);
    InstallInput(world, options);
    InstallUi(world, options);
    InstallAnim(world, options);
    InstallAudio(world, options);
    InstallRender(world, options);
    InstallPhysics(world, options);
    InstallNav(world, options);
}

}  // namespace eng
