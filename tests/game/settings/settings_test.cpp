// The player's settings: kept across a restart and applied at start, damaged keys,
// reset; the text speed as the dialogue reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/input/session.h"
#include "engine/input/virtual_input.h"
#include "engine/platform/prefs.h"
#include "game/core/reading.h"
#include "game/events/dialogue.h"
#include "game/settings/backlog.h"
#include "game/settings/settings.h"
#include "tests/game/settings/clicks.h"
#include "tests/support/fixture.h"

namespace {

using game::SettingRow;
using game::Settings;
using game::SettingValues;

// A store file of its own, for worlds started one after another on it.
class StoreFile {
public:
    // The process id in the name keeps test processes running side by side off each other's file,
    // and removing first means that each one starts empty.
    StoreFile() : path_(std::filesystem::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()) + ".db")) {
        Remove();
    }
    // Runs after the worlds are gone as long as the StoreFile is declared before them, since
    // locals are destroyed in reverse order.
    ~StoreFile() { Remove(); }
    std::string path() const { return path_.string(); }

private:
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + suffix);
    }
    std::filesystem::path path_;
};

// A value of the row's range other than its default.
SettingValues WithOtherValue(const SettingRow& row, SettingValues v) {
    // The kind says which of the row's member pointers is the one to use. For a float the value
    // lies a quarter of the way up the range, so 0 to 1 gives 0.25.
    switch (row.kind) {
        case SettingRow::Kind::Float: v.*row.floatField = row.min + (row.max - row.min) * 0.25f; break;
        case SettingRow::Kind::Flag: v.*row.flagField = !(v.*row.flagField); break;
        case SettingRow::Kind::Int:
            // Without a list of allowed values the row is a plain range, and one above its minimum
            // is taken.
            if (row.allowed.empty()) {
                v.*row.intField = int(row.min) + 1;
            } else {
                // The first allowed value is used unless it is the present one, then the last. A
                // list with a single value would leave the row unchanged, which the caller's
                // assertion would report.
                v.*row.intField = row.allowed.front() != v.*row.intField ? row.allowed.front() : row.allowed.back();
            }
            break;
    }
    return v;
}

TEST(SettingsRestartTest, EverySettingIsKeptAndReadBackAtTheNextStart) {
    StoreFile file;
    // Going through the table means that a row added later is tested without touching this code.
    for (const SettingRow& row : game::SettingRows()) {
        SettingValues changed;
        {
            auto world = test::MakeWorld(1, nullptr, file.path());
            Settings& s = Settings::Of(*world);
            changed = WithOtherValue(row, s.values());
            ASSERT_FALSE(changed == s.values()) << row.key;
            // There is no separate save step: Change has to be enough for the next world to find
            // the value.
            s.Change(changed);
        }
        auto world = test::MakeWorld(1, nullptr, file.path());
        // The whole set is compared, so a row that wrote over another row's key would fail as
        // well.
        EXPECT_TRUE(Settings::Of(*world).values() == changed) << row.key << " was not read back";
        // The rows share one file, so each is put back to leave the next one a set of defaults.
        Settings::Of(*world).ResetToDefaults();
    }
}

TEST(SettingsRestartTest, TheValuesReadAtStartAreAppliedToSoundScreenReadingAndTheCamera) {
    StoreFile file;
    // The three volumes are all different, so a mix-up between them would show.
    SettingValues v;
    v.masterVolume = 0.5f;
    v.musicVolume = 0.2f;
    v.effectsVolume = 0.7f;
    v.fullscreen = true;
    v.windowWidth = 1920;
    v.windowHeight = 1080;
    v.interfaceScale = 1.5f;
    v.textSpeed = int(game::TextSpeed::Instant);
    v.mouseSensitivity = 2;
    v.invertMouseY = true;
    v.touchSensitivity = 0.5f;
    v.invertTouchX = true;
    v.frameCap = 30;
    v.renderScale = 0.75f;
    {
        auto world = test::MakeWorld(1, nullptr, file.path());
        Settings::Of(*world).Change(v);
    }
    auto world = test::MakeWorld(1, nullptr, file.path());
    // The test does not touch Settings in this second world before these checks, nor does it run a
    // frame, so starting the world must itself apply the values.
    const auto& audio = world->Get<eng::AudioSystem>();
    EXPECT_FLOAT_EQ(audio.volume, 0.5f);
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.2f);
    EXPECT_FLOAT_EQ(audio.effectsVolume, 0.7f);
    const eng::Screen& screen = world->screen;
    EXPECT_FLOAT_EQ(screen.interfaceScale, 1.5f);
    EXPECT_TRUE(screen.display.fullscreen);
    EXPECT_EQ(screen.display.windowWidth, 1920);
    EXPECT_EQ(screen.display.maxFps, 30);
    EXPECT_FLOAT_EQ(screen.display.renderScale, 0.75f);
    EXPECT_GT(screen.display.version, 0) << "the window loop is told";
    EXPECT_TRUE(game::Reading::Of(*world).instant);

    eng::Input& in = world->Get<eng::Input>();
    // The first move only gives the mouse a known position, so the second one is a clean step of
    // 10 pixels each way.
    in.MouseMove({0, 0});
    world->Step(1.0f / 60);
    in.MouseMove({10, 10});
    world->Step(1.0f / 60);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 2.0f) << "10 px x 0.1 x sensitivity 2";
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2.0f) << "inverted";
    // Touch has a sensitivity of its own: 4 x 0.5 = 2, turned to -2 by the inverted X. The mouse's
    // factor of 2 must not come in.
    eng::VirtualInput& touch = world->Get<eng::VirtualInput>();
    touch.AddAxisDelta("Mouse X2", 4);  // shows in the next frame
    world->Step(1.0f / 60);
    EXPECT_FLOAT_EQ(touch.VirtualAxis("Mouse X2"), -2.0f) << "half as fast, inverted";
}

