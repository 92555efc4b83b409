/*
 * Adds the component classes of this folder to a world's registry, along with a hook that resets
 * static state.
 */
#include "game/world/register.h"

#include "game/world/blob_shadow.h"
#include "game/world/help_overlay.h"
#include "game/world/interface_set.h"
#include "game/world/look_at_camera.h"
#include "game/world/moving_props.h"
#include "game/world/notice_board.h"
#include "game/world/save_notice.h"
#include "game/world/sun_controller.h"
#include "game/world/switch.h"
#include "game/world/unparent.h"

namespace game::world {

// The shared bases UiSet and RotateObject are left out, as their concrete subclasses are
// registered instead.
void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, HelpOverlayC);
    ENG_COMPONENT(r, SaveNoticeC);
    ENG_COMPONENT(r, NoticeBoardC);
    // told and toldStatus are statics that outlive the component, so the registry needs a function
    // to put them back.
    r.AddClassReset(&SaveNoticeC::ResetClassValues);
    ENG_COMPONENT(r, UiMasterC);
    ENG_COMPONENT(r, UiSlaveC);
    ENG_COMPONENT(r, UiTabC);
    ENG_COMPONENT(r, UiTabA);
    ENG_COMPONENT(r, SunController);
    ENG_COMPONENT(r, Switch);
    ENG_COMPONENT(r, Rotate);
    ENG_COMPONENT(r, RotateObjectC);
    ENG_COMPONENT(r, RotateObjectR);
    ENG_COMPONENT(r, MoveForwardC);
    ENG_COMPONENT(r, UpDownObjectC);
    ENG_COMPONENT(r, SimpleBlobShadow);
    ENG_COMPONENT(r, vLookAtCamera);
    ENG_COMPONENT(r, Unparent);
}

}  // namespace game::world
