/*
 * Tracks what a source plays by the world's unscaled clock, not by asking the device. Play and
 * PlayOneShot record a Voice, start it on the output and enter the source in the audio system's
 * list; Refresh then drops voices whose time is up and passes on changed levels. Sources in music
 * mode share one channel, whose owner the AudioSystem records.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace eng {

void AudioSource::Reflect(Reflector<AudioSource>& r) {
    ENG_FIELDS(r, clip, loop, volume, playOnAwake, music, spatialBlend, minDistance, maxDistance);
    ENG_METHODS(r, Play, Stop);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

double AudioSource::Now() const { return world().time.unscaledTimeExact; }

// A clip of 44100 frames at 44100 Hz counts as playing for one second, less kTimeSlack. A looping
// voice counts until its record is cleared.
bool AudioSource::Playing(const Voice& v) const {
    if (!v.clip) return false;
    return v.loop || Now() - v.start < double(v.clip->samples) / v.clip->frequency - kTimeSlack;
}

bool AudioSource::isPlaying() const {
    if (Playing(main_)) return true;
    for (const Voice& v : oneShots_)
        if (Playing(v)) return true;
    return false;
}

float AudioSource::time() const {
    if (!Playing(main_)) return 0;
    double t = Now() - main_.start;
    // Five seconds into a looping two-second clip gives 1.
    return main_.loop ? float(std::fmod(t, double(main_.clip->length()))) : float(t);
}

void AudioSource::Mix(const Voice& v, float& gain, float& pan) const {
    AudioSystem& sys = world().Get<AudioSystem>();
    gain = std::clamp(volume * v.scale, 0.0f, 1.0f) * std::clamp(sys.volume, 0.0f, 1.0f) *
           std::clamp(music ? sys.musicVolume : sys.effectsVolume, 0.0f, 1.0f);
    pan = 0;
    AudioListener* ears = sys.listener();
    float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    // Without a listener, or with no spatial blend, the sound stays centred at its plain volume.
    if (blend <= 0 || !ears) return;
    Vec3 to = transform().position() - ears->transform().position();
    float d = glm::length(to);
    float fall = d <= minDistance ? 1.0f
                 : d >= maxDistance ? 0.0f
                                    : 1.0f - (d - minDistance) / std::max(maxDistance - minDistance, 1e-6f);
    // With blend 0.5, distances 1 and 50 and the listener 25.5 away, `fall` is 1 - 24.5 / 49 = 0.5
    // and the gain is multiplied by 0.5 + 0.5 * 0.5 = 0.75.
    gain *= 1.0f - blend + blend * fall;
    // Skipped when source and listener practically coincide, where to / d has no meaningful
    // direction.
    if (d > 1e-4f) pan = glm::dot(to / d, ears->transform().right()) * blend;
}

// Stores the levels it sends, so Refresh can tell whether they changed. An id of 0 is kept too:
// the voice still runs its time, just silently.
VoiceId AudioSource::StartVoice(Voice& v) {
    Mix(v, v.sentGain, v.sentPan);
    return world().Get<AudioSystem>().output().Play(*v.clip, v.sentGain, v.sentPan, v.loop);
}

void AudioSource::Activate() {
    // Guards against a second entry in the system's list. Stop leaves the flag set, so a source
    // restarted before the next Refresh reuses its entry.
    if (active_) return;
    active_ = true;
    world().Get<AudioSystem>().Activate(*this);
}

void AudioSource::Play() {
    if (!clip) return;
    // Must come before main_ is overwritten, or the old voice's id would be lost and it could not
    // be stopped.
    StopMain();
    main_.clip = clip.get();
    main_.start = Now();
    main_.loop = loop;
    AudioSystem& sys = world().Get<AudioSystem>();
    if (music) {
        sys.TakeMusic(*this);
        // Remembers the channel actually used, since `music` may be changed while the clip plays.
        mainIsMusic_ = true;
        Mix(main_, main_.sentGain, main_.sentPan);
        sys.output().PlayMusic(*main_.clip, main_.sentGain, loop);
    } else {
        main_.id = StartVoice(main_);
    }
    Activate();
}

// Keeps the address of `c`, so the clip must outlive the voice.
void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    Voice v;
    v.clip = &c;
    v.start = Now();
    v.scale = volumeScale;
    v.id = StartVoice(v);
    // Reuse a finished entry before growing the list.
    auto done = std::find_if(oneShots_.begin(), oneShots_.end(), [this](const Voice& o) { return !Playing(o); });
    if (done != oneShots_.end()) *done = v;
    else oneShots_.push_back(v);
    Activate();
}

void AudioSource::StopMain() {
    if (!main_.clip) return;
    AudioSystem& sys = world().Get<AudioSystem>();
    if (mainIsMusic_) {
        sys.output().StopMusic();
        sys.ReleaseMusic(*this);
    } else if (main_.id) {
        sys.output().Stop(main_.id);
    }
    main_ = {};
    mainIsMusic_ = false;
}

// Does not stop the channel: the new owner's PlayMusic replaces the track, so just this source's
// record is cleared.
void AudioSource::LoseMusic() {
    main_ = {};
    mainIsMusic_ = false;
}

// Start times are left alone, so when the main clip ends still follows the original Play.
void AudioSource::Reconnect() {
    for (Voice& v : oneShots_) v.id = 0;  // they went with the old output
    if (!Playing(main_)) return;
    if (mainIsMusic_) {
        Mix(main_, main_.sentGain, main_.sentPan);
        world().Get<AudioSystem>().output().PlayMusic(*main_.clip, main_.sentGain, main_.loop);
    } else {
        main_.id = StartVoice(main_);
    }
}

void AudioSource::Stop() {
    StopMain();
    AudioOutput& out = world().Get<AudioSystem>().output();
    for (Voice& v : oneShots_)
        if (v.id && Playing(v)) out.Stop(v.id);
    oneShots_.clear();
}

bool AudioSource::Refresh() {
    AudioSystem& sys = world().Get<AudioSystem>();
    AudioOutput& out = sys.output();
    // Finished voices go first, so no levels are computed or sent for them.
    std::erase_if(oneShots_, [this](const Voice& v) { return !Playing(v); });
    for (Voice& v : oneShots_) {
        float gain, pan;
        Mix(v, gain, pan);
        // Calls the device just for a real change in level.
        if (v.id && (gain != v.sentGain || pan != v.sentPan)) out.SetVoice(v.id, gain, pan);
        v.sentGain = gain;
        v.sentPan = pan;
    }
    if (main_.clip && !Playing(main_)) {
        if (mainIsMusic_) sys.ReleaseMusic(*this);
        main_ = {};
        mainIsMusic_ = false;
    }
    if (main_.clip) {
        float gain, pan;
        Mix(main_, gain, pan);
        if (gain != main_.sentGain || pan != main_.sentPan) {
            if (mainIsMusic_) out.SetMusicGain(gain);
            else if (main_.id) out.SetVoice(main_.id, gain, pan);
        }
        main_.sentGain = gain;
        main_.sentPan = pan;
    }
    // The flag and the result must agree: the system drops the source on false, and a cleared flag
    // lets the next Play enter it again.
    active_ = isPlaying();
    return active_;
}

void AudioListener::OnEnable() { world().Get<AudioSystem>().SetListener(this); }
void AudioListener::OnDisable() {
    AudioSystem& sys = world().Get<AudioSystem>();
    // If another listener has taken over since, disabling this one leaves that one in place.
    if (sys.listener() == this) sys.SetListener(nullptr);
}

}  // namespace eng
