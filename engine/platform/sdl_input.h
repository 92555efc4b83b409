#pragma once
// Feeds SDL's device events into the world's Input: keys by name, the mouse (flipped
// to pixels from the bottom-left), fingers, gamepads and typed text. Applies the
// cursor lock and visibility that the game asks for.
#include <array>
#include <cstdint>
#include <vector>

union SDL_Event;
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name

namespace eng {

class Input;

class SdlInput {
public:
    // `pixelScale`: drawable pixels per window point (dense screens).
    SdlInput(Input& input, float pixelScale);
    ~SdlInput();

    // Posts what the event means to Input; events that are not input are ignored.
    void Feed(const SDL_Event& e, int screenHeight);
    // Everything held goes up (focus lost, input withheld for a while).
    void ReleaseAll();
    // Once a frame: cursor lock and visibility as the game last set them.
    void ApplyCursor();
    void SetPixelScale(float s) { scale_ = s; }

private:
    int FingerId(int64_t sdlFinger, bool begin);
    void OpenPad(int deviceIndex);
    void ClosePad(int instanceId);
    void TriggerButton(int trigger, const char* name, float value);
    Input& input_;
    std::array<int64_t, 11> fingers_ = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    float scale_;
    std::vector<_SDL_GameController*> pads_;  // hot-plugged: opened when added, closed when removed
    std::array<bool, 2> triggerDown_ = {false, false};
    bool locked_ = false, visible_ = true;
};

// The key name of keys.h for an SDL key code, or "" when the key has no name there.
const char* SdlKeyName(int sdlKeycode);

}  // namespace eng
