#include "game/quests/quest_data.h"

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "game/combat/status.h"
#include "game/items/inventory.h"

namespace game {

void Quest::Reflect(eng::Reflector<Quest>& r) {
    ENG_FIELDS(r, questName, icon, description, finishProgress, rewardCash, rewardExp, rewardItemID, rewardEquipmentID);
}

const Quest* QuestDataC::Find(int id) const {
    return id >= 0 && size_t(id) < questData.size() ? &questData[size_t(id)] : nullptr;
}

void QuestDataC::QuestClear(int id, eng::GameObject* player) {
    const Quest* q = Has(id) ? Find(id) : nullptr;
    if (!q || !player) {
        world().log.Warning("QuestClear: no quest " + std::to_string(id) + " or no player to reward");
        return;
    }
    auto* bag = player->GetComponent<InventoryC>();
    if (bag) bag->AddCash(q->rewardCash);
    if (auto* status = player->GetComponent<StatusC>()) status->gainEXP(q->rewardExp);
    if (!bag) return;
    for (int id : q->rewardItemID) bag->AddItem(id, 1);
    for (int id : q->rewardEquipmentID) bag->AddEquipment(id);
}

void QuestDataC::Reflect(eng::Reflector<QuestDataC>& r) {
    ENG_FIELDS(r, itemData, questData);
}

}  // namespace game
