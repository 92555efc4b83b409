#pragma once
// An SDL window with an OpenGL context: desktop GL 3.3 core where the driver has it,
// else GLES 3.0. The window may be hidden (offscreen rendering, screenshots).
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct GlWindowOptions {
    std::string title = "ARPG";
    int width = 1280, height = 720;  // logical size; the drawable may be larger on dense screens
    bool hidden = false;
    bool resizable = true;
    bool fullscreen = false;  // borderless desktop fullscreen
    bool vsync = true;
    bool glesOnly = false;  // skip desktop GL (checks the path phones take)
};

class GlWindow {
public:
    // Null with `error` set when no display or no suitable GL driver is available.
    static std::unique_ptr<GlWindow> Create(const GlWindowOptions& options, std::string* error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    bool gles() const { return gles_; }
    // Size of the drawable in pixels.
    void DrawableSize(int& width, int& height) const;
    // Dots per inch of the window's display (96 when unknown).
    float Dpi() const;
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void Swap();

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
};

}  // namespace eng
