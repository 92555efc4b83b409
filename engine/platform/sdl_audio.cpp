/*
 * Plays clips as voices on mixer channels, plus one music stream, and limits the finished mix.
 * Open starts the device and hooks Impl::Master into the mixer, which from then on calls it on the
 * audio thread. Play records a voice id against the channel it got; later calls search for that
 * id, so they do nothing once the voice has ended. Impl holds the loaded chunks and music until
 * the destructor frees them.
 */
#include "engine/platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/limiter.h"

namespace eng {

namespace {
constexpr int kChannels = 32;
constexpr int kRate = 44100;
// Gain 1 gives 128, 0.5 gives 64, and louder gains stay at 128. The lower bound matters because
// SDL_mixer takes a negative volume as a query and changes nothing.
int Volume(float gain) {
    return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
}  // namespace

struct SdlMixerOutput::Impl {
    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks;  // decoded once per clip
    // Indexed by channel: the last voice started there, or 0. An entry is not cleared when its
    // voice ends, so readers must also ask the mixer.
    std::vector<VoiceId> channelVoice = std::vector<VoiceId>(kChannels, 0);
    VoiceId nextVoice = 1;
    Mix_Music* music = nullptr;
    Limiter limiter{kRate};
    int channels = 2;  // of the mix, as the device opened

    // The whole mix, summed in float, on its way to the device.
    static void Master(void* self, Uint8* stream, int bytes) {
        // Samples are 4-byte floats, so 8192 bytes in stereo are 8192 / 4 / 2 = 1024 frames.
        auto& impl = *static_cast<Impl*>(self);
        impl.limiter.Process(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)) / impl.channels,
                             impl.channels);
    }

    Mix_Chunk* Chunk(const AudioClip& clip) {
        auto it = chunks.find(&clip);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* c = clip.data.empty()
                           ? nullptr
                           : Mix_LoadWAV_RW(SDL_RWFromConstMem(clip.data.data(), int(clip.data.size())), 1);
        // A null result is stored too, so an empty or unreadable clip is not tried again.
        chunks.emplace(&clip, c);
        return c;
    }
    // The channel of a voice still playing, or -1.
    int ChannelOf(VoiceId v) const {
        if (v == 0) return -1;
        // A match alone proves nothing, as ids linger after the sound ends. Once a channel is
        // reused, its older id matches nowhere.
        for (int ch = 0; ch < kChannels; ++ch)
            if (channelVoice[size_t(ch)] == v) return Mix_Playing(ch) ? ch : -1;
        return -1;
    }
    static void Apply(int ch, float gain, float pan) {
        Mix_Volume(ch, Volume(gain));
        // Panning only lowers the far side: 0.5 gives left 128 and right 255, and centre leaves
        // both at 255.
        float p = std::clamp(pan, -1.0f, 1.0f);
        Mix_SetPanning(ch, Uint8(std::lround(255 * std::min(1.0f, 1 - p))),
                       Uint8(std::lround(255 * std::min(1.0f, 1 + p))));
    }
};

SdlMixerOutput::SdlMixerOutput() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlMixerOutput> SdlMixerOutput::Open(std::string* error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    // Float samples: the sum of loud voices keeps its true size until the limiter.
    if (Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) != 0) {
        if (error) *error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlMixerOutput> out(new SdlMixerOutput());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another channel count than the 2 asked for, and Master needs the
    // real one to count frames.
    Mix_QuerySpec(&rate, &format, &channels);
    out->impl_->channels = std::max(channels, 1);
    // Hooked last, because Master may run at once and reads the channel count set above.
    Mix_SetPostMix(&Impl::Master, out->impl_.get());
    return out;
}

SdlMixerOutput::~SdlMixerOutput() {
    // Unhook first, so the audio thread no longer reaches into Impl while it is torn down.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (impl_->music) Mix_FreeMusic(impl_->music);
    for (auto& [clip, chunk] : impl_->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlMixerOutput::Play(const AudioClip& clip, float gain, float pan, bool loop) {
    Mix_Chunk* chunk = impl_->Chunk(clip);
    if (!chunk) return 0;
    // Channel -1 takes a free one; with all 32 busy the call fails and the caller gets voice 0.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;
    if (paused_) Mix_Pause(ch);
    // A channel keeps the volume of its previous voice, so it is set for each new one.
    Impl::Apply(ch, gain, pan);
    VoiceId v = impl_->nextVoice++;
    impl_->channelVoice[size_t(ch)] = v;
    return v;
}

void SdlMixerOutput::SetVoice(VoiceId voice, float gain, float pan) {
    int ch = impl_->ChannelOf(voice);
    if (ch >= 0) Impl::Apply(ch, gain, pan);
}

void SdlMixerOutput::Stop(VoiceId voice) {
    int ch = impl_->ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlMixerOutput::PlayMusic(const AudioClip& clip, float gain, bool loop) {
    StopMusic();
    if (clip.data.empty()) return;
    // The clip's bytes outlive the music: assets live as long as their world.
    impl_->music = Mix_LoadMUS_RW(SDL_RWFromConstMem(clip.data.data(), int(clip.data.size())), 1);
    if (!impl_->music) return;
    Mix_VolumeMusic(Volume(gain));
    // Music counts plays, so 1 means once, where Mix_PlayChannel above counts extra repeats and
    // uses 0.
    Mix_PlayMusic(impl_->music, loop ? -1 : 1);
    if (paused_) Mix_PauseMusic();
}

void SdlMixerOutput::SetMusicGain(float gain) {
    Mix_VolumeMusic(Volume(gain));
}

void SdlMixerOutput::StopMusic() {
    if (!impl_->music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(impl_->music);
    impl_->music = nullptr;
}

Limiter& SdlMixerOutput::limiter() { return impl_->limiter; }

bool SdlMixerOutput::IsPlaying(VoiceId voice) const {
    return impl_->ChannelOf(voice) >= 0;
}

bool SdlMixerOutput::IsPaused(VoiceId voice) const {
    // A paused channel still counts as playing to the mixer, so ChannelOf finds it.
    int ch = impl_->ChannelOf(voice);
    return ch >= 0 && Mix_Paused(ch);
}

void SdlMixerOutput::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Play and PlayMusic read this flag, so sounds started during a pause wait for the same
    // resume.
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace eng
