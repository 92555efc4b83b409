#include "game/items/register.h"

#include "game/core/hero_record.h"

#include "game/items/skill_data.h"
#include "game/items/skill_tree.h"
#include "game/items/skill_window.h"
#include "game/items/status_window.h"

namespace game::items {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, SkillDataC);
    ENG_COMPONENT(r, SkillWindowC);
    ENG_COMPONENT(r, StatusWindowC);
    ENG_COMPONENT(r, StatusWindowCanvasC);
    ENG_COMPONENT(r, SkillTreeCanvasC);
    ENG_COMPONENT(r, SkillButtonCanvasC);
    SkillWindowC::AddRecordRows(HeroRecord::Of(world));
}

}  // namespace game::items
