#pragma once
// QuestStateVariable: lets a sequence's condition steps branch on how far the hero has
// come with one quest. The named message "ReadQuestState" (an event step's SendMessage)
// writes the state of quest `questId` into the global variable
// EventSetting.globalInt[varId]; a ConditionCheck on that variable then chooses the
// branch. It reads only when asked, so it has no per-frame hook.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class QuestStateVariable : public eng::Component {
public:
    // The values written, in the order a quest goes through them.
    enum class State { NotTaken = 0, UnderWay = 1, Complete = 2, Cleared = 3 };

    int questId = 1;  // the quest read
    int varId = 1;    // index into globalInt (0 to 299) that takes its State

    // NotTaken also when there is no hero (or no quest log on it).
    State Read();
    void ReadQuestState();
    static void Reflect(eng::Reflector<QuestStateVariable>& r);

private:
    bool badIndexLogged_ = false;
};

}  // namespace game
