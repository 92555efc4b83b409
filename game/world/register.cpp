#include "game/world/register.h"

#include "game/world/help_overlay.h"

namespace game::world {

void Register(eng::World& world) { world.registry().Add<HelpOverlayC>("HelpOverlayC"); }

}  // namespace game::world
