#include "game/world/register.h"

#include "game/world/help_overlay.h"

namespace game::world {

void Register(eng::World& world) { ENG_COMPONENT(world.registry(), HelpOverlayC); }

}  // namespace game::world
