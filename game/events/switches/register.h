#pragma once
namespace eng {
class World;
}

namespace game::events {

// The world switches and condition watchers (called from events::Register).
void RegisterSwitches(eng::World& world);

}  // namespace game::events
