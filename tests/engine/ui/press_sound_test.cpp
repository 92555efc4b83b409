// The interface's one voice: the default skin's press sound for a pressed button (drawn or
// a widget) and for typed letters, once a frame, at the master and effects volumes.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/widgets.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/recording_audio.h"

namespace {

using uitest::UiTest;
namespace gui = eng::gui;

class PressSound : public UiTest {
protected:
    PressSound() : out(test::RecordAudio(world())) {
        auto& audio = world().Get<eng::AudioSystem>();
        audio.volume = 0.5f;
        audio.effectsVolume = 0.8f;
        audio.musicVolume = 0.1f;  // no part of the interface's loudness
    }
    size_t Voices() const { return out.voices.size(); }
    test::RecordingOutput& out;
};

TEST_F(PressSound, APressedButtonSoundsOnceHoweverManyAnswerItAndAMissIsSilent) {
    const eng::AudioClip* click = ui().defaultSkin().pressSound.get();
    ASSERT_NE(click, nullptr) << "the shipped default skin names the interface's voice";
    Probe([&] {
        // A button whose click also opens a window: the opening's press is the same one.
        if (gui::Button({100, 100, 200, 60}, "Open")) ui().Press();
    });
    Frames(1);
    Tap(CenterOf(drawn().FindButton("Open")));
    ASSERT_EQ(Voices(), 1u);
    EXPECT_EQ(out.voices[0].clip, click);
    EXPECT_FLOAT_EQ(out.voices[0].gain, 0.4f);
    EXPECT_FLOAT_EQ(out.voices[0].pan, 0.0f);
    EXPECT_FALSE(out.voices[0].loop);

    Tap(FromTop(700, 500));  // nothing there
    EXPECT_EQ(Voices(), 1u);
    Tap(CenterOf(drawn().FindButton("Open")));
    EXPECT_EQ(Voices(), 2u) << "a later press sounds again";
}

TEST_F(PressSound, TypedLettersSoundOncePerFrameAndFocusingAFieldIsSilent) {
    std::string name;
    Probe([&] { gui::TextField({100, 100, 200, 30}, name, 8); });
    Frames(1);
    Click(FromTop(150, 115));
    EXPECT_EQ(Voices(), 0u);
    Play(eng::InputSession().Text("ab").Frame().Text("c").Frame().Frame());
    EXPECT_EQ(name, "abc");
    EXPECT_EQ(Voices(), 2u);
}

TEST_F(PressSound, AWidgetButtonSoundsOnlyWhileInteractable) {
    eng::GameObject& o = Spawn(R"({ "name": "Ok", "components": [ { "type": "Button" } ] })");
    auto& button = *o.GetComponent<eng::Button>();
    button.Press();
    EXPECT_EQ(Voices(), 1u);
    Frames(1);
    button.interactable = false;
    button.Press();
    EXPECT_EQ(Voices(), 1u);
}

}  // namespace
