#pragma once
// Installs the animation area into a world: the AnimationSystem, the Animation
// and Animator component types and the "clip:" and "animator:" asset kinds.
namespace eng {

class World;
struct EngineOptions;

void InstallAnim(World& world, const EngineOptions& options);

}  // namespace eng
