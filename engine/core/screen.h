#pragma once
// The size of the screen (window or render target) in pixels. The platform sets it;
// headless runs keep the default. Interface layout reads it every frame.
namespace eng {

struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96;  // for scaling the interface on high-density screens
};

}  // namespace eng
