#pragma once
// The windowed main loop: poll SDL events -> input -> world.Step(dt) -> draw every
// camera -> interface -> developer overlay -> present. Keys the loop keeps for
// itself: F11 (fullscreen), F12 and the backquote key (developer overlay).
// The headless path never comes here, so it never touches SDL or GL.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class World;

struct WindowOptions {
    std::string title = "ARPG";
    int width = 1280, height = 720;  // window size in screen points
    bool keepSize = false;           // set: the player's window-size setting does not resize it
    bool fullscreen = false;
    bool vsync = true;
    int maxFps = 0;         // frame limiter; 0 leaves pacing to vsync
    bool devtools = false;  // the developer overlay shown from the start (F12 toggles it)
    int frames = 0;         // end after this many frames; 0 runs until the window is closed
    float fixedDt = 0;      // seconds per frame; 0 measures real time (clamped to 0.25 s)
    // Renders frame `frames` (1 when unset) offscreen in a hidden window, writes it
    // to this PNG and ends; the frames before it step at fixedDt (1/60 s when unset).
    std::string screenshotPath;
    // Input recording (engine/input/session.h), written as the run goes.
    std::string recordPath;
    std::vector<std::pair<std::string, std::string>> recordOptions;  // launch options written into it
    // A recording played instead of the devices; the run ends with it. The world
    // must have been made with the recording's seed (InputSession::seed).
    std::string replayPath;
    uint64_t seed = 1;  // the world's seed, written into recordings
};

// Runs until the window closes, `frames` have run or a screenshot is written.
// Returns the process exit code: 0, or 1 with a log line when no window or GL
// context can be had or the screenshot cannot be written.
int RunWindowed(World& world, const WindowOptions& options);

}  // namespace eng
