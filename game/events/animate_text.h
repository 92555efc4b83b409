#pragma once
// Types one string into a retained text widget, for the dialogue steps of event
// sequences. E, Return, "Fire1" or "Jump" show the whole text at once; pressed again
// on a finished text, they tell the step that started it to move on
// (EventSetting::FinishDialogue on `source`). The press that started the text (the
// interaction that started its sequence) does not also complete it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class Text;
}

namespace game {

class EventSetting;

class AnimateText : public eng::Component {
public:
    eng::Ref<EventSetting> source;  // the step that started the text
    eng::Ref<eng::Text> textUI;     // the widget written to; absent: one on this object
    float wait = 0;                 // seconds since the last letter (unscaled)
    float delay = 0.05f;            // seconds between letters
    bool begin = false;             // typing
    std::string wordComplete;       // the whole text
    std::string showText;           // the text typed so far
    int i = 0;                      // next letter

    void Start() override;
    void Update() override;
    void StartAnimate(std::string strComplete);
    void DoneText();
    void Baga();
    eng::Routine DelayNextPage();

    static void Reflect(eng::Reflector<AnimateText>& r);

private:
    void FindWidget();
    bool PageKeyDown() const;

    int startedFrame_ = -1;
};

}  // namespace game
