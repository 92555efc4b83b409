/*
 * Makes the quest components known to the world's registry, then adds the two pieces that belong
 * to the quest log as a class: the reset of its shared tables and its rows in the hero record.
 */
#include "game/quests/register.h"

#include "game/core/hero_record.h"
#include "game/quests/quest_client.h"
#include "game/quests/quest_data.h"
#include "game/quests/quest_panel.h"
#include "game/quests/quest_progressive.h"
#include "game/quests/quest_progressive_npc.h"
#include "game/quests/quest_stat.h"
#include "game/quests/quest_trigger.h"
#include "game/quests/rescue_quest.h"
#include "game/quests/spawn_from_quest.h"

namespace game::quests {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, QuestDataC);
    ENG_COMPONENT(r, QuestStatC);
    ENG_COMPONENT(r, QuestUiCanvasC);
    ENG_COMPONENT(r, QuestClientC);
    ENG_COMPONENT(r, QuestClientS);
    ENG_COMPONENT(r, QuestTriggerC);
    ENG_COMPONENT(r, QuestTriggerS);
    ENG_COMPONENT(r, QuestProgressiveC);
    ENG_COMPONENT(r, QuestProgressiveNPCC);
    ENG_COMPONENT(r, RescueQuestC);
    ENG_COMPONENT(r, SpawnFromQuestC);
    // Holds the log's address, not a reference to this function's parameter, so the callback must
    // not outlive the world.
    r.AddClassReset([log = &world.log] { QuestStatC::ResetClassValues(log); });
    QuestStatC::AddRecordRows(HeroRecord::Of(world));
}

}  // namespace game::quests
