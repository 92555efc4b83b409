#pragma once
// Installs the audio area into a world: the AudioSystem with the null output,
// the AudioSource and AudioListener component types and the "audio:" asset kind.
namespace eng {

class World;
struct EngineOptions;

void InstallAudio(World& world, const EngineOptions& options);

}  // namespace eng
