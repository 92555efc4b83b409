#include "game/world/register.h"

#include "game/world/help_overlay.h"
#include "game/world/interface_set.h"
#include "game/world/notice_board.h"
#include "game/world/save_notice.h"

namespace game::world {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, HelpOverlayC);
    ENG_COMPONENT(r, SaveNoticeC);
    ENG_COMPONENT(r, NoticeBoardC);
    r.AddClassReset(&SaveNoticeC::ResetClassValues);
    ENG_COMPONENT(r, UiMasterC);
    ENG_COMPONENT(r, UiSlaveC);
    ENG_COMPONENT(r, UiTabC);
    ENG_COMPONENT(r, UiTabA);
}

}  // namespace game::world
