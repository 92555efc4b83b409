/*
 * Holds the world's sound output, the list of sources that play, the listener and the owner of the
 * music channel. Sources enter the list through Activate, and EndFrame refreshes them and removes
 * those that are done.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace eng {

AudioSystem::AudioSystem(World& world) : world_(world), output_(std::make_unique<NullAudioOutput>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    // A null argument selects the silent output, so output() has an object to return.
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    for (const Ref<AudioSource>& r : playing_)
        if (AudioSource* s = r.get()) s->Reconnect();
}

void AudioSystem::Activate(AudioSource& source) { playing_.push_back(Ref<AudioSource>(source)); }

void AudioSystem::PlayInterface(const AudioClip& clip) {
    output_->Play(clip, std::clamp(volume, 0.0f, 1.0f) * std::clamp(effectsVolume, 0.0f, 1.0f), 0, false);
}

void AudioSystem::SetListener(AudioListener* listener) { listener_ = Ref<AudioListener>(listener); }
AudioListener* AudioSystem::listener() const { return listener_.get(); }

void AudioSystem::TakeMusic(AudioSource& source) {
    AudioSource* owner = musicOwner_.get();
    // An owner that takes the channel again keeps its own record.
    if (owner && owner != &source) owner->LoseMusic();
    musicOwner_ = Ref<AudioSource>(source);
}

void AudioSystem::ReleaseMusic(const AudioSource& source) {
    // A source that has already lost the channel must not clear the new owner's claim.
    if (musicOwner_.get() == &source) musicOwner_.Reset();
}

void AudioSystem::EndFrame() {
    // A source leaves the list once nothing of it plays; a destroyed one is already silent.
    std::erase_if(playing_, [](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        return !s || !s->Refresh();
    });
}

}  // namespace eng
