#include "game/register.h"

namespace game {

void Register(eng::World& world) {
    // One line per subsystem folder, as each lands.
}

}  // namespace game
