/*
 * Runs the world in an SDL window, either as an interactive loop or as a fixed number of steps
 * that ends in a PNG. Setup goes from window to screen size, renderer, input and sound, because
 * each step needs the one before. In the interactive loop a frame turns SDL events into Input,
 * steps the world or its recording, draws and swaps. The parts share world_.screen: UpdateScreen
 * writes its size and dpi, and event handling and drawing read them back. The developer overlay
 * can take events from the game or freeze its steps while drawing goes on.
 */
#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/files.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/session.h"
#include "engine/platform/devtools.h"
#include "engine/platform/gl_frame.h"
#include "engine/platform/gl_imgui.h"
#include "engine/platform/sdl_audio.h"
#include "engine/platform/sdl_gl.h"
#include "engine/platform/sdl_input.h"

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;

// 96 dpi counts as scale 1, so 144 gives 1.5. Anything below 96 stays at 1 and anything above 384
// stays at 4.
float UiScale(float dpi) {
    return std::clamp(dpi / 96.0f, 1.0f, 4.0f);
}

// Keeps references to the world and the options, so both must outlive it.
class Loop {
public:
    Loop(World& world, const WindowOptions& o) : world_(world), o_(o) {}

    int Run() {
        bool shot = !o_.screenshotPath.empty();
        GlWindowOptions wo;
        wo.title = o_.title;
        wo.width = o_.width;
        wo.height = o_.height;
        // A screenshot run presents nothing, so it hides the window and drops fullscreen and
        // vsync.
        wo.hidden = shot;
        wo.fullscreen = o_.fullscreen && !shot;
        wo.vsync = o_.vsync && !shot;
        std::string error;
        window_ = GlWindow::Create(wo, &error);
        if (!window_) {
            world_.log.Error("cannot open a window: " + error);
            return 1;
        }
        // Has to come before GlFrame is built, since the interface scale is derived from the dpi
        // set here.
        UpdateScreen();
        try {
            frame_ = std::make_unique<GlFrame>(world_, UiScale(world_.screen.dpi));
        } catch (const std::exception& e) {
            world_.log.Error(e.what());
            return 1;
        }
        frame_->devtools().shown = o_.devtools;
        // Reuses the world's profiler when it has one, otherwise adds it; the world owns it either
        // way.
        profiler_ = world_.FindSystem<FrameProfiler>();
        if (!profiler_) profiler_ = &world_.AddSystem<FrameProfiler>();
        if (!StartInputAndSound(shot)) return 1;
        imguiSdl_ = !shot;
        if (imguiSdl_) ImGui_ImplSDL2_InitForOpenGL(window_->sdl(), window_->glContext());
        int code = shot ? Screenshot() : Interactive();
        // Teardown order matters: the recording is closed first, the ImGui backend goes while the
        // window still exists, and the objects holding GL resources go before the window that
        // carries their context.
        recording_.reset();
        if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
        sdlInput_.reset();
        frame_.reset();
        offscreen_.reset();
        window_.reset();
        return code;
    }

private:
    // Fails only when the replay or the recording file raises a LoadError. Missing sound is logged
    // and the run goes on silent.
    bool StartInputAndSound(bool shot) {
        Input* input = world_.FindSystem<Input>();
        // With a replay, sdlInput_ stays null, so the null checks elsewhere keep live devices out
        // of the recorded input.
        if (input && o_.replayPath.empty()) sdlInput_ = std::make_unique<SdlInput>(*input, PixelScale());
        try {
            if (!o_.replayPath.empty()) player_.emplace(InputSession::ReadFile(o_.replayPath));
            if (!o_.recordPath.empty())
                recording_ = std::make_unique<RecordingFile>(world_, o_.recordPath, o_.seed, o_.recordOptions);
        } catch (const LoadError& e) {
            world_.log.Error(e.what());
            return false;
        }
        if (auto* audio = world_.FindSystem<AudioSystem>(); audio && !shot) {
            std::string error;
            if (auto out = SdlMixerOutput::Open(&error)) {
                // The raw pointer is taken before ownership moves to the audio system, so
                // PollEvents can still pause the sound on focus changes.
                mixer_ = out.get();
                audio->SetOutput(std::move(out));
            } else {
                world_.log.Info("playing without sound: " + error);
            }
        }
        return true;
    }

