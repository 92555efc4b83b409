#pragma once
// The developer overlay's view of the event sequences under way: one line each with
// its object, the current step, the step's action and what it waits for.
#include <string>

namespace eng {
class World;
}

namespace game {

// Appends the lines ("(none)" when no sequence is under way).
void WriteRunningSequences(eng::World& world, std::string& text);

}  // namespace game
