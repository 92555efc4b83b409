/*
 * Looks up quest records by position, pays out a cleared quest and tells beforehand whether its
 * rewards fit in the hero's bag. Paying and checking are separate: QuestClear does not ask
 * RewardsFit, so a caller that must not lose goods has to ask first and pay afterwards. Neither of
 * them changes the quest records.
 */
#include "game/quests/quest_data.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "game/combat/status.h"
#include "game/items/inventory.h"

namespace game {

void Quest::Reflect(eng::Reflector<Quest>& r) {
    ENG_FIELDS(r, questName, icon, description, finishProgress, rewardCash, rewardExp, rewardItemID, rewardEquipmentID);
}

// With the default three records, ids 0 to 2 give a record, while -1 and 3 give null.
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
    // A player without a bag has still been paid the experience above; only cash and goods are
    // skipped.
    if (!bag) return;
    for (int item : q->rewardItemID) bag->AddItem(item, 1);
    for (int piece : q->rewardEquipmentID) bag->AddEquipment(piece);
}

bool QuestDataC::RewardsFit(int id, const eng::GameObject* player) const {
    const Quest* q = Has(id) ? Find(id) : nullptr;
    const auto* bag = player ? player->GetComponent<InventoryC>() : nullptr;
    if (!q || !bag) return true;
    const auto held = [](const std::vector<int>& slots, int item) {
        return std::find(slots.begin(), slots.end(), item) != slots.end();
    };
    std::vector<int> newItems;
    // Repeats are listed once because they stack: rewards {4, 4, 7} with 7 already held need one
    // empty slot, for 4.
    for (int item : q->rewardItemID)
        if (item > 0 && !held(bag->itemSlot, item) && !held(newItems, item)) newItems.push_back(item);
    // Pieces do not stack, so the same id listed twice needs two empty slots.
    const auto pieces = std::count_if(q->rewardEquipmentID.begin(), q->rewardEquipmentID.end(), [](int e) { return e > 0; });
    const auto freeItems = std::count(bag->itemSlot.begin(), bag->itemSlot.end(), 0);
    const auto freePieces = std::count(bag->equipment.begin(), bag->equipment.end(), 0);
    return std::ssize(newItems) <= freeItems && pieces <= freePieces;
}

void QuestDataC::Reflect(eng::Reflector<QuestDataC>& r) {
    ENG_FIELDS(r, itemData, questData);
}

}  // namespace game
