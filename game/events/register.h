#pragma once
namespace eng {
class World;
}

namespace game::events {

// Dialogue and scripted events.
void Register(eng::World& world);
// The world switches and condition watchers (game/events/switches/), called from Register.
void RegisterSwitches(eng::World& world);

}  // namespace game::events