TEST(SettingsRestartTest, ADamagedKeyReadsAsItsDefaultWithOneLogLine) {
    // Each case breaks one stored key in its own way: a wrong type, a number outside the range,
    // infinity, a value that is not on offer, an unknown key name, or a binding without a keyboard
    // key. The lambdas capture nothing, which is what lets them be plain function pointers.
    struct Case {
        const char* key;
        void (*damage)(eng::PrefStore&, const char*);
    };
    const Case cases[] = {
        {"Settings.MasterVolume", [](eng::PrefStore& s, const char* k) { s.SetString(k, "loud"); }},
        {"Settings.MusicVolume", [](eng::PrefStore& s, const char* k) { s.SetFloat(k, 7); }},
        {"Settings.EffectsVolume",
         [](eng::PrefStore& s, const char* k) { s.SetFloat(k, std::numeric_limits<float>::infinity()); }},
        {"Settings.FrameCap", [](eng::PrefStore& s, const char* k) { s.SetInt(k, 45); }},
        {"Settings.Fullscreen", [](eng::PrefStore& s, const char* k) { s.SetInt(k, 3); }},
        {"Settings.InterfaceScale", [](eng::PrefStore& s, const char* k) { s.SetInt(k, 1); }},
        {"Bind.Interact", [](eng::PrefStore& s, const char* k) { s.SetString(k, "key:e|key:nosuchkey"); }},
        {"Bind.Menu", [](eng::PrefStore& s, const char* k) { s.SetString(k, "pad:start"); }},
    };
    for (const Case& c : cases) {
        StoreFile file;
        {
            auto world = test::MakeWorld(1, nullptr, file.path());
            Settings& s = Settings::Of(*world);
            SettingValues v = s.values();
            v.masterVolume = v.musicVolume = v.effectsVolume = 0.3f;  // not the defaults, so a fallback shows
            s.Change(v);
            // Comes after Change, which would otherwise write a good value over the damage.
            c.damage(world->Get<eng::PrefStore>(), c.key);
        }
        auto world = test::MakeWorld(1, nullptr, file.path());
        // The key is searched for with its quotes, so one that is only part of a longer name does
        // not count. Exactly one line is wanted: neither silence nor a repeat.
        int lines = 0;
        for (const auto& line : world->log.lines())
            lines += line.text.find(std::string("\"") + c.key + "\"") != std::string::npos;
        EXPECT_EQ(lines, 1) << c.key;
        const SettingValues defaults;
        const SettingValues& read = Settings::Of(*world).values();
        // These three were not changed in the first world, so the default is right in every case,
        // damaged or not.
        EXPECT_EQ(read.frameCap, defaults.frameCap) << c.key;
        EXPECT_EQ(read.fullscreen, defaults.fullscreen) << c.key;
        EXPECT_FLOAT_EQ(read.interfaceScale, defaults.interfaceScale) << c.key;
        // The effects volume was set to 0.3, so it must still be 0.3 when, say, the master volume
        // is damaged, and the default only when its own key is.
        EXPECT_FLOAT_EQ(read.effectsVolume, std::string(c.key) == "Settings.EffectsVolume" ? defaults.effectsVolume : 0.3f)
            << "only the damaged key falls back";
        EXPECT_TRUE(world->Get<eng::Input>().HasDefaultSources("e"));
        EXPECT_TRUE(world->Get<eng::Input>().HasDefaultSources("escape"))
            << "the pause menu read back without a key keeps its default";
    }
}

