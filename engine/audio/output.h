#pragma once
// The sound device as the audio system sees it. Headless worlds use the null
// output; the window installs one on the platform's mixer. Every call returns at
// once; nothing here decides whether a source counts as playing (that follows the
// clip's length, device or not).
#include <cstdint>

namespace eng {

class AudioClip;

using VoiceId = uint32_t;  // 0: no voice

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts the clip at `gain` (0 to 1) and `pan` (-1 left to 1 right), until its
    // end or, when `loop`, until stopped. Returns an id that is never reused, or 0
    // when it cannot play (no device, no free channel, a clip without data).
    virtual VoiceId Play(const AudioClip& clip, float gain, float pan, bool loop) = 0;
    // Changing or stopping a voice that has already ended does nothing.
    virtual void SetVoice(VoiceId voice, float gain, float pan) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // The single music channel: a new track replaces the one playing.
    virtual void PlayMusic(const AudioClip& clip, float gain, bool loop) = 0;
    virtual void SetMusicGain(float gain) = 0;
    virtual void StopMusic() = 0;
};

// No device: plays nothing.
class NullAudioOutput final : public AudioOutput {
public:
    VoiceId Play(const AudioClip&, float, float, bool) override { return 0; }
    void SetVoice(VoiceId, float, float) override {}
    void Stop(VoiceId) override {}
    void PlayMusic(const AudioClip&, float, bool) override {}
    void SetMusicGain(float) override {}
    void StopMusic() override {}
};

}  // namespace eng
