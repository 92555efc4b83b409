/*
 * Installs a recorder as a world's sound output.
 */
#include "tests/support/recording_audio.h"

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace test {

RecordingOutput& RecordAudio(eng::World& world) {
    auto out = std::make_unique<RecordingOutput>();
    // Taken before the move leaves `out` empty; ownership passes on below.
    RecordingOutput& ref = *out;
    world.Get<eng::AudioSystem>().SetOutput(std::move(out));
    return ref;
}

}  // namespace test
