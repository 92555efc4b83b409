#pragma once
// A fingerprint of a world's state, for determinism checks: every live object's
// name, activity and pose, every component's reflected fields, and the random state.
#include <cstdint>

namespace eng {

class World;
uint64_t HashWorld(const World& world);

}  // namespace eng
