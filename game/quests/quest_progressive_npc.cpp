#include "game/quests/quest_progressive_npc.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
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
        return;
    }
    // A taken quest with no condition always counts (a refusal of an earlier talk is over).
    cannotTakeQuest = StartRefused(startConditionProgress, startConditionEvent, false);
}

void QuestProgressiveNPCC::NextPage() {
    const long long frame = world().time.frameCount;
    if (frame == lastStepFrame_) return;
    lastStepFrame_ = frame;
    CheckStartCondition();
    const std::vector<TextDialogue>& pages = cannotTakeQuest ? normalTalkText : conditionPassText;
    textLength = int(pages.size());
    if (s < textLength) {
        const TextDialogue& page = pages[size_t(s)];
        showText = page.textLine1;
        showText2 = page.textLine2;
        showText3 = page.textLine3;
        showText4 = page.textLine4;
    }
    ++s;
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
        TalkOnly();
        return;
    }
    EndTalk();
    if (auto* log = player ? player->GetComponent<QuestStatC>() : nullptr) log->Progress(questId);
    setEventValueWhenFinish.Apply();
}

void QuestProgressiveNPCC::Talking() {
    if (enter) Open();
}

void QuestProgressiveNPCC::CloseTalk() {
    EndTalk();
}

void QuestProgressiveNPCC::Open() {
    if (!pauseHeld_) pause_.Open(world(), pauseHeld_);
    showGui = true;
}

void QuestProgressiveNPCC::EndTalk() {
    showGui = false;
    s = 0;
    pause_.Close(world(), pauseHeld_);
}

void QuestProgressiveNPCC::Update() {
    if (!enter) return;
    if (caption_.empty()) caption_ = speakerName.empty() ? "Talk" : "Talk to " + speakerName;
    offer_.Sync(player.get(), gameObject(), !showGui, "NextPage", caption_);
    const eng::Input& keys = world().Get<eng::Input>();
    if (keys.GetKeyDown("e") || (showGui && keys.GetKeyDown("return"))) NextPage();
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
    offer_.Withdraw(gameObject());
}

void QuestProgressiveNPCC::OnDisable() {
    offer_.Withdraw(gameObject());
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
    const eng::Rect frame = box_.Centred(-308, 355, 615, 220);
    if (textWindow)
        gui::DrawTexture(frame, textWindow.get());
    else
        gui::Box(frame, "");
    const int skinSize = gui::skin().fontSize;
    if (!speakerName.empty())
        gui::Label(box_.Centred(-300, 355 + 34, 400, 34), speakerName, nameStyle_.Get(nameStyle.get(), box_, skinSize));
    const eng::GuiStyle* style = lineStyle_.Get(textStyle.get(), box_, skinSize);
    const std::string* lines[] = {&showText, &showText2, &showText3, &showText4};
    for (int k = 0; k < 4; ++k) gui::Label(box_.Centred(-263, 320 - 30 * float(k), 500, 200), *lines[k], style);
    if (gui::Button(box_.Centred(150, 200, 140, 60), "Next")) NextPage();
}

}  // namespace game
