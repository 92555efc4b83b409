/*
 * Runs a chest's reading from the hero's entry to the reveal. Entering the volume sets player and
 * enter, and from then on the key, the on-screen button and Activate all lead to NextPage, which
 * counts s up and holds the pause through steps_. The step past the last page ends the reading and
 * calls Reveal. Leaving the volume or disabling the chest ends it without a reveal.
 */
#include "game/items/treasure.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/core/interaction.h"

namespace game {

void Treasure::Reflect(eng::Reflector<Treasure>& r) {
    ENG_FIELDS(r, message, button, next, textWindow, muncul, munculjuga, hilang, enter, showGui, s, player, talkFinish,
               sendMsgWhenFinish, sendMsgTarget, textStyle, caption);
    ENG_METHODS(r, NextPage, Activate, CloseTalk);
}

// The pause test applies only at s 0, because later pages are turned while the chest's own pause
// holds.
void Treasure::NextPage() {
    // A chest does not open over another window's pause.
    if (!enter || (s == 0 && world().time.timeScale == 0) || !steps_.FirstThisFrame(world())) return;
    ++s;
    // With two pages, the first two steps show pages 1 and 2, and the third makes s 3, which
    // closes and reveals. With no pages the first step reveals at once.
    if (size_t(s) <= message.size()) {
        steps_.Pause(world());
        talkFinish = false;
        showGui = true;
        return;
    }
    EndPages();
    talkFinish = true;
    Reveal();
}

void Treasure::Reveal() {
    if (eng::GameObject* m = muncul.get()) m->SetActive(true);
    if (eng::GameObject* m = munculjuga.get()) m->SetActive(true);
    if (eng::GameObject* h = hilang.get()) h->SetActive(false);
    if (sendMsgWhenFinish.empty()) return;
    eng::GameObject* target = sendMsgTarget ? sendMsgTarget.get() : &gameObject();
    target->SendMessage(sendMsgWhenFinish);
}

void Treasure::EndPages() {
    showGui = false;
    s = 0;
    steps_.Release(world());
}

void Treasure::Activate() {
    NextPage();
}

// Ends the reading early: nothing is revealed and talkFinish stays as it was.
void Treasure::CloseTalk() {
    EndPages();
}

void Treasure::Update() {
    if (!enter || !player) return;
    steps_.Offer(player.get(), gameObject(), !showGui, "Activate", caption);
    if (steps_.KeyStep(world(), *player, showGui)) NextPage();
}

// ---- the volume -------------------------------------------------------------------------

void Treasure::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    s = 0;
    talkFinish = false;
    player = &other.gameObject();
    enter = true;
}

void Treasure::OnTriggerExit(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    enter = false;
    EndPages();
    steps_.Withdraw(gameObject());
}

void Treasure::OnDisable() {
    steps_.Withdraw(gameObject());
    // Without this a chest disabled in mid-page would leave its pause in force.
    if (showGui) EndPages();
}

// ---- drawing ----------------------------------------------------------------------------

void Treasure::OnGUI() {
    eng::GameObject* hero = player.get();
    // While time is stopped and no page is shown, another window holds the pause, so the open
    // button stays away.
    if (!hero || (!showGui && world().time.timeScale == 0)) return;
    namespace gui = eng::gui;
    box_.Measure();
    if (enter && !showGui) {
        // The hero's prompt (its button on touch) stands for the open button.
        if (!PromptOf(*hero) && gui::Button(box_.Centred(-100, 200, 300, 150), button.get(), "talk")) NextPage();
        return;
    }
    if (!showGui || s < 1 || size_t(s) > message.size()) return;
    const eng::Rect frame = box_.Centred(-308, 255, 615, 220);
    // The page button lies under the window's picture and text, so its face does not hide them.
    const bool turn = gui::Button(frame, next.get(), "talk");
    const TextDialogue& page = message[size_t(s) - 1];
    const std::string* lines[] = {&page.textLine1, &page.textLine2, &page.textLine3, &page.textLine4};
    DrawPageBox(box_, frame, textWindow.get(), lines, -263, 220,
                lineStyle_.Get(textStyle.get(), box_, gui::skin().fontSize));
    // Acted on after drawing, since NextPage changes s and may close the page.
    if (turn) NextPage();
}

}  // namespace game
