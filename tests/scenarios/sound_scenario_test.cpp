// What the player hears: the hero's jumps, landings, quests, check points and rides, a
// tune of its own in every scene, the Warden's when the throne room is entered, and the
// mix at its loudest: a combo swing with the hero's shout, a monster hit and killed
// (its cry, the impact, its death and the coin it drops), a pickup, a footstep and a level
// up, over the city's music and ambience at the fountain, every volume setting full. It
// runs through the real path: sources, the audio system and SDL_mixer (on SDL's disk
// driver, which mixes as fast as it can) into the master limiter, whose meter is read.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/limiter.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_audio.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/feedback.h"
#include "game/combat/status.h"
#include "game/control/top_down_controller.h"
#include "game/core/hero.h"
#include "game/core/sound.h"
#include "engine/input/session.h"
#include "game/events/event_activator.h"
#include "game/quests/quest_stat.h"
#include "game/vehicles/mount_controller.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"
#include "tests/support/recording_audio.h"

namespace {

using eng::AudioClip;
using eng::AudioSource;
using eng::Vec3;

// RMS of a mono 8- or 16-bit PCM clip, in decibels of full scale.
float RmsDb(const AudioClip& clip) {
    const std::string& b = clip.data;
    size_t at = 12;
    uint32_t size = 0;
    int bits = 0;
    while (at + 8 <= b.size()) {
        std::memcpy(&size, b.data() + at + 4, 4);
        if (b.compare(at, 4, "fmt ") == 0) bits = uint8_t(b[at + 22]);
        if (b.compare(at, 4, "data") == 0) break;
        at += 8 + size + (size & 1);
    }
    EXPECT_EQ(clip.channels, 1);
    double sum = 0;
    const int64_t n = clip.samples;
    for (int64_t i = 0; i < n; ++i) {
        const char* s = b.data() + at + 8 + i * (bits / 8);
        double v = bits == 8 ? (uint8_t(*s) - 128) / 128.0 : int16_t(uint8_t(s[0]) | uint8_t(s[1]) << 8) / 32768.0;
        sum += v * v;
    }
    return float(10 * std::log10(std::max(sum / double(std::max<int64_t>(n, 1)), 1e-12)));
}

class LoudestMoment : public test::WorldTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        std::string error;
        std::unique_ptr<eng::SdlMixerOutput> out = eng::SdlMixerOutput::Open(&error);
        if (!out) GTEST_SKIP() << "no SDL audio: " << error;
        mixer_ = out.get();
        world().Get<eng::AudioSystem>().SetOutput(std::move(out));
    }

    // What one sound plays at: its clip and its source's volume.
    struct Heard {
        std::string what;
        const AudioClip* clip;
        float volume;
    };
    void OneShot(const std::string& what, eng::GameObject& on, const eng::AssetRef<AudioClip>& clip) {
        ASSERT_TRUE(clip) << what;
        game::PlayOneShotOn(on, clip);
        heard_.push_back({what, clip.get(), on.GetComponent<AudioSource>()->volume});
    }
    // A template whose source plays as it wakes (the swing, the pickup, a corpse).
    eng::GameObject& Spawned(const std::string& what, const char* templ, Vec3 at) {
        eng::GameObject* o = world().Instantiate(world().templates().TryGet(templ), at, eng::kIdentity);
        EXPECT_NE(o, nullptr) << templ;
        AudioSource* s = o->GetComponentInChildren<AudioSource>();
        EXPECT_TRUE(s && s->isPlaying()) << what;
        heard_.push_back({what, s->clip.get(), s->volume});
        return *o;
    }
    // Waits for `seconds` of mixed sound after the meter was reset.
    eng::Limiter::Meter Mixed(float seconds) {
        eng::Limiter& limiter = mixer_->limiter();
        limiter.ResetMeter();
        mixer_->SetPaused(false);
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (limiter.meter().frames < int64_t(seconds * 44100) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mixer_->SetPaused(true);
        return limiter.meter();
    }

    eng::SdlMixerOutput* mixer_ = nullptr;
    std::vector<Heard> heard_;
};