    // A window 1280 points wide with a 2560 pixel drawable gives 2. A zero width falls back to 1
    // instead of dividing by zero.
    float PixelScale() const {
        int logicalW = 0, logicalH = 0, w = 0, h = 0;
        SDL_GetWindowSize(window_->sdl(), &logicalW, &logicalH);
        window_->DrawableSize(w, h);
        return logicalW > 0 ? float(w) / float(logicalW) : 1.0f;
    }

    // One frame of the world: the replay's next frame, or one of `dt` seconds.
    bool StepWorld(float dt) {
        if (player_) return player_->StepFrame(world_);
        world_.Step(dt);
        return true;
    }

    // Takes the size from the offscreen target once there is one, so the world lays itself out for
    // the image being written and not for the hidden window.
    void UpdateScreen() {
        if (offscreen_) {
            world_.screen.width = offscreen_->width();
            world_.screen.height = offscreen_->height();
        } else {
            window_->DrawableSize(world_.screen.width, world_.screen.height);
        }
        world_.screen.dpi = window_->Dpi() * PixelScale();
        if (sdlInput_) sdlInput_->SetPixelScale(PixelScale());
    }

    void FollowWindowSize() {
        if (offscreen_) return;  // a screenshot keeps its own size
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        if (w != world_.screen.width || h != world_.screen.height) UpdateScreen();
    }

