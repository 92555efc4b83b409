// Sound out through SDL2_mixer, on SDL's dummy audio driver (no speaker needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/reflect.h"
#include "engine/platform/sdl_audio.h"
#include "tests/support/fixture.h"

namespace {

// A mono 16-bit WAV file of `frames` samples of a square wave.
std::string SquareWav(int frames, int rate = 22050) {
    // Both helpers append the integer's bytes as they lie in memory; on a little-endian machine
    // that is the order a WAV file uses.
    auto u32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    std::string data;
    // The sign changes every 25 samples, so one period is 50 samples: 441 Hz at the default rate.
    // The cast keeps the bit pattern of -8000, which a reader takes as a signed sample.
    for (int i = 0; i < frames; ++i) u16(data, uint16_t((i / 25) % 2 ? 8000 : -8000));
    std::string w = "RIFF";
    // The RIFF size leaves out the first eight bytes: 36 bytes of remaining header plus the
    // samples. For 22050 frames that is 36 + 44100 = 44136.
    u32(w, uint32_t(36 + data.size()));
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);
    u16(w, 1);
    u32(w, uint32_t(rate));
    // Bytes per second: one channel of two bytes a sample, so 44100 at the default rate. It must
    // agree with the block size of 2 and the 16 bits written next.
    u32(w, uint32_t(rate * 2));
    u16(w, 2);
    u16(w, 16);
    w += "data";
    u32(w, uint32_t(data.size()));
    return w + data;
}

class SoundTest : public test::WorldTest {
protected:
    void SetUp() override {
        // Has to come before Open, because SDL reads the variable when it chooses its audio
        // driver. The last argument replaces a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        out_ = eng::SdlMixerOutput::Open(&error);
        // The skip returns from SetUp, so the clip stays unread and the test body does not run;
        // TearDown then resets an empty pointer, which is harmless.
        if (!out_) GTEST_SKIP() << "no SDL audio: " << error;
        eng::LoadContext ctx(world(), "test.wav");
        eng::ReadWav(clip_, SquareWav(22050), ctx);
    }
    // clip_ is declared after out_ and would be destroyed first; the reset here ends the output
    // while the clip it was given still exists.
    void TearDown() override { out_.reset(); }

    std::unique_ptr<eng::SdlMixerOutput> out_;
    eng::AudioClip clip_;
};

TEST_F(SoundTest, VoicesGetFreshIdsAndStoppedOrUnknownVoicesAreIgnored) {
    ASSERT_NEAR(clip_.length(), 1.0f, 1e-3f);
    eng::VoiceId a = out_->Play(clip_, 0.5f, -1, false);
    // This voice loops, so it cannot run out before the checks below; Stop is what ends it.
    eng::VoiceId b = out_->Play(clip_, 1, 0.5f, true);
    EXPECT_NE(a, 0u) << "the WAV decodes and plays";
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(out_->IsPlaying(a));
    EXPECT_TRUE(out_->IsPlaying(b));
    out_->SetVoice(b, 0.2f, 0);
    out_->Stop(b);
    EXPECT_FALSE(out_->IsPlaying(b));
    EXPECT_TRUE(out_->IsPlaying(a));
    out_->Stop(b);            // stopping twice does nothing
    out_->SetVoice(b, 1, 1);  // nor does changing a stopped voice
    out_->SetVoice(9999, 1, 1);
    eng::VoiceId c = out_->Play(clip_, 1, 0, false);
    EXPECT_GT(c, b) << "ids are never reused";

    eng::AudioClip empty;
    // Id 0 stands for no voice, which is why the checks above compare real voices with it.
    EXPECT_EQ(out_->Play(empty, 1, 0, false), 0u) << "a clip without data cannot play";
}

TEST_F(SoundTest, FocusLossPausesEverythingAndFocusResumes) {
    out_->PlayMusic(clip_, 0.8f, true);
    eng::VoiceId v = out_->Play(clip_, 1, 0, true);
    ASSERT_NE(v, 0u);
    out_->SetPaused(true);
    EXPECT_TRUE(out_->IsPaused(v));
    // Started between the two SetPaused calls: it must take on the pause already in force and then
    // be released together with the older voice.
    eng::VoiceId late = out_->Play(clip_, 1, 0, false);
    EXPECT_TRUE(out_->IsPaused(late)) << "a sound started while paused waits paused";
    out_->SetPaused(false);
    EXPECT_FALSE(out_->IsPaused(v));
    EXPECT_FALSE(out_->IsPaused(late));
    EXPECT_TRUE(out_->IsPlaying(late));
    out_->SetMusicGain(0.3f);
    out_->StopMusic();
    // The second call finds no music left to stop and must be harmless.
    out_->StopMusic();
}

}  // namespace