TEST_F(LoudestMoment, NothingClipsTheLimiterDipsLittleAndEverySoundSitsInItsBandOverTheMusic) {
    ASSERT_TRUE(world().LoadScene("City"));
    Frames(2);
    eng::GameObject* hero = game::FindHero(world());
    ASSERT_NE(hero, nullptr);
    hero->transform().SetPosition({0, 0.05f, -3.5f});  // by the fountain
    Frames(30);                                       // the camera comes round behind
    const AudioSource* music = world().Find("Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(music->isPlaying());

    auto& settings = world().Get<eng::AudioSystem>();
    settings.volume = settings.musicVolume = settings.effectsVolume = 1;  // every slider up
    Frames(1);
    mixer_->SetPaused(true);  // everything below starts together
    auto& attack = *hero->GetComponent<game::AttackTriggerC>();
    OneShot("combo shout", *hero, attack.sound.attackComboVoice[2]);
    Spawned("sword swing", "attacks/hero/SwordSwing", hero->transform().position());
    OneShot("footstep", *hero, hero->GetComponent<game::TopDownControllerC>()->walkingSound);
    OneShot("level up", *hero, hero->GetComponent<game::LevelUpFeedbackC>()->sound);
    eng::GameObject& slime = test::SpawnMonster(world(), "Slime", hero->transform().position() + Vec3(0, 0, 1.5f));
    auto& status = *slime.GetComponent<game::StatusC>();
    OneShot("monster cry", slime, status.hurtVoice);
    OneShot("impact", slime, slime.GetComponent<game::HitFeedbackC>()->hitSound);
    Spawned("monster death", "corpses/SlimeCorpse", slime.transform().position());
    Spawned("coin", "corpses/loot/Coin", slime.transform().position());
    Spawned("pickup", "items/PickupPopup", hero->transform().position());
    Frames(1);  // the sources send their gains and pans for where they stand

    eng::Limiter::Meter loud = Mixed(1.5f);
    ASSERT_GE(loud.frames, 44100) << "the mixer ran";
    const float peakDb = 20 * std::log10(loud.peakIn), reductionDb = -20 * std::log10(loud.minGain);
    std::printf("loudest moment: sum peaks at %.2f (%+.1f dBFS), the limiter takes off at most %.1f dB, "
                "the device gets at most %.2f\n", loud.peakIn, peakDb, reductionDb, loud.peakOut);
    EXPECT_LE(loud.peakOut, 1.0f) << "a sample past full scale clips";
    // Ten sounds starting in one frame may dip the mix for a breath; more means levels too hot.
    EXPECT_LE(reductionDb, 6.0f) << "a mix that leans on the limiter sounds squashed";

    // Each sound against the music, by RMS at its source's volume: clearly heard over it,
    // never drowning it (the footstep quieter: it repeats all the time).
    const float musicDb = RmsDb(*music->clip) + 20 * std::log10(music->volume);
    std::printf("music: %.1f dBFS RMS\n", musicDb);
    for (const Heard& h : heard_) {
        const float rel = RmsDb(*h.clip) + 20 * std::log10(h.volume) - musicDb;
        std::printf("  %-14s %+5.1f dB over the music\n", h.what.c_str(), rel);
        const bool step = h.what == "footstep";
        EXPECT_GE(rel, step ? -9.0f : -3.0f) << h.what << " is lost under the music";
        EXPECT_LE(rel, step ? 3.0f : 10.0f) << h.what << " drowns the music";
    }
}

// The music source playing after a scene has loaded (null when none plays).
const AudioSource* PlayingMusic(eng::World& world) {
    for (AudioSource* s : world.FindObjectsOfType<AudioSource>())
        if (s->music && s->isPlaying()) return s;
    return nullptr;
}

TEST(SceneMusic, EveryPlayedSceneOpensWithATuneOfItsOwn) {
    std::map<std::string, std::string> tuneOf;  // track: the scene that opens with it
    const std::vector<std::string> scenes = test::MakeWorld()->buildScenes();
    for (const std::string& scene : scenes) {
        if (scene.ends_with("Test")) continue;  // the renderer's and the cameras' test scenes
        SCOPED_TRACE(scene);
        auto world = test::MakeWorld();
        ASSERT_TRUE(world->LoadScene(scene));
        world->Step(1.0f / 60);
        const AudioSource* music = PlayingMusic(*world);
        ASSERT_NE(music, nullptr) << "no music plays";
        auto [it, fresh] = tuneOf.emplace(music->clip->name, scene);
        EXPECT_TRUE(fresh) << music->clip->name << " already opens " << it->second;
    }
}

TEST(SceneMusic, TheThroneRoomTakesOverFromTheCastlesMusic) {
    auto owned = test::MakeWorld();
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene("Castle"));
    world.Step(1.0f / 60);
    const AudioSource* music = PlayingMusic(world);
    ASSERT_NE(music, nullptr);
    const std::string castleTune = music->clip->name;
    eng::GameObject* hero = game::FindHero(world);
    ASSERT_NE(hero, nullptr);
    const eng::GameObject* start = world.Find("Boss Music Start");
    ASSERT_NE(start, nullptr);
    const Vec3 door = start->transform().position();
    hero->transform().SetPosition(door - Vec3(0, 0, 2));
    for (int f = 0; f < 10; ++f) world.Step(1.0f / 60);
    EXPECT_EQ(PlayingMusic(world)->clip->name, castleTune) << "outside the throne room";
    hero->transform().SetPosition(door);
    for (int f = 0; f < 10; ++f) world.Step(1.0f / 60);
    const AudioSource* now = PlayingMusic(world);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now->clip->name, castleTune);
    EXPECT_TRUE(now->loop);
}

