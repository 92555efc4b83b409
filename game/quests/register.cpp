#include "game/quests/register.h"

#include "game/core/hero_record.h"
#include "game/quests/quest_data.h"
#include "game/quests/quest_panel.h"
#include "game/quests/quest_stat.h"

namespace game::quests {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, QuestDataC);
    ENG_COMPONENT(r, QuestStatC);
    ENG_COMPONENT(r, QuestUiCanvasC);
    r.AddClassReset([log = &world.log] { QuestStatC::ResetClassValues(log); });
    QuestStatC::AddRecordRows(HeroRecord::Of(world));
}

}  // namespace game::quests
