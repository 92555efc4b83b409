/*
 * Runs a character's paged talk and, when a talk that counts is read to the end, moves the quest
 * on. The key in Update and the buttons in OnGUI lead to NextPage, which decides anew whether the
 * talk counts, copies the page and hands over to TalkOnly or Progress. These compare the page
 * counter `s` with `textLength` to keep the box open or end the talk. Leaving the volume ends the
 * talk without progress.
 */
#include "game/quests/quest_progressive_npc.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/core/hero.h"
#include "game/core/interaction.h"
#include "game/quests/quest_stat.h"

namespace game {

void QuestProgressiveNPCC::Reflect(eng::Reflector<QuestProgressiveNPCC>& r) {
    ENG_FIELDS(r, questId, player, startConditionProgress, startConditionEvent, normalTalkText, conditionPassText,
               showText, showText2, showText3, showText4, textLength, enter, showGui, textStyle, button, textWindow, s,
               cannotTakeQuest, setEventValueWhenFinish, speakerName, nameStyle);
    ENG_METHODS(r, NextPage, CheckStartCondition, TalkOnly, Progress, Talking, CloseTalk);
}

void QuestProgressiveNPCC::CheckStartCondition() {
    if (!player) player = FindHero(world());
    const auto* log = player ? player->GetComponent<QuestStatC>() : nullptr;
    if (!log || !log->CheckQuestSlot(questId)) {
        cannotTakeQuest = true;
        // Without the quest in the log the conditions are not looked at, so passing them early
        // gains nothing.
        return;
    }
    // A taken quest with no condition always counts (a refusal of an earlier talk is over).
    cannotTakeQuest = StartRefused(startConditionProgress, startConditionEvent, false);
}

void QuestProgressiveNPCC::NextPage() {
    // Update and OnGUI can both ask for a step in the same frame; the second would skip a page.
    if (!steps_.FirstThisFrame(world())) return;
    CheckStartCondition();
    std::string* show[] = {&showText, &showText2, &showText3, &showText4};
    // With two pages, the first two steps show pages 0 and 1 and leave s at 1 and 2; the third
    // makes it 3, which is above textLength and ends the talk. An empty set ends at the first
    // step.
    textLength = ShowPageOf(cannotTakeQuest ? normalTalkText : conditionPassText, s, show);
    if (cannotTakeQuest)
        TalkOnly();
    else
        Progress();
}

void QuestProgressiveNPCC::TalkOnly() {
    if (s > textLength)
        EndTalk();
    else if (enter)
        Open();
}

void QuestProgressiveNPCC::Progress() {
    if (s <= textLength) {
        // Pages still to be read are handled as in a refused talk; s cannot be past the end here,
        // so this only opens the box.
        TalkOnly();
        return;
    }
    EndTalk();
    if (auto* log = player ? player->GetComponent<QuestStatC>() : nullptr) log->Progress(questId);
    setEventValueWhenFinish.Apply();
}

void QuestProgressiveNPCC::Talking() {
    // Opens the box without a step: s and the lines on show stay as they are.
    if (enter) Open();
}

void QuestProgressiveNPCC::CloseTalk() {
    EndTalk();
}

void QuestProgressiveNPCC::Open() {
    steps_.Pause(world());
    showGui = true;
}

void QuestProgressiveNPCC::EndTalk() {
    showGui = false;
    s = 0;
    steps_.Release(world());
}

void QuestProgressiveNPCC::Update() {
    if (!enter || !player) return;
    // The prompt is offered only while the box is closed; with a page open, KeyStep takes the
    // keys.
    steps_.OfferTalk(player.get(), gameObject(), !showGui, "NextPage", speakerName);
    if (steps_.KeyStep(world(), *player, showGui)) NextPage();
}

// ---- the volume -------------------------------------------------------------------------

void QuestProgressiveNPCC::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    s = 0;
    player = &other.gameObject();
    enter = true;
}

void QuestProgressiveNPCC::OnTriggerExit(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    enter = false;
    EndTalk();
    steps_.Withdraw(gameObject());
}

void QuestProgressiveNPCC::OnDisable() {
    steps_.Withdraw(gameObject());
    // A talk cut off by disabling must release its pause, or the game would stay stopped.
    if (showGui) EndTalk();
}

// ---- drawing ----------------------------------------------------------------------------

void QuestProgressiveNPCC::OnGUI() {
    eng::GameObject* hero = player.get();
    if (!hero) return;
    namespace gui = eng::gui;
    box_.Measure();
    if (enter && !showGui) {
        // The hero's prompt (its button on touch) stands for the talk button.
        if (!PromptOf(*hero) && gui::Button(box_.Centred(-130, 120, 260, 80), button.get(), "talk")) NextPage();
        return;
    }
    if (!showGui || s > textLength) return;
    const int skinSize = gui::skin().fontSize;
    const std::string* lines[] = {&showText, &showText2, &showText3, &showText4};
    DrawPageBox(box_, box_.Centred(-308, 355, 615, 220), textWindow.get(), lines, -263, 320,
                lineStyle_.Get(textStyle.get(), box_, skinSize));
    DrawSpeaker(box_, 355, nullptr, speakerName, 400, nameStyle_.Get(nameStyle.get(), box_, skinSize));
    if (gui::Button(box_.Centred(150, 200, 140, 60), "Next")) NextPage();
}

}  // namespace game
