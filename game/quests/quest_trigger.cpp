/*
 * Runs a chain of quest givers from one volume, with questStep as the index of the giver in
 * charge. When the hero enters, CheckQuestSequence moves that index past cleared givers; Update,
 * OnGUI and Activate then all lead to Talk, which passes the talk on and may advance the chain.
 * Leaving the volume closes the giver's talk and withdraws the prompt. The two concrete classes
 * differ only in the component ClientOf looks for.
 */
#include "game/quests/quest_trigger.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/core/interaction.h"
#include "game/core/types.h"
#include "game/quests/quest_client.h"

namespace game {

// Can be defined here rather than in the header because both instantiations are in this file.
template <class T>
void QuestTrigger::ReflectTrigger(eng::Reflector<T>& r) {
    ENG_FIELDS(r, questClients, questStep, enter, button, accept, reject, talk, player, questData, caption);
    ENG_METHODS(r, Talk, Activate, CheckQuestSequence);
}
void QuestTriggerC::Reflect(eng::Reflector<QuestTriggerC>& r) {
    ReflectTrigger(r);
}
void QuestTriggerS::Reflect(eng::Reflector<QuestTriggerS>& r) {
    ReflectTrigger(r);
}

QuestClient* QuestTriggerC::ClientOf(eng::GameObject& obj) const {
    return obj.GetComponent<QuestClientC>();
}
QuestClient* QuestTriggerS::ClientOf(eng::GameObject& obj) const {
    return obj.GetComponent<QuestClientS>();
}

QuestClient* QuestTrigger::InCharge() const {
    // questStep is public and reflected, so it can hold an index outside the chain.
    if (questStep < 0 || size_t(questStep) >= questClients.size()) return nullptr;
    eng::GameObject* obj = questClients[size_t(questStep)].get();
    return obj ? ClientOf(*obj) : nullptr;
}

// One working giver is enough; empty references in the chain are skipped.
bool QuestTrigger::Usable() {
    for (const eng::Ref<eng::GameObject>& obj : questClients)
        if (obj && ClientOf(*obj)) return true;
    if (!complained_) world().log.Warning("Quest trigger " + gameObject().name + " has no quest givers");
    complained_ = true;
    return false;
}

void QuestTrigger::Start() {
    // Called only for its warning, so an empty chain is reported before anyone walks in.
    Usable();
}

void QuestTrigger::CheckQuestSequence() {
    if (!Usable()) return;
    const int last = int(questClients.size()) - 1;
    // Usable has shown the chain isn't empty, so last is at least 0. In a chain of 3, a step of 5
    // becomes 2.
    questStep = std::max(0, std::min(questStep, last));
    // Stops at the first giver not cleared, at an entry without a giver, or at the last one even
    // if cleared. With only the first of three cleared, the step goes from 0 to 1.
    for (QuestClient* giver = InCharge(); giver; giver = InCharge()) {
        if (!giver->player) giver->player = player;
        questData = giver->questData;
        if (!giver->Cleared()) return;
        if (questStep == last) return;
        ++questStep;
    }
}

void QuestTrigger::Talk() {
    if (!Usable()) return;
    // The key, the button and the "Activate" message can all arrive in the same frame.
    if (!steps_.FirstThisFrame(world())) return;  // one key press, one talk step
    QuestClient* giver = InCharge();
    if (!giver || !giver->ActivateQuest(player.get())) return;
    const int last = int(questClients.size()) - 1;
    if (questStep > last) return;
    giver->enter = false;
    // In a chain of two, step 0 moves to 1 and hands over the hero; from step 1 it reaches 2,
    // finds nobody and returns to 1.
    ++questStep;
    if (QuestClient* following = questStep <= last ? InCharge() : nullptr) {
        following->s = 0;
        following->enter = true;
        following->player = player;
        enter = true;
    } else {
        questStep = last;
    }
}

void QuestTrigger::Activate() {
    if (enter) Talk();
}

void QuestTrigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer) || !Usable()) return;
    // Set before CheckQuestSequence, which hands the hero to givers that have none.
    player = &other.gameObject();
    CheckQuestSequence();
    if (QuestClient* giver = InCharge()) {
        giver->s = 0;
        giver->enter = true;
    }
    enter = true;
}

void QuestTrigger::OnTriggerExit(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    if (QuestClient* giver = InCharge()) {
        giver->s = 0;
        giver->enter = false;
        giver->CloseTalk();
    }
    enter = false;
    steps_.Withdraw(gameObject());
}

void QuestTrigger::OnDisable() {
    // Covers a trigger disabled with the hero still inside, when OnTriggerExit has not run.
    steps_.Withdraw(gameObject());
}

void QuestTrigger::Update() {
    const QuestClient* giver = InCharge();
    const bool talking = giver && giver->InTalk();
    steps_.Offer(player.get(), gameObject(), enter && !talking, "Activate", caption);
    if (enter && player && steps_.KeyStep(world(), *player, talking)) Talk();
}

void QuestTrigger::OnGUI() {
    eng::GameObject* hero = player.get();
    // The button is only for a hero without a prompt; otherwise the same talk would be offered
    // twice.
    if (!hero || !enter || PromptOf(*hero)) return;
    box_.Measure();
    if (eng::gui::Button(box_.Centred(-155, 150, 300, 148), talk.get(), "talk")) Talk();
}

}  // namespace game
