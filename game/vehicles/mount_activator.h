#pragma once
// On the hero (or a child of it): looks ahead for a mount. Facing one within
// `checkDistance`, the hero sees "Press [F] to ride." and "Fire1" gets on it. Nothing is
// looked for while the hero is on a mount or seat (GlobalConditionC.freezePlayer).
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace eng {
class GuiStyle;
}

namespace game {

class MountActivatorC : public eng::Component {
public:
    float checkDistance = 1.5f;              // reach of the look-ahead ray, metres
    eng::Ref<eng::GameObject> player;        // the rider; unset: the own root object
    bool showUi = false;                     // the prompt shows
    eng::AssetRef<eng::GuiStyle> textStyle;  // the prompt's style

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Reflect(eng::Reflector<MountActivatorC>& r);

private:
    eng::GameObject* MountAhead(bool pressed);
    bool logged_ = false;  // a hit of the press now held was logged
};

}  // namespace game
