/*
 * Toggles a menu window together with the world's time scale, where a scale of 0 doubles as the
 * sign that something else already holds the pause.
 */
#include "game/items/menu_window.h"

#include "engine/core/world.h"
#include "engine/ui/gui.h"

namespace game {

bool ToggleMenu(eng::World& world, bool& open) {
    if (open) {
        open = false;
        world.time.timeScale = 1;
        return false;
    }
    if (world.time.timeScale == 0) return false;
    open = true;
    world.time.timeScale = 0;
    return true;
}

void ResetLostWindow(eng::Rect& rect, const eng::Rect& original) {
    if (eng::gui::IsLostWindow(rect)) rect = original;
}

}  // namespace game
