#pragma once
// What every menu window of the game shares: one pause rule, and coming back on
// screen when it was dragged off.
//
// The pause rule: a window opens only while the game runs (time scale not 0), and
// pauses it; or in place of an open window of the same set (the interface set
// switches between its windows while paused), taking over that window's pause.
// Closing gives the game back its full speed (time scale 1) only if this window paused
// it, so a window closed under another pause (a dialogue, the pause menu) leaves the game
// paused. A slowed moment (a hit-stop) that was running when the window opened is over
// when it closes.
//
// Each window keeps a MenuPause beside its reflected open flag:
//   bool menu = false;  MenuPause pause_;
//   void OnOffMenu() { if (pause_.Toggle(world(), menu)) { /* reset pages */ } }
#include "engine/core/math.h"

namespace eng {
class World;
}

namespace game {

class MenuPause {
public:
    // Opens a closed window while the game runs: sets `open`, pauses the game, true.
    // While paused it stays closed: false.
    bool Open(eng::World& world, bool& open);
    // Opens this window in place of `other` (open, of the same set): `other` closes
    // and this window holds its pause. When `other` is closed, as Open.
    bool OpenInPlaceOf(eng::World& world, bool& open, MenuPause& other, bool& otherOpen);
    // Closes an open window; a pause it made ends at time scale 1.
    void Close(eng::World& world, bool& open);
    // Close when open, else Open. True when the window was opened.
    bool Toggle(eng::World& world, bool& open);
    // This window holds the game paused.
    bool pausedGame() const { return paused_; }

private:
    bool paused_ = false;
};

// Puts `rect` back at `original` when its corner lies off screen (x >= width - 30,
// y >= height - 30, x <= -70 or y <= -70).
void ResetLostWindow(eng::Rect& rect, const eng::Rect& original);

}  // namespace game
