#pragma once
// Adds the device input (Input) and the on-screen controls' source (VirtualInput)
// to a world, with the bindings of content/input.json.
namespace eng {

class World;
struct EngineOptions;

// Throws LoadError when content/input.json is broken; a missing file leaves no bindings
// (and says so in the log).
void InstallInput(World& world, const EngineOptions& options);

}  // namespace eng
