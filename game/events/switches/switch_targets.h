#pragma once
// What a world switch changes: one object it shows and one it hides when it is on.
// Either may be unset (scene data leaves it empty); an unset one is skipped.
#include "engine/core/game_object.h"

namespace game {

struct SwitchTargets {
    eng::GameObject* shown = nullptr;   // active while the switch is on
    eng::GameObject* hidden = nullptr;  // inactive while the switch is on

    // On: shows `shown` and hides `hidden`; off: the reverse.
    void Apply(bool on) const {
        if (shown) shown->SetActive(on);
        if (hidden) hidden->SetActive(!on);
    }
};

}  // namespace game
