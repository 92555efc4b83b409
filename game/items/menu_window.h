#pragma once
// What every menu window shares: it pauses the game while open, refuses to open
// while something else has paused it, and comes back on screen when it was
// dragged off.
#include "engine/core/math.h"

namespace eng {
class World;
}

namespace game {

// Opens a closed window (time scale 0) unless the game is already paused, and
// closes an open one (time scale 1). Returns true when the window was opened.
bool ToggleMenu(eng::World& world, bool& open);

// Puts `rect` back at `original` when its corner lies off screen (x >= width - 30,
// y >= height - 30, x <= -70 or y <= -70).
void ResetLostWindow(eng::Rect& rect, const eng::Rect& original);

}  // namespace game