class SettingsTest : public test::WorldTest {};

TEST_F(SettingsTest, ResetPutsEveryValueAndBindingBackAndWritesThem) {
    Settings& s = Settings::Of(world());
    SettingValues v = s.values();
    v.masterVolume = 0.1f;
    v.leftHanded = true;
    s.Change(v);
    // Attack moves from J to F, which gives the reset a binding to undo.
    ASSERT_EQ(s.actions().Bind(*game::FindAction("Attack"), eng::InputSource::Key(eng::KeyFromName("f"))).kind,
              game::ActionMap::Outcome::Kind::Bound);
    s.ResetToDefaults();
    EXPECT_TRUE(s.values() == SettingValues{});
    EXPECT_TRUE(world().Get<eng::Input>().HasDefaultSources("j"));
    const eng::PrefStore& store = world().Get<eng::PrefStore>();
    // Values and bindings are reset differently in the store: the volume is written as its default
    // of 1, while the binding's key is removed, as having no key means the default.
    EXPECT_FLOAT_EQ(store.GetFloat("Settings.MasterVolume"), 1.0f);
    EXPECT_FALSE(store.HasKey("Bind.Attack"));
}

TEST_F(SettingsTest, TheTextSpeedPacesTheDialogueAndEveryPageIsKeptForTheLog) {
    game::Dialogue& d = *Spawn(R"({"name": "Talker", "components": [{"type": "DialogueC", "fields": {
        "message": [{"textLine1": "Hello there.", "textLine2": "Nice day."}, {"textLine1": "Bye."}]}}]})")
                             .GetComponent<game::Dialogue>();
    eng::GameObject& hero = world().CreateObject("Hero");
    hero.SetTag("Player");
    d.player = &hero;
    // Stands in for the hero walking up to the talker, so that NextPage can start the talk.
    d.enter = true;
    d.NextPage();
    Frames(3);
    // Three frames are too few to type the whole line, which shows that the pace is in force.
    EXPECT_NE(d.str[0], "Hello there.") << "typed letter by letter at the normal pace";

    SettingValues v = Settings::Of(world()).values();
    v.textSpeed = int(game::TextSpeed::Instant);
    Settings::Of(world()).Change(v);
    Frames(1);
    // The first page began at the normal pace, so this call finishes it and the next one moves on.
    d.NextPage();  // completes the first page
    Frames(1);
    d.NextPage();  // the second appears whole
    // Checked with no frame after NextPage: at instant speed the page is whole at once and nothing
    // is left to type.
    EXPECT_EQ(d.str[0], "Bye.");
    EXPECT_FALSE(d.begin);

    const auto& pages = game::Reading::Of(world()).pages();
    // The first page took two calls to get through but is recorded once.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].lines[1], "Nice day.");
    EXPECT_EQ(pages[1].lines[0], "Bye.");
}

TEST_F(SettingsTest, TheDialogueLogOpensOverPlayOrATalkAndGivesBackOnlyThePauseItMade) {
    eng::GameObject& log = Spawn(R"({"name": "Log", "components": [{"type": "DialogueBacklogC"}]})");
    auto& backlog = *log.GetComponent<game::DialogueBacklogC>();
    game::Reading::Of(world()).Record("Mara", {"Hello there.", "", "", ""});
    eng::InputPlayer(eng::InputSession().PressKey("l")).Run(world());
    EXPECT_TRUE(backlog.open);
    EXPECT_EQ(world().time.timeScale, 0) << "play pauses under the log";
    EXPECT_NE(test::Drawn(world(), "Hello there.", eng::DrawKind::Label), nullptr);
    // The same key closes the log, so it has to be read even while the time scale is 0.
    eng::InputPlayer(eng::InputSession().PressKey("l")).Run(world());
    EXPECT_FALSE(backlog.open);
    EXPECT_EQ(world().time.timeScale, 1);

    // The pause is made before the log opens, so the log finds the game already stopped. It must
    // remember that and not set the scale back to 1 on closing, or the game would run on behind
    // the talk.
    world().time.timeScale = 0;  // a talk holds the game paused
    backlog.Toggle();
    backlog.Toggle();
    EXPECT_EQ(world().time.timeScale, 0) << "closing the log leaves the talk's pause";
}

}  // namespace
