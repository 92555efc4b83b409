#pragma once
// Installs the audio area into a world: the AudioSystem with the null output,
// the AudioSource and AudioListener component types and the "audio:" asset kind.
#include "engine/engine.h"

namespace eng {

void InstallAudio(World& world, const EngineOptions& options);

}  // namespace eng
