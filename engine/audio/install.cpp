/*
 * Registers the audio system, its two component types and a loader that turns an asset name into a
 * parsed WAV file.
 */
#include "engine/audio/install.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace eng {

void InstallAudio(World& world, const EngineOptions&) {
    world.AddSystem<AudioSystem>(world);
    ENG_COMPONENT(world.registry(), AudioSource);
    ENG_COMPONENT(world.registry(), AudioListener);
    world.assets().RegisterKind(AudioClip::kKind, [&world](std::string_view name, LoadContext&) {
        std::string file = "sounds/" + std::string(name) + ".wav";
        std::optional<std::string> bytes = world.files().Read(file);
        // A null result means the file could not be read, which Assets::Get reports as a missing
        // name; malformed content fails inside ReadWav instead.
        if (!bytes) return std::unique_ptr<Asset>();
        auto clip = std::make_unique<AudioClip>();
        LoadContext fileCtx(world, file);
        ReadWav(*clip, std::move(*bytes), fileCtx);
        return std::unique_ptr<Asset>(std::move(clip));
    });
}

}  // namespace eng
