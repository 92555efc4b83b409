#pragma once
// Puts every engine area's systems, component types and asset kinds into a world.
#include <string>

#include "engine/core/world.h"

namespace eng {

struct EngineOptions {
    bool headless = true;    // no window, no sound device
    std::string prefsPath;   // PrefStore file; empty keeps the store in memory
    bool touch = false;      // on-screen controls shown, the mouse acts as one finger
};

void InstallEngine(World& world, const EngineOptions& options = {});

}  // namespace eng
