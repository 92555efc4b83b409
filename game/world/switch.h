#pragma once
// An animated on/off switch on an interface button: a click flips `isOn` and slides
// the handle (the slider of the button's first child) to 1 or 0, then shows the
// matching picture. The button takes no clicks while the handle slides. The slide
// runs in unscaled time, so switches work inside windows that pause the game.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace eng {
class Button;
class Image;
class Slider;
class Sprite;
}  // namespace eng

namespace game {

class Switch : public eng::Component {
public:
    eng::Ref<eng::Image> switchHandle;  // shows switchOn or switchOff after a slide
    eng::AssetRef<eng::Sprite> switchOn, switchOff;
    bool isOn = false;

    void Awake() override;
    void OnClickSwitchButton();
    static void Reflect(eng::Reflector<Switch>& r);

private:
    eng::Routine Slide();
    eng::Ref<eng::Button> button_;
    eng::Ref<eng::Slider> slider_;
};

}  // namespace game
