#include "game/quests/register.h"

#include "game/core/hero_record.h"
#include "game/quests/quest_data.h"
#include "game/quests/quest_panel.h"
#include "game/quests/quest_stat.h"

namespace game::quests {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    r.Add<QuestDataC>("QuestDataC");
    r.Add<QuestStatC>("QuestStatC");
    r.Add<QuestUiCanvasC>("QuestUiCanvasC");
    r.AddClassReset([log = &world.log] { QuestStatC::ResetClassValues(log); });
    QuestStatC::AddRecordRows(HeroRecord::Of(world));
}

}  // namespace game::quests
