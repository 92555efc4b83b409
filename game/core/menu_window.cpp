/*
 * Opens and closes menu windows while tracking which one holds the pause, so that only the holder
 * restores the time scale on closing.
 */
#include "game/core/menu_window.h"

#include "engine/core/world.h"
#include "engine/ui/gui.h"
#include "game/core/sound.h"

namespace game {

bool MenuPause::Open(eng::World& world, bool& open) {
    if (open || world.time.timeScale == 0) return false;
    open = true;
    paused_ = true;
    world.time.timeScale = 0;
    PlayInterfaceClick(world);  // opened or closed by key, it sounds like its button
    return true;
}

bool MenuPause::OpenInPlaceOf(eng::World& world, bool& open, MenuPause& other, bool& otherOpen) {
    // Without an open window to replace, the ordinary rule applies, and Open refuses if this one
    // is already open.
    if (!otherOpen || open) return Open(world, open);
    otherOpen = false;
    open = true;
    // The pause changes hands with the time scale untouched, so the game does not run for a moment
    // between windows.
    paused_ = other.paused_;
    other.paused_ = false;
    PlayInterfaceClick(world);
    return true;
}

void MenuPause::Close(eng::World& world, bool& open) {
    if (!open) return;
    open = false;
    if (paused_) world.time.timeScale = 1;
    paused_ = false;
    PlayInterfaceClick(world);
}

bool MenuPause::Toggle(eng::World& world, bool& open) {
    if (open) {
        Close(world, open);
        return false;
    }
    return Open(world, open);
}

void ResetLostWindow(eng::Rect& rect, const eng::Rect& original) {
    if (eng::gui::IsLostWindow(rect)) rect = original;
}

}  // namespace game