    // Returns false when the loop should end.
    bool PollEvents() {
        SDL_Event e;
        bool keep = true;
        // Read once before the queue is drained: a toggle among these events changes what the game
        // receives from the next call on.
        bool paused = frame_->devtools().paused;
        if (wasPaused_ && !paused && sdlInput_) sdlInput_->ReleaseAll();  // keys let go while paused
        wasPaused_ = paused;
        while (SDL_PollEvent(&e)) {
            // Asked again for each event, because F12 earlier in the same queue may have shown or
            // hidden the overlay.
            bool overlay = imguiSdl_ && frame_->devtools().shown;
            if (overlay) ImGui_ImplSDL2_ProcessEvent(&e);
            // While the pointer or keyboard is on the overlay, the game does not see them;
            // while the overlay pauses the world, nothing reaches it.
            bool taken = overlay && ((ImGui::GetIO().WantCaptureMouse && IsPointerEvent(e)) ||
                                     (ImGui::GetIO().WantCaptureKeyboard && IsKeyEvent(e)));
            if (sdlInput_ && !taken && !paused && !IsOwnKey(e)) sdlInput_->Feed(e, world_.screen.height);
            switch (e.type) {
                case SDL_QUIT:
                    keep = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (mixer_ && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) mixer_->SetPaused(true);
                    if (mixer_ && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) mixer_->SetPaused(false);
                    break;
                case SDL_KEYDOWN:
                    // Auto-repeat is skipped, or holding F11 would flip fullscreen over and over.
                    // The break leaves the switch, not the event loop.
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_F11) {
                        window_->SetFullscreen(!window_->fullscreen());
                        // Written back without touching the version, so ApplyDisplay sees no
                        // change now, and a later change to another setting does not undo the F11
                        // switch.
                        world_.screen.display.fullscreen = window_->fullscreen();
                    } else if (e.key.keysym.sym == SDLK_F12 || e.key.keysym.sym == SDLK_BACKQUOTE) {
                        frame_->devtools().Toggle();
                    }
                    break;
                default:
                    break;
            }
        }
        // Runs before FollowWindowSize so that a resize it causes can be picked up in the same
        // frame.
        ApplyDisplay();
        // The drawable's size is read each frame, not taken from events: without a window
        // manager a fullscreen switch may resize the window with no event, or after it.
        FollowWindowSize();
        if (sdlInput_) sdlInput_->ApplyCursor();
        return keep;
    }

    // The player's display settings, when they changed (a screenshot keeps its own window).
    void ApplyDisplay() {
        Screen::Display& d = world_.screen.display;
        // The version is the change signal: edits to the display settings take effect here once it
        // differs from the last one applied.
        if (d.version == displayVersion_) return;
        displayVersion_ = d.version;
        maxFps_ = d.maxFps;
        frame_->SetRenderScale(d.renderScale);
        if (offscreen_) return;
        if (window_->fullscreen() != d.fullscreen) window_->SetFullscreen(d.fullscreen);
        if (!d.fullscreen && !o_.keepSize && d.windowWidth > 0 && d.windowHeight > 0)
            SDL_SetWindowSize(window_->sdl(), d.windowWidth, d.windowHeight);
    }

    static bool IsPointerEvent(const SDL_Event& e) {
        return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
               e.type == SDL_MOUSEWHEEL;
    }
    static bool IsKeyEvent(const SDL_Event& e) {
        return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    }
    // Keys the loop keeps: F11, F12 and backquote (F1 stays with the game).
    static bool IsOwnKey(const SDL_Event& e) {
        // The key member of the SDL_Event union is meaningful for key events alone, so the type is
        // checked before it is read.
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
        SDL_Keycode k = e.key.keysym.sym;
        return k == SDLK_F11 || k == SDLK_F12 || k == SDLK_BACKQUOTE;
    }

    int Interactive() {
        auto last = Clock::now();
        auto next = last;
        for (int n = 1; o_.frames <= 0 || n <= o_.frames; ++n) {
            profiler_->FrameStart();
            if (!PollEvents()) break;
            auto now = Clock::now();
            // The cap keeps a stall from becoming one huge step: after a 2 second hang the world
            // advances 0.25 s.
            float dt = o_.fixedDt > 0 ? o_.fixedDt : std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
            last = now;
            // While paused the step is skipped, so a replay holds its place too, but drawing
            // continues and the overlay stays usable.
            if (!frame_->devtools().paused && !StepWorld(dt)) break;  // a replay has ended
            if (imguiSdl_) ImGui_ImplSDL2_NewFrame();
            stats_ = frame_->Draw(world_.screen.width, world_.screen.height, dt);
            // Taken before Swap, so the profiler can tell drawing time from time spent waiting to
            // present.
            auto rendered = Clock::now();
            window_->Swap();
            profiler_->FrameDone(rendered, Clock::now());
            // The lower of the program's cap and the player's, where either is set.
            const int cap = maxFps_ > 0 && o_.maxFps > 0 ? std::min(maxFps_, o_.maxFps) : std::max(maxFps_, o_.maxFps);
            // Caps of 60 and 30 give 30; with one unset the other wins, and with both unset there
            // is no sleep.
            if (cap > 0) {
                // The deadline advances from the previous deadline, not from now, so small
                // oversleeps do not add up. A cap of 60 adds 16666 microseconds.
                next += std::chrono::microseconds(1000000 / cap);
                auto t = Clock::now();
                if (next > t)
                    std::this_thread::sleep_until(next);
                else
                    next = t;  // running late: do not try to catch up
            }
        }
        return 0;
    }

    // Steps the world up to the wanted frame without drawing, then renders that last state once.
    int Screenshot() {
        int target = std::max(o_.frames, 1);
        float dt = o_.fixedDt > 0 ? o_.fixedDt : 1.0f / 60.0f;
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        offscreen_ = std::make_unique<GlOffscreen>(w, h);
        // Called after the offscreen target exists, so world_.screen takes its size before the
        // first step.
        UpdateScreen();
        for (int n = 1; n <= target; ++n) {
            profiler_->FrameStart();
            // The result is dropped, so a quit event does not cut the run short.
            PollEvents();
            // A replay that ends early stops the stepping, and the picture shows the state reached
            // by then.
            if (!StepWorld(dt)) break;
        }
        offscreen_->Bind();
        stats_ = frame_->Draw(w, h, dt);
        RgbaImage img = offscreen_->Read();
        if (!WritePng(o_.screenshotPath, img)) {
            world_.log.Error("cannot write the screenshot " + o_.screenshotPath);
            return 1;
        }
        world_.log.Info("screenshot " + o_.screenshotPath + ": frame " + std::to_string(target) + ", " +
                        std::to_string(stats_.drawCalls()) + " draw calls");
        return 0;
    }

    World& world_;
    const WindowOptions& o_;
    // Declared ahead of the other GL owners: members are destroyed in reverse order, so the window
    // outlives them when Run returns early.
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlFrame> frame_;
    std::unique_ptr<GlOffscreen> offscreen_;
    std::unique_ptr<SdlInput> sdlInput_;
    std::unique_ptr<RecordingFile> recording_;
    std::optional<InputPlayer> player_;
    SdlMixerOutput* mixer_ = nullptr;  // owned by the world's AudioSystem
    FrameProfiler* profiler_ = nullptr;
    FrameStats stats_;
    bool imguiSdl_ = false;
    bool wasPaused_ = false;
    int displayVersion_ = 0;
    int maxFps_ = 0;
};

}  // namespace

int RunWindowed(World& world, const WindowOptions& options) {
    Loop loop(world, options);
    return loop.Run();
}

}  // namespace eng
