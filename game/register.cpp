#include "game/register.h"

#include "game/core/register.h"

namespace game {

void Register(eng::World& world) {
    // One line per subsystem folder.
    core::Register(world);
}

}  // namespace game
