/*
 * Frees a captive once for a quest in the hero's log. The trigger volume records the hero, Update
 * and OnGUI offer the action, and Activate starts QuestEvent, a routine that counts the step,
 * plays the clip and removes the object after a wait.
 */
#include "game/quests/rescue_quest.h"

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/core/interaction.h"
#include "game/core/types.h"
#include "game/quests/quest_stat.h"

namespace game {

namespace {
constexpr float kVanishDelay = 0.3f;  // seconds after the clip before the captive goes
}

void RescueQuestC::Reflect(eng::Reflector<RescueQuestC>& r) {
    ENG_FIELDS(r, questId, npcModel, npcAnimation, disappearEffect, button, player, enter, clear, caption);
    ENG_METHODS(r, QuestEvent, Activate);
}

eng::Routine RescueQuestC::QuestEvent() {
    auto* log = player ? player->GetComponent<QuestStatC>() : nullptr;
    // Freed only for the quest that asks for it, so a captive met early still counts later.
    if (clear || !log || !log->CheckQuestSlot(questId)) co_return;
    log->Progress(questId);
    float wait = kVanishDelay;
    if (const eng::AnimationClip* clip = npcAnimation.get()) {
        // The clip's length is added even if no Animation is there to play it: a 2 s clip gives a
        // wait of 2.3 s.
        if (auto* anim = npcModel ? npcModel->GetComponent<eng::Animation>() : nullptr) anim->Play(*clip);
        wait += clip->length;
    }
    // Set before the wait, so that activating again while the clip plays ends at the check above
    // and can't count a second step.
    clear = true;
    steps_.Withdraw(gameObject());
    co_await eng::Wait(wait);
    if (disappearEffect) world().Instantiate(disappearEffect, transform().position(), transform().rotation());
    // Kept last because the routine runs on the object being destroyed.
    world().Destroy(gameObject());
}

void RescueQuestC::Activate() {
    if (enter) StartRoutine(QuestEvent());
}

void RescueQuestC::Update() {
    if (!enter || !player) return;
    // Passing !clear ends the offer once the captive is freed, though the hero is still in the
    // volume.
    steps_.Offer(player.get(), gameObject(), !clear, "Activate", caption);
    if (steps_.KeyStep(world(), *player, false)) Activate();
}

void RescueQuestC::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    player = &other.gameObject();
    enter = true;
}

void RescueQuestC::OnTriggerExit(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    enter = false;
    steps_.Withdraw(gameObject());
}

void RescueQuestC::OnDisable() {
    steps_.Withdraw(gameObject());
}

void RescueQuestC::OnGUI() {
    eng::GameObject* hero = player.get();
    if (!hero || !enter || clear || PromptOf(*hero)) return;
    namespace gui = eng::gui;
    const eng::Vec2 screen = gui::ScreenSize();
    if (gui::Button({screen.x / 2 - 130, screen.y - 180, 260, 80}, button.get(), "talk")) Activate();
}

}  // namespace game
