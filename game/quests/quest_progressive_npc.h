#pragma once
// A character whose talk moves a taken quest on: while the quest is in the hero's log
// and the start conditions hold, each talk read to the end adds one step of progress
// (up to the quest's finishProgress) and applies setEventValueWhenFinish again; else
// it says normalTalkText and changes nothing. A talk of n pages takes n + 1 steps.
//
// The hero is offered "[E] <caption>"; E (or Return while a page shows) takes a step,
// one per frame, and the game is paused while a page is open (released only if this
// character paused it).
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/talk_box.h"
#include "game/core/talk_steps.h"
#include "game/core/types.h"
#include "game/quests/quest_client.h"
#include "game/quests/set_event_values.h"

namespace eng {
class GuiStyle;
class Texture;
}  // namespace eng

namespace game {

class QuestProgressiveNPCC : public eng::Component {
public:
    int questId = 1;
    eng::Ref<eng::GameObject> player;            // the hero
    StartQuestCondition startConditionProgress;  // on questProgress[id]
    StartQuestCondition startConditionEvent;     // on eventId[id]; with both enabled it alone decides
    std::vector<TextDialogue> normalTalkText = std::vector<TextDialogue>(1);     // said when refused
    std::vector<TextDialogue> conditionPassText = std::vector<TextDialogue>(1);  // said when the talk counts
    std::string showText, showText2, showText3, showText4;                       // the page on show
    int textLength = 0;    // pages of the set chosen at the last step
    bool enter = false;    // the hero is in the volume
    bool showGui = false;  // the box is open
    eng::AssetRef<eng::GuiStyle> textStyle;
    eng::AssetRef<eng::Texture> button;      // the talk button (when the hero has no prompt)
    eng::AssetRef<eng::Texture> textWindow;  // the box's background
    int s = 0;                               // page counter of the current talk
    bool cannotTakeQuest = false;            // this talk does not count
    SetEventValues setEventValueWhenFinish;  // applied at the end of every counting talk
    std::string speakerName;                 // shown over the box and in the prompt
    eng::AssetRef<eng::GuiStyle> nameStyle;  // the speaker's name

    void NextPage();
    // The refusal: the quest is not in the log, or an enabled condition fails.
    void CheckStartCondition();
    void TalkOnly();
    void Progress();
    void Talking();
    void CloseTalk();

    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;
    static void Reflect(eng::Reflector<QuestProgressiveNPCC>& r);

private:
    void Open();     // the box open, the game paused
    void EndTalk();  // box closed, s 0, the pause released

    TalkSteps steps_;
    TalkBox box_;
    ScaledStyle lineStyle_, nameStyle_;
};

}  // namespace game
