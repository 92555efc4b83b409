/*
 * Translates SDL events into calls on an Input object, with keys, pad buttons and axes passed as
 * names. Feed takes one event at a time and turns window positions into scaled ones with y growing
 * upward. ApplyCursor works the other way, carrying the cursor state Input asks for to SDL; the
 * lock state it stores decides whether Feed reports mouse motion as deltas or positions. Open
 * pads, pressed triggers and finger slots are remembered between events.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/input/input.h"
#include "engine/input/keys.h"

namespace eng {

// Gives the name Input knows a key by, or an empty string for a key without one, never null.
// Letters and digits share one static buffer, so use or copy the result before the next call:
// asking for "a" and then "b" leaves both pointers reading "b".
const char* SdlKeyName(int k) {
    static char letter[2];
    // SDL's codes for these keys are their ASCII characters, so the code itself is the name.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) {
        letter[0] = char(k);
        letter[1] = 0;
        return letter;
    }
    static const char* fkeys[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
    // F1 to F12 have consecutive codes, so F3 is index 2, "f3".
    if (k >= SDLK_F1 && k <= SDLK_F12) return fkeys[k - SDLK_F1];
    static const char* pad[] = {"[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]", "[0]"};
    // SDL orders the keypad 1 to 9 and then 0, which is why "[0]" ends the table at index 9.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_0) return pad[k - SDLK_KP_1];
    switch (k) {
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
            return "return";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_DELETE:
            return "delete";
        case SDLK_INSERT:
            return "insert";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_PAGEUP:
            return "page up";
        case SDLK_PAGEDOWN:
            return "page down";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_LSHIFT:
            return "left shift";
        case SDLK_RSHIFT:
            return "right shift";
        case SDLK_LCTRL:
            return "left ctrl";
        case SDLK_RCTRL:
            return "right ctrl";
        case SDLK_LALT:
            return "left alt";
        case SDLK_RALT:
            return "right alt";
        case SDLK_LGUI:
            return "left cmd";
        case SDLK_RGUI:
            return "right cmd";
        case SDLK_CAPSLOCK:
            return "caps lock";
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return "menu";
        case SDLK_MINUS:
            return "-";
        case SDLK_EQUALS:
            return "=";
        case SDLK_LEFTBRACKET:
            return "[";
        case SDLK_RIGHTBRACKET:
            return "]";
        case SDLK_SEMICOLON:
            return ";";
        case SDLK_QUOTE:
            return "'";
        case SDLK_COMMA:
            return ",";
        case SDLK_PERIOD:
            return ".";
        case SDLK_SLASH:
            return "/";
        case SDLK_BACKSLASH:
            return "\\";
        case SDLK_BACKQUOTE:
            return "`";
        case SDLK_KP_PERIOD:
            return "[.]";
        case SDLK_KP_DIVIDE:
            return "[/]";
        case SDLK_KP_MULTIPLY:
            return "[*]";
        case SDLK_KP_MINUS:
            return "[-]";
        case SDLK_KP_PLUS:
            return "[+]";
        case SDLK_KP_EQUALS:
            return "[=]";
        // Named apart from the main Return key, which is "return", so the two can be bound
        // separately.
        case SDLK_KP_ENTER:
            return "enter";
        default:
            return "";
    }
}

namespace {
// An empty name makes Feed drop the button. The names have to agree with those from
// GamepadButtonName, because ClosePad releases buttons through that list.
const char* PadButtonName(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return "a";
        case SDL_CONTROLLER_BUTTON_B:
            return "b";
        case SDL_CONTROLLER_BUTTON_X:
            return "x";
        case SDL_CONTROLLER_BUTTON_Y:
            return "y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "back";
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return "guide";
        case SDL_CONTROLLER_BUTTON_START:
            return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "leftstick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "rightstick";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "leftshoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "rightshoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "dpup";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "dpdown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "dpleft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "dpright";
        default:
            return "";
    }
}
// Same rule as for buttons: ClosePad returns axes to 0 through GamepadAxisName, so the names have
// to agree.
const char* PadAxisName(int a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return "leftx";
        case SDL_CONTROLLER_AXIS_LEFTY:
            return "lefty";
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return "rightx";
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return "righty";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return "lefttrigger";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return "righttrigger";
        default:
            return "";
    }
}
// SDL numbers buttons 1 left, 2 middle, 3 right; Input 0 left, 1 right, 2 middle.
int MouseButton(int sdl) {
    // Further buttons just shift down by one: SDL's 4 becomes 3 and 5 becomes 4.
    return sdl == SDL_BUTTON_LEFT ? 0 : sdl == SDL_BUTTON_RIGHT ? 1 : sdl == SDL_BUTTON_MIDDLE ? 2 : sdl - 1;
}
}  // namespace

SdlInput::SdlInput(Input& input, float pixelScale) : input_(input), scale_(pixelScale) {
    // If controller support fails to start, keyboard, mouse and touch still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    // SDL sends the text events that Feed passes on only while text input is started.
    SDL_StartTextInput();
}

// SDL also announces the pads present at start as added: each is opened once.
void SdlInput::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index can change as pads come and go, so the lasting instance id is what tells
    // whether this pad is already open.
    if (SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    if (auto* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
}

// A pad pulled out lets go of everything it held, so no button or stick stays stuck.
void SdlInput::ClosePad(int instanceId) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != instanceId) continue;
        SDL_GameControllerClose(*it);
        // Erasing invalidates the iterator; the return below leaves the loop before it is used
        // again.
        pads_.erase(it);
        // Pads feed one common set of names, so the whole set is let go rather than a list kept
        // per pad.
        for (int b = 0; b < GamepadButtonCount(); ++b) input_.GamepadButtonUp(GamepadButtonName(b));
        for (int a = 0; a < GamepadAxisCount(); ++a) input_.GamepadAxis(GamepadAxisName(a), 0);
        // Left true, this would keep the next pull of that trigger from counting as a press.
        triggerDown_ = {false, false};
        return;
    }
}

void SdlInput::TriggerButton(int trigger, const char* name, float value) {
    // Half way down presses it; it lets go below a third, so a resting finger does not chatter.
    bool& down = triggerDown_[size_t(trigger)];
    // Between the two limits nothing changes: a pull to 0.6 presses, easing to 0.4 still holds,
    // and 0.3 releases.
    if (!down && value > 0.5f) {
        down = true;
        input_.GamepadButtonDown(name);
    } else if (down && value < 0.33f) {
        down = false;
        input_.GamepadButtonUp(name);
    }
}

// Gives back the pads and undoes any cursor lock or hiding that ApplyCursor left in force. SDL
// must still be running at this point.
SdlInput::~SdlInput() {
    for (auto* pad : pads_) SDL_GameControllerClose(pad);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlInput::Feed(const SDL_Event& e, int screenHeight) {
    // The height is in scaled pixels, as only y is multiplied. With scale 2 and height 1080, the
    // point (50, 100) becomes (100, 880).
    auto pos = [&](float x, float y) { return Vec2(x * scale_, float(screenHeight) - y * scale_); };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes one KeyDown. Repeated characters still arrive, since text has its
            // own event.
            if (e.key.repeat) return;
            const char* name = SdlKeyName(e.key.keysym.sym);
            if (!*name) return;
            if (e.type == SDL_KEYDOWN)
                input_.KeyDown(name);
            else
                input_.KeyUp(name);
            return;
        }
        case SDL_TEXTINPUT:
            input_.Text(e.text.text);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers come as touches
            // With the cursor locked only relative motion means anything. It needs no height, just
            // the sign turned: 5 down at scale 2 is a y delta of -10.
            if (locked_)
                input_.MouseDelta({float(e.motion.xrel) * scale_, -float(e.motion.yrel) * scale_});
            else
                input_.MouseMove(pos(float(e.motion.x), float(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            // The position goes first, so the press is taken where it happened even if no motion
            // event came before it.
            if (!locked_) input_.MouseMove(pos(float(e.button.x), float(e.button.y)));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input_.MouseButtonDown(MouseButton(e.button.button));
            else
                input_.MouseButtonUp(MouseButton(e.button.button));
            return;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its values negated, so multiplying by -1 restores the usual
            // direction.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input_.Wheel({float(e.wheel.x) * flip, float(e.wheel.y) * flip});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // This size is in window units, not pixels, because pos applies the scale: 0.5 of a
            // 1280 wide window is 640, and 1280 at scale 2.
            int w = 0, h = 0;
            SDL_GetWindowSize(SDL_GetMouseFocus(), &w, &h);
            // Finger positions are fractions of the window.
            Vec2 p = pos(e.tfinger.x * float(w), e.tfinger.y * float(h));
            // Only a finger going down may claim a slot.
            int id = FingerId(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            // Happens when every slot is taken, or when a finger still on the screen was forgotten
            // by ReleaseAll.
            if (id < 0) return;
            if (e.type == SDL_FINGERDOWN)
                input_.TouchBegan(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input_.TouchMoved(id, p);
            else {
                input_.TouchEnded(id, p);
                // Freed only after the end is reported, so the id stays with this finger through
                // its last call.
                fingers_[size_t(id)] = -1;
            }
            return;
        }
        // SDL puts a device index in the added event but an instance id in the removed one, so the
        // two handlers take different kinds of number.
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(e.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = PadButtonName(e.cbutton.button);
            if (!*name) return;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                input_.GamepadButtonDown(name);
            else
                input_.GamepadButtonUp(name);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = PadAxisName(e.caxis.axis);
            if (!*name) return;
            // SDL's range is -32768 to 32767, so the lowest value lands just past -1, or just past
            // 1 once negated. The clamp below brings it back.
            float v = float(e.caxis.value) / 32767.0f;
            // SDL's y axes grow downward; Input's grow upward.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
            input_.GamepadAxis(name, std::max(-1.0f, std::min(1.0f, v)));
            // A trigger is reported twice under one name: as an axis with its exact travel, and as
            // a button for bindings that want a press.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                TriggerButton(e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1, name, v);
            return;
        }
        case SDL_WINDOWEVENT:
            // Releases made while another window has the focus may not arrive here, so whatever is
            // held is let go now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return;
        default:
            return;
    }
}

// Maps SDL's finger number to a small id that stays the same while the finger is down. If A holds
// 1 and B holds 2 and A lifts, the next finger gets 1 while B keeps 2. Returns -1 when there is no
// slot to give.
int SdlInput::FingerId(int64_t sdlFinger, bool begin) {
    // Small ids from 1 up (0 is the mouse acting as a finger), reused once lifted.
    for (size_t i = 1; i < fingers_.size(); ++i)
        if (fingers_[i] == sdlFinger) return int(i);
    // A move or lift from an unknown finger must not start a touch.
    if (!begin) return -1;
    for (size_t i = 1; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = sdlFinger;
            return int(i);
        }
    // All slots are in use. The finger is not stored, so its later moves and its lift are ignored
    // as well.
    return -1;
}

void SdlInput::ReleaseAll() {
    input_.ReleaseAll();
    // Input has dropped its touches, so the slots must be emptied with it. A finger still resting
    // on the screen is ignored until it is put down again.
    fingers_.fill(-1);
}

// Brings SDL's cursor in line with what Input asks for, calling SDL only when something changed.
// Call it after the game has had its chance to change either setting.
void SdlInput::ApplyCursor() {
    if (input_.cursorLocked() != locked_) {
        // Feed goes by this copy rather than asking Input, so the way it reads motion changes
        // together with SDL's mouse mode.
        locked_ = input_.cursorLocked();
        SDL_SetRelativeMouseMode(locked_ ? SDL_TRUE : SDL_FALSE);
    }
    if (input_.cursorVisible() != visible_) {
        visible_ = input_.cursorVisible();
        SDL_ShowCursor(visible_ ? SDL_ENABLE : SDL_DISABLE);
    }
}

}  // namespace eng
