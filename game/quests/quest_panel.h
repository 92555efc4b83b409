#pragma once
// The retained-widget quest panel inside the hero's interface: one row per quest
// slot with the title, the task line and a cancel button. The hero's menu manager
// shows it (pausing the game) and fills in `player`.
#include <array>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class Text;
}

namespace game {

class QuestDataC;

class QuestUiCanvasC : public eng::Component {
public:
    static constexpr int kRows = 5;

    std::array<eng::Ref<eng::Text>, kRows> questName;         // titles
    std::array<eng::Ref<eng::Text>, kRows> questDescription;  // task lines
    std::array<eng::Ref<eng::GameObject>, kRows> cancelButton;  // row k's button calls CancelQuest(k)
    eng::Ref<eng::GameObject> player;    // the hero
    eng::Ref<eng::GameObject> database;  // the quest database object
    eng::Ref<QuestDataC> db;             // fetched from `database` on each refresh
    eng::Ref<eng::GameObject> emptyNote;  // shown while no quest is taken; unset: none

    // Shows each slot's quest; rows of free slots hide their task line and button.
    // Nothing happens without a hero.
    void UpdateQuestDetails();
    // Drops the quest in row `qid` (0..4) and refreshes.
    void CancelQuest(int qid);
    // Resumes the game and hides the panel.
    void CloseMenu();
    // From the interface set as it opens the panel: the hero (and, when none is set, the
    // quest database the hero's log uses), then a refresh.
    void SetPlayer(eng::Ref<eng::GameObject> hero);
    void RefreshWindow() { UpdateQuestDetails(); }

    static void Reflect(eng::Reflector<QuestUiCanvasC>& r);
};

}  // namespace game
