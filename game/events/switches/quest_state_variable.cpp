/*
 * Turns the hero's progress in one quest into a number from 0 to 3 and stores it in a shared
 * global variable when the named message arrives.
 */
#include "game/events/switches/quest_state_variable.h"

#include "engine/core/world.h"
#include "game/core/global_condition.h"
#include "game/core/hero.h"
#include "game/events/event_setting.h"
#include "game/quests/quest_data.h"
#include "game/quests/quest_stat.h"

namespace game {

QuestStateVariable::State QuestStateVariable::Read() {
    const auto* log = FindHeroComponent<QuestStatC>(world());
    if (!log) return State::NotTaken;
    // Tested before the slot: a cleared quest that no longer holds one would otherwise read as
    // NotTaken.
    if (log->IsCleared(questId)) return State::Cleared;
    if (!log->CheckQuestSlot(questId)) return State::NotTaken;
    const QuestDataC* db = log->Database();
    const Quest* q = db ? db->Find(questId) : nullptr;
    // With finishProgress 5, a progress of 4 gives UnderWay and 5 gives Complete. A quest the
    // database lacks has no goal to compare with and stays UnderWay.
    return q && log->CheckQuestProgress(questId) >= q->finishProgress ? State::Complete : State::UnderWay;
}

void QuestStateVariable::ReadQuestState() {
    if (!WatchIndexInRange(*this, "globalInt", varId, EventSetting::kGlobals, badIndexLogged_)) return;
    EventSetting::globalInt[size_t(varId)] = int(Read());
}

void QuestStateVariable::Reflect(eng::Reflector<QuestStateVariable>& r) {
    ENG_FIELDS(r, questId, varId);
    ENG_METHODS(r, ReadQuestState);
}

}  // namespace game
