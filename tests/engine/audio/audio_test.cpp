/*
 * Builds WAV files in memory, plays them through eng::AudioSource and checks how long a source
 * reports playing and what reaches the output device. Time moves only when a test steps the world,
 * so durations are measured on the world's unscaled clock and not by waiting. Tests about timing
 * run without a device, while those about voices, gain, pan and music first attach a recording
 * output and read what it was told. The order of attaching and playing matters, and one test
 * attaches it late on purpose.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/support/fixture.h"
#include "tests/support/recording_audio.h"

namespace {

using eng::AudioClip;
using eng::AudioSource;

// A RIFF/WAVE file of `frames` silent sample frames.
std::string Wav(int rate, int channels, int bits, int frames, int format = 1) {
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine: 22050
    // is 0x5622 and becomes 22 56 00 00.
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s += char(v & 0xff);
        s += char(v >> 8);
    };
    // Bytes in one sample frame across all channels: two channels of 32 bits give 8. Four-bit mono
    // rounds down to 0, which leaves that file's data chunk empty.
    const uint32_t block = uint32_t(channels * bits / 8);
    const uint32_t dataSize = block * uint32_t(frames);
    std::string w = "RIFF";
    // Everything after this size field: "WAVE" (4), the fmt chunk (8 + 16), the LIST chunk (8 + 4)
    // and the data chunk (8 + its bytes). It must be changed along with the chunks written below.
    u32(w, 4 + 8 + 16 + 8 + 4 + 8 + dataSize);
    w += "WAVE";
    w += "LIST";  // a chunk the reader must skip
    u32(w, 4);
    w += "INFO";
    w += "fmt ";
    u32(w, 16);
    u16(w, uint16_t(format));
    u16(w, uint16_t(channels));
    u32(w, uint32_t(rate));
    // Bytes per second, which follows from the rate and the frame size.
    u32(w, uint32_t(rate) * block);
    u16(w, uint16_t(block));
    u16(w, uint16_t(bits));
    w += "data";
    u32(w, dataSize);
    w.append(dataSize, '\0');
    return w;
}

class AudioTest : public test::WorldTest {
protected:
    // The files differ in rate, channels, sample format and length, so that a mix-up of two header
    // fields shows. Format 3 marks float samples and 1 whole-number PCM.
    AudioTest() {
        AddFile("sounds/t/half.wav", Wav(22050, 1, 16, 11025));      // 0.5 s
        AddFile("sounds/t/quarter.wav", Wav(8000, 2, 8, 2000));      // 0.25 s
        AddFile("sounds/t/long.wav", Wav(44100, 2, 32, 44100, 3));   // 1 s of float samples
    }
    const AudioClip& Clip(const char* name) {
        const AudioClip* c = world().assets().TryGet<AudioClip>(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // The default source holds the half-second clip and stays silent until a test plays it. Other
    // tests pass the inside of the "fields" object as JSON.
    AudioSource& Source(const std::string& fields = R"("clip": "audio:t/half", "playOnAwake": false)") {
        eng::GameObject& o = Spawn(R"({ "name": "Speaker", "components": [ { "type": "AudioSource", "fields": { )" +
                                   fields + " } } ] }");
        return *o.GetComponent<AudioSource>();
    }
    test::RecordingOutput& Record() { return test::RecordAudio(world()); }
    // Frames of `step` until the source stops; the seconds that took.
    double PlayingFor(AudioSource& s, float step) {
        // The unscaled clock keeps counting when the time scale is 0. The 10 s limit in the loop
        // below ends the wait for a source that never stops.
        double start = world().time.unscaledTimeExact;
        while (s.isPlaying() && world().time.unscaledTimeExact - start < 10) world().Step(step);
        return world().time.unscaledTimeExact - start;
    }
};

TEST_F(AudioTest, WavHeadersGiveRateChannelsAndLength) {
    struct Case {
        const char* name;
        int rate, channels;
        int64_t samples;
        float length;
    } cases[] = {{"t/half", 22050, 1, 11025, 0.5f}, {"t/quarter", 8000, 2, 2000, 0.25f}, {"t/long", 44100, 2, 44100, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip& clip = Clip(c.name);
        EXPECT_EQ(clip.frequency, c.rate);
        EXPECT_EQ(clip.channels, c.channels);
        // Samples are counted per channel: t/quarter has 2000 for its two channels, and 2000 /
        // 8000 gives the 0.25 s.
        EXPECT_EQ(clip.samples, c.samples);
        EXPECT_FLOAT_EQ(clip.length(), c.length);
        EXPECT_FALSE(clip.data.empty());
    }
}

TEST_F(AudioTest, BrokenWavFilesAreLoadErrorsNamingTheFile) {
    std::string good = Wav(22050, 1, 16, 100);
    // The header still promises 200 bytes of data, but only 190 follow.
    std::string cut = good.substr(0, good.size() - 10);
    std::string adpcm = Wav(22050, 1, 4, 100, 2);
    // Keeps the RIFF header (12 bytes), the LIST chunk (12) and the fmt chunk (24), and so ends
    // just before "data".
    std::string noData = good.substr(0, 12 + 12 + 24);
    struct Case {
        std::string bytes;
        const char* error;
    } cases[] = {{"not a sound", "not a RIFF/WAVE file"},
                 {cut, "the \"data\" chunk is cut short"},
                 {adpcm, "not PCM or 32-bit float samples"},
                 {noData, "no data chunk"}};
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "t/bad" + std::to_string(n++);
        SCOPED_TRACE(name);
        AddFile("sounds/" + name + ".wav", c.bytes);
        // Cleared for each case, so the last line belongs to this file's load.
        world().log.Clear();
        EXPECT_EQ(world().assets().TryGet<AudioClip>(name), nullptr);
        ASSERT_FALSE(world().log.lines().empty());
        const std::string& line = world().log.lines().back().text;
        EXPECT_NE(line.find("sounds/" + name + ".wav"), std::string::npos) << line;
        EXPECT_NE(line.find(c.error), std::string::npos) << line;
    }
    EXPECT_EQ(world().assets().TryGet<AudioClip>("t/absent"), nullptr);
    EXPECT_NE(world().log.lines().back().text.find("no audio named \"t/absent\""), std::string::npos);
}

TEST_F(AudioTest, ASourceReportsPlayingForExactlyItsClipsLength) {
    // The clip need not end on a frame's edge, and 1/60 and 0.1 are not exact in binary, so the
    // check below allows one step of difference.
    for (float step : {1.0f / 60.0f, 1.0f / 64.0f, 0.1f}) {
        SCOPED_TRACE(step);
        AudioSource& s = Source();
        EXPECT_FALSE(s.isPlaying());
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        EXPECT_NEAR(PlayingFor(s, step), 0.5, step + 1e-6);
        // The last frame that still reported playing began before the end.
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_F(AudioTest, AOneShotPlaysForItsOwnLengthOverTheMainClip) {
    AudioSource& s = Source();
    s.PlayOneShot(Clip("t/quarter"));
    EXPECT_TRUE(s.isPlaying());
    // 0.25 s is exactly 16 steps of 1/64 s, which is why the tolerance can be this tight.
    EXPECT_NEAR(PlayingFor(s, 1.0f / 64.0f), 0.25, 1e-6);
    s.Play();
    Seconds(0.125f, 1.0f / 64.0f);
    s.PlayOneShot(Clip("t/half"));  // outlasts the main clip by 0.125 s
    // The time is that of the main clip. The one-shot that has just started does not reset it.
    EXPECT_NEAR(s.time(), 0.125f, 1e-5f);
    // The main clip ends at 0.5 s and the one-shot at 0.125 + 0.5 = 0.625 s. Measured from now,
    // the source reports playing for another 0.5 s, so the longer of the two decides.
    EXPECT_NEAR(PlayingFor(s, 1.0f / 64.0f), 0.5, 1e-6);
}

TEST_F(AudioTest, ALoopPlaysUntilStoppedAndStopEndsOneShotsToo) {
    AudioSource& s = Source(R"("clip": "audio:t/quarter", "loop": true, "playOnAwake": false)");
    s.Play();
    s.PlayOneShot(Clip("t/long"));
    // The 1 s one-shot is over by now, so it is the loop that keeps the source playing.
    Seconds(2.0f, 1.0f / 64.0f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.0f, 0.02f);  // 2 s is a whole number of 0.25 s loops
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, SoundGoesOnWhileTheGameIsPausedAndWithoutADevice) {
    AudioSource& s = Source();
    s.Play();
    // No output is attached here and game time stands still, so only the world's unscaled clock
    // can bring the clip to its end.
    world().time.timeScale = 0;
    EXPECT_NEAR(PlayingFor(s, 1.0f / 64.0f), 0.5, 1e-6);
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    AudioSource& s = Source(R"("clip": "audio:t/long")");
    EXPECT_TRUE(s.isPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    // Enabling plays the clip again, because playOnAwake applies each time the source is enabled
    // and not only at the first.
    s.SetEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    AudioSource& silent = Source(R"("playOnAwake": true)");  // nothing to play
    EXPECT_FALSE(silent.isPlaying());
    silent.Play();
    EXPECT_FALSE(silent.isPlaying());
}

TEST_F(AudioTest, TheDeviceIsToldToPlayAndStopVoices) {
    test::RecordingOutput& out = Record();
    AudioSource& s = Source(R"("clip": "audio:t/half", "volume": 0.5, "playOnAwake": false)");
    s.Play();
    s.PlayOneShot(Clip("t/quarter"), 0.5f);
    ASSERT_EQ(out.voices.size(), 2u);
    EXPECT_EQ(out.voices[0].clip, &Clip("t/half"));
    EXPECT_FLOAT_EQ(out.voices[0].gain, 0.5f);
    // The source's volume times the one-shot's own: 0.5 × 0.5.
    EXPECT_FLOAT_EQ(out.voices[1].gain, 0.25f);
    s.volume = 1;
    world().Get<eng::AudioSystem>().volume = 0.8f;
    // Volume changes reach a voice that is already playing on the next frame: 1 × 0.8 for the main
    // clip.
    Frames(1);
    EXPECT_FLOAT_EQ(out.voices[0].gain, 0.8f);
    s.Play();  // again: the first voice stops and a new one starts
    // A stopped voice stays in the record, so indices keep their meaning: 0 is the first play, 1
    // the one-shot and 2 the second play.
    EXPECT_TRUE(out.voices[0].stopped);
    s.Stop();
    EXPECT_TRUE(out.voices[1].stopped);
    EXPECT_TRUE(out.voices[2].stopped);
}

TEST_F(AudioTest, WhatPlaysBeforeTheDeviceOpensMovesToIt) {
    // The first scene loads (music and ambience start) before the window opens the device.
    AudioSource& music = Source(R"("clip": "audio:t/long", "loop": true, "music": true, "volume": 0.5)");
    AudioSource& ambience = Source(R"("clip": "audio:t/long", "loop": true, "volume": 0.25)");
    AudioSource& done = Source(R"("clip": "audio:t/quarter")");
    // The source is set to loop, but only a one-shot is played on it. The flag must not make the
    // one-shot count as a loop that has to move to the device.
    AudioSource& shot = Source(R"("clip": "audio:t/long", "loop": true, "playOnAwake": false)");
    shot.PlayOneShot(Clip("t/half"));
    Seconds(0.3f);  // the quarter-second clip has ended
    ASSERT_TRUE(music.isPlaying() && ambience.isPlaying() && shot.isPlaying());
    ASSERT_FALSE(done.isPlaying());

    // Attached only now, after everything has started, so what it holds was handed over from
    // sources already playing.
    test::RecordingOutput& out = Record();
    const auto& sys = world().Get<eng::AudioSystem>();
    EXPECT_EQ(out.music, &Clip("t/long"));
    // Music and other sounds each have a volume of their own in the system, multiplied with the
    // overall volume and the source's.
    EXPECT_FLOAT_EQ(out.musicGain, 0.5f * sys.volume * sys.musicVolume);
    ASSERT_EQ(out.voices.size(), 1u) << "only the ambience's loop: the ended clip and the one-shot are not replayed";
    EXPECT_TRUE(out.voices[0].loop);
    EXPECT_FLOAT_EQ(out.voices[0].gain, 0.25f * sys.volume * sys.effectsVolume);
    // Stopping through the source shows that it took over the voice made on the new device.
    // Otherwise the loop could no longer be stopped.
    ambience.Stop();
    EXPECT_TRUE(out.voices[0].stopped) << "the new voice is the source's own";
}

TEST_F(AudioTest, SpatialSourcesFadeWithDistanceAndPanTowardsTheirSide) {
    test::RecordingOutput& out = Record();
    eng::GameObject& ears = world().CreateObject("Ears");
    ears.AddComponent<eng::AudioListener>();
    AudioSource& s = Source(R"("clip": "audio:t/long", "loop": true, "spatialBlend": 1, "minDistance": 2,
                               "maxDistance": 12, "playOnAwake": false)");
    // Gain falls in a straight line from minDistance to maxDistance. At 1 the source is within 2,
    // so it is 1; at 7 it is (12 - 7) / (12 - 2) = 0.5; at 20 it is beyond 12, so 0. Pan is 1 on
    // the right, -1 on the left and 0 straight ahead.
    struct Case {
        eng::Vec3 at;
        float gain, pan;
    } cases[] = {{{1, 0, 0}, 1.0f, 1.0f}, {{-7, 0, 0}, 0.5f, -1.0f}, {{0, 0, 20}, 0.0f, 0.0f}};
    s.Play();
    for (const Case& c : cases) {
        s.transform().SetPosition(c.at);
        // Gain and pan are worked out again during the frame, so a move is not heard before one
        // has run.
        Frames(1);
        EXPECT_NEAR(out.voices.back().gain, c.gain, 1e-5f);
        EXPECT_NEAR(out.voices.back().pan, c.pan, 1e-5f);
    }
    s.spatialBlend = 0;  // plain: full loudness, centred
    Frames(1);
    EXPECT_FLOAT_EQ(out.voices.back().gain, 1.0f);
    EXPECT_FLOAT_EQ(out.voices.back().pan, 0.0f);
}

TEST_F(AudioTest, ANewMusicTrackReplacesTheOnePlaying) {
    test::RecordingOutput& out = Record();
    AudioSource& first = Source(R"("clip": "audio:t/long", "music": true, "loop": true)");
    EXPECT_EQ(out.music, &Clip("t/long"));
    // Music goes to a channel of its own and takes no voice.
    EXPECT_TRUE(out.voices.empty());
    AudioSource& second = Source(R"("clip": "audio:t/half", "music": true)");
    EXPECT_EQ(out.music, &Clip("t/half"));
    // There is a single music channel, so the first source stops reporting playing as soon as the
    // second starts, although it was set to loop.
    EXPECT_FALSE(first.isPlaying());
    EXPECT_TRUE(second.isPlaying());
    first.Stop();  // no longer its channel: the new track plays on
    EXPECT_EQ(out.music, &Clip("t/half"));
    second.Stop();
    EXPECT_EQ(out.music, nullptr);
}

TEST_F(AudioTest, DestroyingASourceStopsItsVoices) {
    test::RecordingOutput& out = Record();
    AudioSource& s = Source(R"("clip": "audio:t/long")");
    world().Destroy(s.gameObject());
    // The check waits for one frame, so it does not require the voice to stop within Destroy
    // itself.
    Frames(1);
    ASSERT_EQ(out.voices.size(), 1u);
    EXPECT_TRUE(out.voices[0].stopped);
}

TEST_F(AudioTest, EveryShippedSoundLoads) {
    auto files = world().files().List("sounds", ".wav");
    EXPECT_FALSE(files.empty());
    for (const std::string& file : files) {
        if (file.rfind("sounds/t/", 0) == 0) continue;  // this test's own
        SCOPED_TRACE(file);
        // Drops the 7 characters of "sounds/" and the 4 of ".wav" and keeps any folders between,
        // as "t/half" from "sounds/t/half.wav".
        std::string name = file.substr(7, file.size() - 7 - 4);  // "sounds/<name>.wav"
        const AudioClip* clip = world().assets().TryGet<AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.0f);
    }
}

}  // namespace
