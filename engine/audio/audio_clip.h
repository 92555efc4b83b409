#pragma once
// Sound clips, loaded from WAV files: "audio:sfx/hit" is content/sounds/sfx/hit.wav.
// The engine needs only a clip's length; the file's bytes are kept for the sound
// device, which decodes them itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/assets.h"

namespace eng {

class AudioClip : public Asset {
public:
    static constexpr const char* kKind = "audio";

    int frequency = 0;     // sample frames per second
    int channels = 0;      // 1 mono, 2 stereo, ...
    int64_t samples = 0;   // sample frames (per channel)
    std::string data;      // the whole file, for the device

    float length() const { return frequency > 0 ? float(double(samples) / frequency) : 0.0f; }
};

// Reads the header of a RIFF/WAVE file (PCM 8, 16, 24 or 32 bit, or 32-bit float).
// Fails through ctx when the bytes are not such a file or are cut short.
void ReadWav(AudioClip& clip, std::string bytes, LoadContext& ctx);

}  // namespace eng
