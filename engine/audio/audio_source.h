#pragma once
// Audio sources play clips; the audio listener is where the player's ears are.
//
// A source counts as playing for its clip's length from the moment Play or
// PlayOneShot is called (forever for a looping clip, until Stop), in unscaled
// time: sound goes on while the game is paused. This holds with or without a
// sound device.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/output.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

class AudioSource : public Component {
public:
    AssetRef<AudioClip> clip;   // what Play plays
    bool loop = false;          // Play repeats the clip until Stop
    float volume = 1;           // 0 to 1
    bool playOnAwake = true;    // play `clip` whenever the source is enabled
    bool music = false;         // Play uses the device's single music channel (a newer track replaces it)
    float spatialBlend = 0;     // 0: as loud everywhere; 1: fades with distance from the listener, and pans
    float minDistance = 1;      // metres: full loudness up to here
    float maxDistance = 50;     // metres: silent from here (loudness falls linearly between)

    static void Reflect(Reflector<AudioSource>& r);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts `clip` from its beginning (again, if it plays). Without a clip nothing happens.
    void Play();
    // Plays `c` once over whatever this source plays, at volume × volumeScale.
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);
    // Stops everything this source plays, one-shots included.
    void Stop();
    // True while `clip` (from Play) or any one-shot still plays.
    bool isPlaying() const;
    float time() const;  // seconds into the clip started by Play; 0 when it does not play

    // The audio system's per-frame pass: drops finished sounds and updates the
    // device's loudness and pan. False once nothing plays.
    bool Refresh();

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double start = 0;   // unscaled time of Play
        float scale = 1;    // one-shot volume scale
        VoiceId id = 0;
        bool loop = false;
        float sentGain = -1, sentPan = 0;
    };
    double Now() const;
    bool Playing(const Voice& v) const;
    void Mix(const Voice& v, float& gain, float& pan) const;
    VoiceId StartVoice(Voice& v);
    void StopMain();
    void Activate();
    friend class AudioSystem;
    void LoseMusic();  // another source took the music channel
    void Reconnect();  // the output changed: start the main clip again on the new one

    Voice main_;
    bool mainIsMusic_ = false;
    std::vector<Voice> oneShots_;
    bool active_ = false;  // in the audio system's list of sources that play
};

// Marks the object whose position and orientation the spatial sources are heard from.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
