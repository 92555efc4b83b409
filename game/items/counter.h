#pragma once
// What a panel shop or a panel crafting station needs around it in a scene: a counter
// that offers the hero's prompt ("[E] Trade") while the hero stands in its trigger volume
// and sends `message` to its own object when pressed (the panel component beside it
// opens; the offer is withdrawn while the game is paused, so it never sits over the open
// window), and a switch that panel buttons call to show or hide a panel.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace eng {
class Collider;
}

namespace game {

class ServiceCounterC : public eng::Component {
public:
    std::string caption = "Trade";     // the prompt reads "[E] " and this
    std::string message = "OpenShop";  // sent to this object when the prompt is pressed

    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    static void Reflect(eng::Reflector<ServiceCounterC>& r);

private:
    void Offer(bool on);
    eng::Ref<eng::GameObject> hero_;  // inside the volume
    bool offered_ = false;
};

// On a panel object: buttons bound to Show or Hide change whether it is active.
class PanelSwitchC : public eng::Component {
public:
    void Show();
    void Hide();
    static void Reflect(eng::Reflector<PanelSwitchC>& r);
};

}  // namespace game
