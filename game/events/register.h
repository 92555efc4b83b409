#pragma once
namespace eng {
class World;
}

namespace game::events {

// Dialogue and scripted events.
void Register(eng::World& world);

}  // namespace game::events
