#include "game/world/register.h"

#include "game/world/help_overlay.h"
#include "game/world/interface_set.h"

namespace game::world {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    r.Add<HelpOverlayC>("HelpOverlayC");
    r.Add<UiMasterC>("UiMasterC");
    r.Add<UiSlaveC>("UiSlaveC");
    r.Add<UiTabC>("UiTabC");
    r.Add<UiTabA>("UiTabA");
}

}  // namespace game::world
