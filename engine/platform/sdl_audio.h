#pragma once
// Sound out through SDL2_mixer: voices on mixer channels and the music channel, summed
// in float at 44.1 kHz stereo and passed through the master limiter (engine/audio/limiter.h).
#include <memory>
#include <string>

#include "engine/audio/output.h"

namespace eng {

class Limiter;

class SdlMixerOutput : public AudioOutput {
public:
    // Null with `error` set when no sound device can be opened.
    static std::unique_ptr<SdlMixerOutput> Open(std::string* error);
    ~SdlMixerOutput() override;

    VoiceId Play(const AudioClip& clip, float gain, float pan, bool loop) override;
    void SetVoice(VoiceId voice, float gain, float pan) override;
    void Stop(VoiceId voice) override;
    void PlayMusic(const AudioClip& clip, float gain, bool loop) override;
    void SetMusicGain(float gain) override;
    void StopMusic() override;

    bool IsPlaying(VoiceId voice) const;  // started and not yet ended or stopped
    bool IsPaused(VoiceId voice) const;
    // Pauses every voice and the music (window focus lost), or resumes them.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // The master bus: its meter shows how loud the mix runs.
    Limiter& limiter();

private:
    struct Impl;
    SdlMixerOutput();
    std::unique_ptr<Impl> impl_;
    bool paused_ = false;
};

}  // namespace eng
