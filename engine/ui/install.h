#pragma once
// Adds the interface (Interface) to a world: the immediate-mode pass, the retained
// widget and on-screen control component types, and the font, skin, style and sprite
// asset kinds. Needs the input area installed first.
namespace eng {

class World;
struct EngineOptions;

void InstallUi(World& world, const EngineOptions& options);

}  // namespace eng
