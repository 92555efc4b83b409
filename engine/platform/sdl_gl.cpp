/*
 * Opens a window together with its GL context and wraps the few calls made on them afterwards.
 * Create starts SDL video, then tries each context profile with a window of its own, because SDL
 * wants the GL attributes set before the window is made. When it gives up, the destructor cleans
 * up whatever the partly built object holds.
 */
#include "engine/platform/sdl_gl.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace eng {

namespace {
bool InitVideo(std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("no video device: ") + SDL_GetError();
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<GlWindow> GlWindow::Create(const GlWindowOptions& o, std::string* error) {
    if (!InitVideo(error)) {
        // A hidden window needs no display: try SDL's offscreen driver (EGL) before giving up.
        if (!o.hidden || SDL_GetHint(SDL_HINT_VIDEODRIVER)) return nullptr;
        // Must come before the retry, since SDL picks its driver during init. A driver already
        // chosen by hint or environment is not overridden.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (!InitVideo(error)) return nullptr;
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->fullscreen_ = o.fullscreen;

    struct Profile {
        int mask, major, minor;
        bool gles;
    };
    // In order of preference: the first profile that yields a context wins.
    const Profile profiles[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    std::string lastError;
    for (const Profile& p : profiles) {
        if (o.glesOnly && !p.gles) continue;
        // Clears what the previous attempt set, so the profiles do not mix.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        w->window_ =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!w->window_) {
            lastError = SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = p.gles;
            break;
        }
        lastError = SDL_GetError();
        SDL_DestroyWindow(w->window_);
        // Cleared so that neither the next attempt nor the destructor touches the destroyed
        // window.
        w->window_ = nullptr;
    }
    if (!w->context_) {
        if (error) *error = "no OpenGL 3.3 or GLES 3.0 context: " + lastError;
        return nullptr;
    }
    // The swap interval set below applies to the current context.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync where the driver has it, else plain vsync.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

GlWindow::~GlWindow() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

float GlWindow::Dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // Some displays report no density or 0; both fall through to 96.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    return 96;
}

void GlWindow::SetFullscreen(bool on) {
    // The flag follows SDL's answer, so a refused switch leaves fullscreen() telling the truth.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace eng
