#pragma once
namespace eng {
class World;
}

namespace game::vehicles {

// Cars, boats, seats and mounts.
void Register(eng::World& world);

}  // namespace game::vehicles
