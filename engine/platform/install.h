#pragma once
// Adds the PrefStore (on options.prefsPath, in memory when empty) and the
// advertising service to the world.
namespace eng {

class World;
struct EngineOptions;

void InstallPlatform(World& world, const EngineOptions& options);

}  // namespace eng
