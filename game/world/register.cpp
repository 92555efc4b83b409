#include "game/world/register.h"

#include "game/world/blob_shadow.h"
#include "game/world/help_overlay.h"
#include "game/world/look_at_camera.h"
#include "game/world/moving_props.h"
#include "game/world/sun_controller.h"
#include "game/world/switch.h"
#include "game/world/unparent.h"

namespace game::world {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    r.Add<HelpOverlayC>("HelpOverlayC");
    r.Add<SunController>("SunController");
    r.Add<Switch>("Switch");
    r.Add<Rotate>("Rotate");
    r.Add<RotateObjectC>("RotateObjectC");
    r.Add<RotateObjectR>("RotateObjectR");
    r.Add<MoveForwardC>("MoveForwardC");
    r.Add<UpDownObjectC>("UpDownObjectC");
    r.Add<SimpleBlobShadow>("SimpleBlobShadow");
    r.Add<vLookAtCamera>("vLookAtCamera");
    r.Add<Unparent>("Unparent");
}

}  // namespace game::world
