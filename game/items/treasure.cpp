#include "game/items/treasure.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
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

void Treasure::NextPage() {
    if (!enter) return;
    // One step per frame: E read here and the hero's prompt in the same frame are one press.
    const long long frame = world().time.frameCount;
    if (frame == lastStepFrame_) return;
    // A chest does not open over another window's pause.
    if (s == 0 && world().time.timeScale == 0) return;
    lastStepFrame_ = frame;
    ++s;
    if (size_t(s) <= message.size()) {
        if (!pauseHeld_) pause_.Open(world(), pauseHeld_);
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
    pause_.Close(world(), pauseHeld_);
}

void Treasure::Activate() {
    NextPage();
}

void Treasure::CloseTalk() {
    EndPages();
}

void Treasure::Update() {
    if (!enter) return;
    offer_.Sync(player.get(), gameObject(), !showGui, "Activate", caption);
    const eng::Input& keys = world().Get<eng::Input>();
    if (keys.GetKeyDown("e") || (showGui && keys.GetKeyDown("return"))) NextPage();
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
    offer_.Withdraw(gameObject());
}

void Treasure::OnDisable() {
    offer_.Withdraw(gameObject());
    if (showGui) EndPages();
}

// ---- drawing ----------------------------------------------------------------------------

void Treasure::OnGUI() {
    eng::GameObject* hero = player.get();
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
    if (textWindow)
        gui::DrawTexture(frame, textWindow.get());
    else
        gui::Box(frame, "");
    const eng::GuiStyle* style = lineStyle_.Get(textStyle.get(), box_, gui::skin().fontSize);
    const TextDialogue& page = message[size_t(s) - 1];
    const std::string* lines[] = {&page.textLine1, &page.textLine2, &page.textLine3, &page.textLine4};
    for (int k = 0; k < 4; ++k) gui::Label(box_.Centred(-263, 220 - 30 * float(k), 500, 200), *lines[k], style);
    if (turn) NextPage();
}

}  // namespace game
