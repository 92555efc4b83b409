#pragma once
// The world flags that freeze parts of the game while scripted scenes, seats and
// mounts run. Class-wide: one set for the running world, reset when a world starts.
#include "engine/core/game_object.h"

namespace game {

class GlobalConditionC {
public:
    static inline bool freezeAll = false;     // nothing is started by interaction; mounts stand still
    static inline bool freezePlayer = false;  // the hero is on a seat or mount
    static inline bool freezeCam = false;     // the main camera stops following
    static inline eng::Ref<eng::GameObject> mainPlayer;  // the hero as event rewards see it

    static void ResetClassValues() {
        freezeAll = freezePlayer = freezeCam = false;
        mainPlayer = {};
    }
};

}  // namespace game
