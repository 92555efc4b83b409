#pragma once
// How the engine is set up for one run: read by every area's installer.
#include <string>

namespace eng {

struct EngineOptions {
    bool headless = true;    // no window, no sound device
    std::string prefsPath;   // PrefStore file; empty keeps the store in memory
    bool touch = false;      // on-screen controls shown, the mouse acts as one finger
    int threads = 1;         // of the physics step's parallel parts; 0: every core
};

}  // namespace eng
