#pragma once
// The quest database: what each quest asks and pays. The record's position in
// questData is the quest identifier; record 0 is the empty record ("no quest"),
// so real quests start at 1.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class Texture;
}

namespace game {

struct Quest {
    std::string questName;              // title in the log
    eng::AssetRef<eng::Texture> icon;   // picture of the quest; the log windows do not draw it
    std::string description;            // one-line task under the title
    int finishProgress = 5;             // progress at which the quest is complete
    int rewardCash = 100;               // paid on clearing
    int rewardExp = 100;                // paid on clearing
    std::vector<int> rewardItemID;      // usable items, one unit of each
    std::vector<int> rewardEquipmentID; // equipment, one of each

    static void Reflect(eng::Reflector<Quest>& r);
};

class QuestDataC : public eng::Component {
public:
    eng::Ref<eng::GameObject> itemData;                  // the item database object; carried, not read here
    std::vector<Quest> questData = std::vector<Quest>(3);  // by quest identifier; 0 is the empty record

    // The record of quest `id`, or null when the database has no such record.
    const Quest* Find(int id) const;
    // True for an identifier of a real quest (1 .. records - 1).
    bool Has(int id) const { return id > 0 && size_t(id) < questData.size(); }

    // Pays quest `id`'s rewards to `player`, in this order: cash, experience, one unit
    // of each reward item, one of each reward equipment. What does not fit in the bag
    // is lost. It does not look at the log: the caller decides the quest was earned.
    // An unknown quest or a missing player pays nothing (one log line).
    void QuestClear(int id, eng::GameObject* player);
    // True when every reward item and piece of quest `id` fits in `player`'s bag (an
    // item the bag holds stacks; a new one or a piece needs an empty slot each). A
    // player without a bag, or an unknown quest, has nothing that could be lost: true.
    bool RewardsFit(int id, const eng::GameObject* player) const;

    static void Reflect(eng::Reflector<QuestDataC>& r);
};

}  // namespace game
