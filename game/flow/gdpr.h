#pragma once
// Start-up of the advertising service. The shipped service is offline: there is nothing
// to consent to, so the consent card it would ask for is a card of the game's own.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class GDPRS : public eng::Component {
public:
    void Start() override;
    static void Reflect(eng::Reflector<GDPRS>&) {}
};

}  // namespace game
