#pragma once
// Before a scene unloads, a hero hidden inside one of its vehicles is shown again where
// it is, so the next scene's spawner places it (riders need no help: a mount that goes
// releases its rider itself).
#include "engine/core/system.h"

namespace game {

class VehicleGuard : public eng::System {
public:
    void SceneUnloading() override;
};

}  // namespace game
