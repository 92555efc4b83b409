#pragma once
// A sound device that plays nothing and keeps what the audio system asked of it.
#include <vector>

#include "engine/audio/output.h"

namespace eng {
class AudioClip;
class World;
}  // namespace eng

namespace test {

// Records what the audio system asks of the device.
class RecordingOutput : public eng::AudioOutput {
public:
    struct Voice {
        const eng::AudioClip* clip;
        float gain, pan;
        bool loop, stopped;
    };
    std::vector<Voice> voices;  // index + 1 is the voice id
    const eng::AudioClip* music = nullptr;
    float musicGain = 0;

    eng::VoiceId Play(const eng::AudioClip& clip, float gain, float pan, bool loop) override {
        voices.push_back({&clip, gain, pan, loop, false});
        return eng::VoiceId(voices.size());
    }
    void SetVoice(eng::VoiceId v, float gain, float pan) override {
        voices[v - 1].gain = gain;
        voices[v - 1].pan = pan;
    }
    void Stop(eng::VoiceId v) override { voices[v - 1].stopped = true; }
    void PlayMusic(const eng::AudioClip& clip, float gain, bool) override {
        music = &clip;
        musicGain = gain;
    }
    void SetMusicGain(float gain) override { musicGain = gain; }
    void StopMusic() override { music = nullptr; }
};

// Puts a RecordingOutput in place of the world's sound device.
RecordingOutput& RecordAudio(eng::World& world);

}  // namespace test
