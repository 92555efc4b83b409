#pragma once
// The size of the screen (window or render target) in pixels. The platform sets it;
// headless runs keep the default. Interface layout reads it every frame.
namespace eng {

struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96;  // for scaling the interface on high-density screens
    // The player's size of the interface: multiplies the fitted scale of the
    // immediate-mode interface and of canvases (0.5 to 2).
    float interfaceScale = 1;

    // What the player asked of the display. The window loop applies a change when
    // `version` grows; headless runs keep the values and ignore them.
    struct Display {
        bool fullscreen = false;
        int windowWidth = 1280, windowHeight = 720;  // screen points, when not fullscreen
        int maxFps = 0;          // frame-rate cap; 0: unlimited (vsync paces)
        float renderScale = 1;   // the 3D scene's resolution over the screen's, 0.5 to 1
        int version = 0;
    } display;
};

}  // namespace eng
