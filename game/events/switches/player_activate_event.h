#pragma once
// The hero's forward probe: a ray from this object along its forward direction,
// checkDistance long. While it meets an object tagged "TriggerEvent" that carries a
// sequence, the label "[e] Check" shows (with the key named by triggerKey), and the
// key starts that sequence through its EventActivator's ActivateTrigger (which starts
// only KeyTrigger sequences). Nothing of it works while a scripted scene freezes the
// world. Place it on a child of the hero at chest height.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class GuiStyle;
}

namespace game {

class EventActivator;

class PlayerActivateEvent : public eng::Component {
public:
    std::string triggerKey = "e";
    float checkDistance = 1.5f;        // metres
    eng::Ref<eng::GameObject> player;  // the hero's root; filled on the first frame
    bool showUi = false;               // facing a sequence within reach
    eng::AssetRef<eng::GuiStyle> textStyle;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    // Starts the sequence the probe faces, if any.
    void ActivateEvent();
    static void Reflect(eng::Reflector<PlayerActivateEvent>& r);

private:
    // The sequence of the "TriggerEvent" object the ray meets, or null.
    EventActivator* Faced() const;
    std::string label_, labelKey_;  // the label, made again when the key changes
};

}  // namespace game
