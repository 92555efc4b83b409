/*
 * Types a string into a text widget one letter at a time, on unscaled time so that it also runs
 * while the game is paused. StartAnimate resets the state, Update adds letters and reads the keys,
 * and DoneText answers a press according to `begin`: while typing it fills in the whole text,
 * afterwards it tells the source step to finish.
 */
#include "game/events/animate_text.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/widgets.h"
#include "game/core/reading.h"
#include "game/core/sound.h"
#include "game/core/types.h"
#include "game/events/event_setting.h"

namespace game {

void AnimateText::Reflect(eng::Reflector<AnimateText>& r) {
    ENG_FIELDS(r, source, textUI, wait, delay, begin, wordComplete, showText, i);
    ENG_METHODS(r, StartAnimate, DoneText, Baga, DelayNextPage);
}

void AnimateText::FindWidget() {
    if (!textUI) textUI = gameObject().GetComponent<eng::Text>();
}

void AnimateText::Start() {
    FindWidget();
    begin = true;
}

void AnimateText::StartAnimate(std::string strComplete) {
    FindWidget();
    begin = false;
    i = 0;
    showText.clear();
    wordComplete = std::move(strComplete);
    begin = true;
    startedFrame_ = world().time.frameCount;
    Reading& reading = Reading::Of(world());
    reading.Record({}, {wordComplete, {}, {}, {}});
    // Since begin is true here, DoneText fills in the text and returns; the step still waits for a
    // press.
    if (reading.instant) DoneText();
}

bool AnimateText::PageKeyDown() const {
    const eng::VirtualInput& controls = world().Get<eng::VirtualInput>();
    const eng::Input& keys = controls.device();
    return keys.GetKeyDown("e") || keys.GetKeyDown("return") || controls.GetButtonDown(input::kFire1) ||
           controls.GetButtonDown(input::kJump);
}

void AnimateText::Update() {
    eng::Text* widget = textUI.get();
    if (!widget) return;
    // Read before the typing check, because a finished text must still accept the press that moves
    // on.
    if (PageKeyDown() && startedFrame_ != world().time.frameCount) DoneText();
    if (!begin) return;
    // At most one letter per frame, and leftover time is dropped. With a letter delay of 0.05 and
    // frames of 0.02 s, wait reaches 0.06 after three frames and the fourth prints.
    if (wait >= Reading::Of(world()).LetterDelay(delay)) {
        if (size_t(i) < wordComplete.size()) {
            showText.push_back(wordComplete[size_t(i++)]);
            if (showText.back() != ' ') PlayInterfaceClick(world());
        }
        wait = 0;
        if (size_t(i) >= wordComplete.size()) begin = false;
    } else {
        wait += world().time.unscaledDeltaTime;
    }
    widget->text = showText;
}

void AnimateText::DoneText() {
    if (begin) {
        showText = wordComplete;
        i = int(wordComplete.size());
        begin = false;
        if (eng::Text* widget = textUI.get()) widget->text = showText;
        return;
    }
    if (EventSetting* step = source.get()) {
        PlayInterfaceClick(world());  // the page turns
        step->FinishDialogue();
    }
}

void AnimateText::Baga() {
    StartRoutine(DelayNextPage());
}

eng::Routine AnimateText::DelayNextPage() {
    world().time.timeScale = 1;
    co_await eng::Wait(1.5f);
    // Stops the typing where it stands; the letters still missing are not filled in.
    begin = false;
}

}  // namespace game
