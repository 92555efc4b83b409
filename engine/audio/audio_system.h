#pragma once
// The per-world audio service: the sound device (null headless), the master
// volume and the listener, and the "audio:" asset kind.
#include <memory>
#include <vector>

#include "engine/audio/output.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/system.h"

namespace eng {

class World;
class AudioSource;
class AudioListener;
class AudioClip;

class AudioSystem : public System {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    float volume = 1;         // master loudness, 0 to 1
    float musicVolume = 1;    // music sources (AudioSource::music), 0 to 1, under the master
    float effectsVolume = 1;  // every other source, 0 to 1, under the master

    // The window replaces the null output with the device's; the system owns it. What
    // already plays moves to the new output: the main clips (the scene's music and
    // ambience, started as it loaded) start there from their beginning; one-shots under
    // way stay with the old device.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }

    // Updates what plays: loudness, pan, finished sounds.
    void EndFrame() override;

    // Used by sources and listeners.
    void Activate(AudioSource& source);
    void SetListener(AudioListener* listener);
    AudioListener* listener() const;
    // A sound of the interface (a press, a typed letter): as loud everywhere, at the
    // master and effects volumes, not tied to any source.
    void PlayInterface(const AudioClip& clip);
    // Makes `source` the music channel's owner; the previous owner stops.
    void TakeMusic(AudioSource& source);
    void ReleaseMusic(const AudioSource& source);

private:
    World& world_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<Ref<AudioSource>> playing_;
    Ref<AudioListener> listener_;
    Ref<AudioSource> musicOwner_;
};

}  // namespace eng
