/*
 * Runs a talk with a character as numbered pages of four lines, typed letter by letter. The
 * trigger volume or SetTalk makes the talk available, Talking or the on-screen button opens it,
 * and NextPage drives it from there: complete the page, turn it, or finish. `s` is the open page
 * counted from 1, with 0 for no talk, and `begin` tells whether letters are still coming. EndTalk
 * is the common way out and releases the pause, so each path that closes a talk must go through
 * it.
 */
#include "game/events/dialogue.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/core/hero.h"
#include "game/core/reading.h"
#include "game/core/interaction.h"
#include "game/core/sound.h"
#include "game/events/event_activator.h"

namespace game {

namespace {
constexpr Dialogue::Row kBoxLow = Dialogue::kRowC;
constexpr Dialogue::Row kBoxHigh{305, 270, 255, false, false};
constexpr Dialogue::Row kBoxLowUndone{335, 300, 335, true, true};
constexpr float kTurnRate = 8;

// `obj` turned about the vertical axis towards `target` by `t` (1: at once).
void TurnTowards(eng::Transform& obj, eng::Vec3 target, float t) {
    eng::Vec3 d = target - obj.position();
    // Height is ignored so the body stays upright. With both on the same spot there is no
    // direction left, and the rotation is kept.
    d.y = 0;
    if (d.x == 0 && d.z == 0) return;
    obj.SetRotation(eng::Slerp(obj.rotation(), eng::LookRotation(d), t));
}
}  // namespace

// The four variants share all behaviour in this file and differ in the row of layout numbers and
// flags they pass to the base.
DialogueC::DialogueC() : Dialogue(kBoxLow) {}
DialogueQ::DialogueQ() : Dialogue(kBoxHigh) {}
DialogueS::DialogueS() : Dialogue(kBoxHigh) {}
DialogueV::DialogueV() : Dialogue(kBoxLowUndone) {}

void DialogueC::Reflect(eng::Reflector<DialogueC>& r) {
    ReflectDialogue(r);
}
void DialogueQ::Reflect(eng::Reflector<DialogueQ>& r) {
    ReflectDialogue(r);
}
void DialogueS::Reflect(eng::Reflector<DialogueS>& r) {
    ReflectDialogue(r);
}
void DialogueV::Reflect(eng::Reflector<DialogueV>& r) {
    ReflectDialogue(r);
}

// ---- the page machine -------------------------------------------------------------------

void Dialogue::NextPage() {
    // Pages stand still while the hero is out of reach or an event sequence is interacting.
    if (!enter || EventActivator::onInteracting) return;
    // One step per frame: the press that opened the talk is not also read as "complete".
    if (!steps_.FirstThisFrame(world())) return;

    if (s == 0 && player) {
        // Stopped before it is started, so two turning routines never overlap when Talking has
        // just started one.
        StopRoutine("ForceRotation");
        StartRoutine("ForceRotation");
    }
    // A press during typing completes the page and stays on it; the next press turns it.
    if (begin) {
        str = wordComplete;
        begin = false;
        return;
    }
    ++s;
    if (s > 1) PlayInterfaceClick(world());  // a page turned
    // With two pages, the third turn makes s 3 and finishes the talk. An empty list finishes on
    // the first, without showing a box.
    if (size_t(s) > message.size()) {
        Finish();
        return;
    }
    if (s == 1) PlayOneShotOn(gameObject(), helloVoice);
    if (freezeTime) steps_.Pause(world());
    talkFinish = false;
    showGui = true;
    const TextDialogue& page = message[size_t(s) - 1];
    AnimateText(page.textLine1, page.textLine2, page.textLine3, page.textLine4);
}

void Dialogue::Finish() {
    talkFinish = true;
    // The talk is closed and its flags settled before the message goes out, so a receiver that
    // calls SetTalk to start another talk does not have its `enter` cleared afterwards.
    EndTalk();
    SwapObjects();
    if (row_.finishClearsEnter) enter = false;
    if (sendMsgWhenFinish.empty()) return;
    // The fallback to this object is stored, so it also serves later talks.
    if (!sendMsgTarget) sendMsgTarget = &gameObject();
    sendMsgTarget->SendMessage(sendMsgWhenFinish);
}

void Dialogue::SwapObjects() {
    if (eng::GameObject* h = hilang.get()) h->SetActive(false);
    if (eng::GameObject* m = muncul.get()) m->SetActive(true);
}

void Dialogue::EndTalk() {
    showGui = false;
    begin = false;
    // Back to no page, so the next talk starts from the first one.
    s = 0;
    steps_.Release(world());
}

// Supplies the hero and pages from code, without the trigger volume. It does not open a page;
// Talking or NextPage must follow.
void Dialogue::SetTalk(eng::GameObject* hero, const std::vector<TextDialogue>& pages,
                       const std::string& closingMessage) {
    player = hero;
    enter = true;
    message = pages;
    sendMsgWhenFinish = closingMessage;
}

void Dialogue::Talking() {
    if (!player) player = FindHero(world());
    if (s == 0 && player) {
        // A new talk does not open while time is stopped. Later pages skip this test, because the
        // talk itself may have paused the game.
        if (world().time.timeScale == 0) return;
        StopRoutine("ForceRotation");
        StartRoutine("ForceRotation");
    }
    NextPage();
}

void Dialogue::CloseTalk() {
    EndTalk();
}

void Dialogue::AnimateText(std::string strComplete, std::string strComplete2, std::string strComplete3,
                           std::string strComplete4) {
    begin = false;
    i = 0;
    for (std::string& typed : str) typed.clear();
    line = 0;
    wordComplete = {std::move(strComplete), std::move(strComplete2), std::move(strComplete3), std::move(strComplete4)};
    begin = true;
    Reading& reading = Reading::Of(world());
    reading.Record(speakerName, {wordComplete[0], wordComplete[1], wordComplete[2], wordComplete[3]});
    if (reading.instant) {
        for (size_t n = 0; n < str.size() && n < wordComplete.size(); ++n) str[n] = wordComplete[n];
        // Typing counts as done, so the next press turns the page instead of completing it.
        begin = false;
    }
}

// ---- turning ----------------------------------------------------------------------------

eng::Routine Dialogue::ForceRotation() {
    // While rot is set, Turn eases both sides round each frame. After the wait, the calls below
    // snap to the exact facing, so the result does not depend on how far the easing got.
    rot = true;
    co_await eng::Wait(freezeTime ? 0.1f : 1.0f);
    if (lookAtNpc) LookAtMe();
    if (npcLookPlayer) LookPlayer();
    rot = false;
}

void Dialogue::LookAtMe() {
    eng::GameObject* hero = player.get();
    eng::GameObject* model = mainModel.get();
    // The hero is turned at the root of its hierarchy, since `player` may be a child that carries
    // the collider. The character's model is turned by itself.
    if (hero && model) TurnTowards(hero->transform().root(), model->transform().position(), 1);
}

void Dialogue::LookPlayer() {
    eng::GameObject* hero = player.get();
    eng::GameObject* model = mainModel.get();
    if (hero && model) TurnTowards(model->transform(), hero->transform().position(), 1);
}

void Dialogue::Turn() {
    eng::GameObject* hero = player.get();
    eng::GameObject* model = mainModel.get();
    if (!rot || !hero || !model) return;
    // A share of the remaining turn per frame: at 0.02 s it is 8 * 0.02 = 0.16. Unscaled time
    // keeps the turn going during a pause.
    const float t = kTurnRate * world().time.unscaledDeltaTime;
    if (lookAtNpc) TurnTowards(hero->transform().root(), model->transform().position(), t);
    if (npcLookPlayer) TurnTowards(model->transform(), hero->transform().position(), t);
}

// ---- typing -----------------------------------------------------------------------------

void Dialogue::Type() {
    if (!begin) return;
    if (wait < Reading::Of(world()).LetterDelay(delay)) {
        wait += world().time.unscaledDeltaTime;
        return;
    }
    const std::string& full = wordComplete[size_t(line)];
    if (!full.empty() && size_t(i) < full.size()) {
        str[size_t(line)].push_back(full[size_t(i)]);
        if (full[size_t(i)] != ' ') PlayLetter();
        ++i;
    }
    wait = 0;
    if (size_t(i) >= full.size()) {
        if (line == 3) {
            begin = false;
        } else {
            i = 0;
            ++line;
        }
    }
}

void Dialogue::PlayLetter() {
    if (letterSoundOn) PlayOneShotOn(gameObject(), letterSound);
}

void Dialogue::Update() {
    Turn();
    Type();
    eng::GameObject* hero = player.get();
    // The prompt reaches Talking by its name, so renaming that method means changing this string
    // too.
    if (offerPrompt) steps_.OfferTalk(hero, gameObject(), enter && !showGui, "Talking", speakerName);
    // The talk opens only through the prompt or the talk button; once a page is open the
    // game may be paused and the prompt silent, so the keys turn pages here.
    if (PageOpen() && TalkSteps::StepKeys(world(), true)) NextPage();
}

// ---- the volume -------------------------------------------------------------------------

bool Dialogue::Hears(const eng::GameObject& body) const {
    return body.CompareTag(tags::kPlayer);
}

void Dialogue::OnTriggerEnter(eng::Collider& other) {
    if (!Hears(other.gameObject())) return;
    // Coming in starts the talk from its first page.
    s = 0;
    talkFinish = false;
    player = &other.gameObject();
    enter = true;
}

void Dialogue::OnTriggerExit(eng::Collider& other) {
    if (!Hears(other.gameObject())) return;
    enter = false;
    // Walking away closes an open talk and releases the pause, but sends no closing message and
    // leaves talkFinish alone, unlike Finish.
    EndTalk();
    steps_.Withdraw(gameObject());
    if (!row_.leavingUndoes) return;
    // Reverses SwapObjects for the variants whose row asks for it, even if the talk was not
    // finished.
    if (eng::GameObject* h = hilang.get()) h->SetActive(true);
    if (eng::GameObject* m = muncul.get()) m->SetActive(false);
}

void Dialogue::OnDisable() {
    steps_.Withdraw(gameObject());
    // A talk cut off by disabling the object must still release the pause it holds.
    if (showGui) EndTalk();
}

// ---- drawing ----------------------------------------------------------------------------

void Dialogue::OnGUI() {
    eng::GameObject* hero = player.get();
    if (!hero) return;
    box_.Measure();
    namespace gui = eng::gui;
    // The hero's prompt (its button on touch) is the talk button where the hero carries one.
    if (enter && !showGui && !PromptOf(*hero)) {
        if (gui::Button(box_.Centred(-100, 200, 300, 148), button.get(), "talk")) NextPage();
    }
    if (!PageOpen()) return;
    // The page button lies under the box's picture and text, so its face does not hide them.
    const bool turn = gui::Button(box_.Centred(-308, row_.pageButtonY, 615, 220), next.get(), "talk");
    const eng::Rect frame = box_.Centred(-308, row_.boxY, 615, 220);
    const int skinSize = gui::skin().fontSize;
    // Pointers to the live strings, so the box shows the letters typed so far.
    const std::string* lines[] = {&str[0], &str[1], &str[2], &str[3]};
    DrawPageBox(box_, frame, textWindow.get(), lines, -263, row_.lineY, lineStyle_.Get(textStyle.get(), box_, skinSize));
    DrawSpeaker(box_, row_.boxY, portrait.get(), speakerName, 400, nameStyle_.Get(nameStyle.get(), box_, skinSize));
    // Acted on after drawing, because NextPage may clear the lines or close the talk while this
    // pass still uses them.
    if (turn) NextPage();
}

}  // namespace game