TEST(HeroSounds, EachActionIsHeardOnTheHero) {
    auto owned = test::MakeWorld();
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene("BaseCamp"));
    for (int f = 0; f < 30; ++f) world.Step(1.0f / 60);
    eng::GameObject* hero = game::FindHero(world);
    ASSERT_NE(hero, nullptr);
    test::RecordingOutput& out = test::RecordAudio(world);
    auto& quests = *hero->GetComponent<game::QuestStatC>();
    const Vec3 at = hero->transform().position();
    eng::GameObject* strider = nullptr;

    struct Case {
        const char* action;
        std::function<void()> act;
        const char* heard;
    } cases[] = {
        {"jump", [&] { eng::InputPlayer(eng::InputSession().KeyDown("space").Frame().Frame().Frame().KeyUp("space").Frame()).Run(world); },
         "sfx/jump"},
        {"land", [&] { for (int f = 0; f < 90; ++f) world.Step(1.0f / 60); }, "sfx/land"},
        {"take a quest", [&] { quests.AddQuest(1); }, "sfx/quest_accept"},
        {"clear it", [&] { quests.Clear(1); }, "sfx/quest_clear"},
        {"touch a check point",
         [&] {
             world.Instantiate(world.templates().TryGet("flow/CheckPoint"), at, eng::kIdentity);
             for (int f = 0; f < 3; ++f) world.Step(1.0f / 60);
         },
         "sfx/checkpoint"},
        {"mount",
         [&] {
             strider = world.Instantiate(world.templates().TryGet("vehicles/Strider"), at + Vec3(3, 0, 0), eng::kIdentity);
             strider->GetComponent<game::MountControllerC>()->GetOn();
         },
         "sfx/board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const size_t before = out.voices.size();
        c.act();
        bool heard = false;
        for (size_t v = before; v < out.voices.size(); ++v) heard = heard || out.voices[v].clip->name == c.heard;
        EXPECT_TRUE(heard) << c.heard;
    }
}

}  // namespace
