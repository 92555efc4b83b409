// The dialogue page machine: typing, turning pages, finishing, pausing, the volume and
// the four variants' rows; AnimateText for event sequences.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/session.h"
#include "engine/physics/collider.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "engine/ui/widgets.h"
#include "game/core/interaction.h"
#include "game/events/animate_text.h"
#include "game/events/dialogue.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

// Counts the messages a talk's end sends.
class Listener : public eng::Component {
public:
    // DialogueTest reads this through Heard to check that the end of a talk sends its message once
    // and not again on later presses.
    int heard = 0;
    void Done() { ++heard; }
    // The dialogue knows its message only as the text "Done" in sendMsgWhenFinish, so the method
    // must be listed here to be found.
    static void Reflect(eng::Reflector<Listener>& r) { ENG_METHODS(r, Done); }
};

// Tests put a hero in range in two ways. InRange writes the dialogue's fields directly and needs
// no physics; the tests about entering, leaving and prompts spawn a real hero and run frames until
// the trigger volume notices it.
class DialogueTest : public test::WorldTest {
protected:
    DialogueTest() { world().registry().Add<Listener>("TestListener"); }

    // A talker of `type` with a trigger volume at `at`, pages as JSON.
    game::Dialogue& Talker(std::string_view type, std::string_view fields, eng::Vec3 at = {0, 0, 0}) {
        // The fields are pasted into the JSON as they are, so they must be valid members without
        // braces. The listener sits on the talker itself, because the end message goes to the
        // dialogue's own object.
        eng::GameObject& o = Spawn(std::string(R"({"name": "Talker", "components": [
            {"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}},
            {"type": "TestListener"},
            {"type": ")") + std::string(type) +
                                   R"(", "fields": {)" + std::string(fields) + "}}]}");
        o.transform().SetPosition(at);
        return *o.GetComponent<game::Dialogue>();
    }
    static constexpr const char* kTwoPages =
        R"("message": [{"textLine1": "Hello there."}, {"textLine1": "Bye."}], "sendMsgWhenFinish": "Done")";
    eng::GameObject& Hero() { return world().CreateObject("Hero"); }
    // A hero-tagged object the dialogue knows, as the volume would give it.
    void InRange(game::Dialogue& d) {
        // This hero is a bare object without a collider, so the talker's volume neither sees it
        // come nor go and the enter flag set below stays as the test wants it.
        eng::GameObject& h = Hero();
        h.SetTag("Player");
        d.player = &h;
        d.enter = true;
    }
    // One press of the page button followed by one frame, so that typing started by the press is
    // under way when the checks run.
    void Step(game::Dialogue& d) {
        d.NextPage();
        Frames(1);
    }
    int Heard(game::Dialogue& d) { return d.gameObject().GetComponent<Listener>()->heard; }
    float scale() { return world().time.timeScale; }
};

// The field s is the page number counted from 1, with 0 meaning no talk, and begin is true while a
// page is being typed. A page therefore takes two presses, one to complete it and one to turn it,
// unless it finishes typing by itself.
TEST_F(DialogueTest, TwoPagesTakeFourPressesAndFinishingResumesTimeAndSendsTheMessageOnce) {
    game::Dialogue& d = Talker("DialogueC", kTwoPages);
    InRange(d);
    Step(d);
    EXPECT_EQ(d.s, 1);
    EXPECT_TRUE(d.showGui);
    EXPECT_TRUE(d.begin) << "press 1 starts typing";
    EXPECT_EQ(scale(), 0);
    Step(d);
    EXPECT_FALSE(d.begin);
    EXPECT_EQ(d.str[0], "Hello there.") << "press 2 completes the page";
    EXPECT_EQ(d.s, 1);
    Step(d);
    EXPECT_EQ(d.s, 2) << "press 3 turns to page 2";
    Seconds(1);  // page 2 typed out meanwhile (unscaled time runs while paused)
    EXPECT_EQ(d.str[0], "Bye.");
    EXPECT_FALSE(d.begin);
    // A single press is enough here only because page 2 was already typed out. During typing the
    // same press would complete the page and leave the talk open.
    Step(d);
    EXPECT_TRUE(d.talkFinish) << "press 4 finishes a typed page";
    EXPECT_FALSE(d.showGui);
    EXPECT_EQ(d.s, 0);
    EXPECT_EQ(scale(), 1);
    EXPECT_EQ(Heard(d), 1);
    EXPECT_FALSE(d.enter) << "DialogueC needs the hero to come back";
    // The talk is over and the hero no longer counts as in range, so a further press must not send
    // the message again.
    Step(d);
    EXPECT_EQ(Heard(d), 1);
}

TEST_F(DialogueTest, FourEmptyLinesFinishTypingAfterFourStepsOfDelay) {
    game::Dialogue& d = Talker("DialogueQ", R"("delay": 0.1)");
    InRange(d);
    Step(d);
    ASSERT_TRUE(d.begin);
    // Each step waits `delay` and then takes one frame to act; 0.5 s is short of four steps.
    Seconds(0.4f);
    EXPECT_TRUE(d.begin);
    // This makes 0.6 seconds in all, enough for four waits of 0.1 plus the frame that follows
    // each. Empty lines are not skipped: each still costs one step of delay.
    Seconds(0.2f);
    EXPECT_FALSE(d.begin);
    for (const std::string& typed : d.str) EXPECT_EQ(typed, "");
}

TEST_F(DialogueTest, WithoutFreezeTimeTheGameRunsAndTheTurnSnapsAfterOneSecond) {
    game::Dialogue& d =
        Talker("DialogueC", R"("freezeTime": false, "npcLookPlayer": true)" + std::string(",") + kTwoPages);
    eng::GameObject& model = world().CreateObject("Model");
    d.mainModel = &model;
    InRange(d);
    // InRange has to come first, because it sets the player. The hero stands on the x axis, so a
    // model at the origin that faces it has a forward x of 1.
    d.player->transform().SetPosition({5, 0, 0});
    Step(d);
    EXPECT_EQ(scale(), 1);
    EXPECT_TRUE(d.rot);
    // The turn takes 1 second: it is still on at 0.9 and over at 1.1. The model must then face the
    // hero exactly, apart from rounding, however far the gradual turn had come.
    Seconds(0.9f);
    EXPECT_TRUE(d.rot);
    Seconds(0.2f);
    EXPECT_FALSE(d.rot);
    EXPECT_NEAR(model.transform().forward().x, 1, 1e-3) << "the model faces the hero";
    Step(d);
    Step(d);
    Step(d);
    Seconds(0.5f);
    Step(d);
    EXPECT_TRUE(d.talkFinish);
    EXPECT_EQ(scale(), 1);
}

TEST_F(DialogueTest, TalkingWhilePausedByAnotherWindowDoesNothingUnlessATalkIsUnderWay) {
    game::Dialogue& d = Talker("DialogueS", kTwoPages);
    InRange(d);
    // With time stopped and no talk open, Talking takes the pause to be another window's and
    // refuses to start. The page counter and the box must both stay untouched.
    world().time.timeScale = 0;
    d.Talking();
    EXPECT_EQ(d.s, 0);
    EXPECT_FALSE(d.showGui);
    world().time.timeScale = 1;
    d.Talking();
    Frames(1);
    EXPECT_EQ(d.s, 1);
    d.Talking();  // paused by the talk itself: it goes on
    Frames(1);
    EXPECT_FALSE(d.begin);
}

TEST_F(DialogueTest, AnEventInteractionHoldsThePages) {
    game::Dialogue& d = Talker("DialogueC", kTwoPages);
    InRange(d);
    // The flag is static and not tied to this talker, so it holds back both NextPage and Talking.
    // It is cleared again below, after which the same press opens page 1.
    game::EventActivator::onInteracting = true;
    Step(d);
    d.Talking();
    EXPECT_EQ(d.s, 0);
    game::EventActivator::onInteracting = false;
    Step(d);
    EXPECT_EQ(d.s, 1);
}

TEST_F(DialogueTest, VariantsDifferInWhetherAFinishedTalkStaysInRangeAndLeavingUndoesIt) {
    struct Case {
        const char* type;
        bool enterAfterFinish;
        bool leavingUndoes;
    };
    for (const Case c : {Case{"DialogueC", false, false}, Case{"DialogueQ", true, false},
                         Case{"DialogueS", true, false}, Case{"DialogueV", false, true}}) {
        SCOPED_TRACE(c.type);
        // The hero starts 20 units away, far outside the volume's radius of 2, and is moved in
        // later. That way enter is set by a real trigger entry, as it will be cleared by a real
        // exit.
        eng::GameObject& hero = test::SpawnHero(world(), test::HeroKind::Stick, {0, 0, -20});
        game::Dialogue& d = Talker(c.type, R"("message": [{"textLine1": "Hi"}])", {0, 0, 0});
        eng::GameObject& shown = world().CreateObject("Shown");
        eng::GameObject& hidden = world().CreateObject("Hidden");
        // Finishing a talk activates muncul and deactivates hilang, so each starts in the opposite
        // state to make the change visible. Only the variant with leavingUndoes puts them back
        // when the hero leaves.
        shown.SetActive(false);
        d.muncul = &shown;
        d.hilang = &hidden;
        Frames(2);
        hero.transform().SetPosition({0, 0, 0});
        Frames(3);
        ASSERT_TRUE(d.enter);
        // The first press starts the single page, a second is ample to type "Hi", and the next
        // press finishes the talk.
        Step(d);
        Seconds(1);
        Step(d);
        EXPECT_TRUE(d.talkFinish);
        EXPECT_TRUE(shown.activeSelf());
        EXPECT_FALSE(hidden.activeSelf());
        EXPECT_EQ(d.enter, c.enterAfterFinish);
        hero.transform().SetPosition({0, 0, -20});
        Frames(3);
        EXPECT_FALSE(d.enter);
        EXPECT_EQ(shown.activeSelf(), !c.leavingUndoes);
        EXPECT_EQ(hidden.activeSelf(), c.leavingUndoes);
        // Both objects go before the next variant, so that no earlier hero is left standing in the
        // new talker's volume.
        world().Destroy(hero);
        world().Destroy(d.gameObject());
        Frames(1);
    }
}

TEST_F(DialogueTest, ThePressOfEThatStartsATalkDoesNotAlsoCompleteItsFirstPage) {
    eng::GameObject& hero = test::SpawnHero(world(), test::HeroKind::Stick, {0, 0, 0});
    game::Dialogue& d = Talker("DialogueC", R"("speakerName": "Mara", )" + std::string(kTwoPages), {0, 0, 1});
    Frames(3);
    ASSERT_NE(game::PromptOf(hero), nullptr);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "[E] Talk to Mara");
    // The prompt that starts the talk and the box that turns its pages both respond to this key.
    // One press must count once: page 1 is open but still typing, and only the press after it
    // completes the text.
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    EXPECT_EQ(d.s, 1);
    EXPECT_TRUE(d.begin) << "still typing";
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "") << "no prompt over an open box";
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    EXPECT_FALSE(d.begin) << "the next press completes the page";
    eng::InputPlayer(eng::InputSession().PressKey("return")).Run(world());
    EXPECT_EQ(d.s, 2);
}

TEST_F(DialogueTest, LeavingRestoresTheTimeScaleOnlyIfTheDialoguePausedTheGame) {
    eng::GameObject& hero = test::SpawnHero(world(), test::HeroKind::Stick, {0, 0, 0});
    game::Dialogue& d = Talker("DialogueQ", kTwoPages, {0, 0, 1});
    Frames(3);
    ASSERT_TRUE(d.enter);
    world().time.timeScale = 0;  // another window paused the game
    // NextPage opens the talk even though time is stopped, unlike Talking, which refuses. Since
    // time was already at 0, the dialogue does not claim the pause, and closing leaves the scale
    // alone.
    d.NextPage();                // the page button still works
    Frames(1);
    EXPECT_TRUE(d.showGui);
    EXPECT_FALSE(d.pausedGame());
    d.CloseTalk();
    EXPECT_EQ(scale(), 0) << "the other window's pause stands";
    world().time.timeScale = 1;
    d.NextPage();
    Frames(1);
    EXPECT_TRUE(d.pausedGame());
    EXPECT_EQ(scale(), 0);
    hero.transform().SetPosition({0, 0, -20});
    world().time.timeScale = 0;
    // The exit is called by hand, with no frame run since the hero was moved away. This time the
    // dialogue itself had stopped time, so leaving has to set the scale back to 1.
    d.OnTriggerExit(*hero.GetComponent<eng::Collider>());
    EXPECT_EQ(scale(), 1);
}

TEST_F(DialogueTest, APageShowsTheSpeakersNameAndThePageButtonTurnsIt) {
    game::Dialogue& d = Talker("DialogueC", R"("speakerName": "Mara", )" + std::string(kTwoPages));
    InRange(d);
    Step(d);
    Seconds(1);
    const eng::DrawList& drawn = world().Get<eng::Interface>().drawList();
    bool name = false, line = false;
    const eng::DrawRecord* page = nullptr;
    for (const eng::DrawRecord* r : drawn.records()) {
        name |= r->caption == "Mara";
        line |= r->caption == "Hello there.";
        // Keeps the last button drawn. With the box open that has to be the page button, which the
        // click below confirms by turning to page 2.
        if (r->kind == eng::DrawKind::Button) page = r;
    }
    EXPECT_TRUE(name);
    EXPECT_TRUE(line);
    ASSERT_NE(page, nullptr);
    eng::InputPlayer(eng::InputSession().Click(page->ScreenCenter(world().screen)).Frame()).Run(world());
    EXPECT_EQ(d.s, 2);
}

TEST_F(DialogueTest, AnimateTextTypesCompletesOnAKeyAndThenMovesTheSequenceOn) {
    eng::GameObject& label = Spawn(R"({"name": "Label", "components": [{"type": "Text"}]})");
    // The first EventSetting names no type and yet types its message, so typing text is what a
    // step does by default. GetComponent returns this first step, which is how its label is
    // attached below.
    eng::GameObject& sequence = Spawn(R"({"name": "Sequence", "components": [
        {"type": "EventActivator", "fields": {"startCondition": "None"}},
        {"type": "EventSetting", "fields": {"message": "Over the bridge."}},
        {"type": "EventSetting", "fields": {"type": "ControlBoolean", "intVar": 7, "boolVar": true}}]})");
    sequence.GetComponent<game::EventSetting>()->showText = label.GetComponent<eng::Text>();
    Frames(1);
    sequence.GetComponent<game::EventActivator>()->ActivateEvent();
    Seconds(0.2f);
    // A reference to the label's live text, not a copy, so the later checks see it change. The
    // full message has 16 characters, so a length between 1 and 15 means that typing is under way.
    const std::string& shown = label.GetComponent<eng::Text>()->text;
    EXPECT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), 16u);
    eng::InputPlayer(eng::InputSession().PressKey("return")).Run(world());
    EXPECT_EQ(shown, "Over the bridge.");
    EXPECT_FALSE(game::EventSetting::globalBoolean[7]) << "the first press only completes the text";
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    EXPECT_TRUE(game::EventSetting::globalBoolean[7]) << "the second moves the sequence on";
}

}  // namespace

namespace {

class TalkerTest : public DialogueTest {};

TEST_F(TalkerTest, EachTypedLetterClicksUnlessTheSoundIsSwitchedOff) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // With playOnAwake off, the source can only be playing because a letter was typed.
        // Otherwise the pass with the sound switched off would prove nothing.
        eng::GameObject& o =
            Spawn(R"({"name": "Talker", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}},
            {"type": "DialogueQ", "fields": {"letterSound": "audio:sfx/click", "message": [{"textLine1": "Hi"}]}}]})");
        auto& d = *o.GetComponent<game::Dialogue>();
        d.letterSoundOn = on;
        InRange(d);
        Step(d);
        auto& source = *o.GetComponent<eng::AudioSource>();
        EXPECT_FALSE(source.isPlaying()) << "nothing typed yet";
        bool clicked = false;
        // A click may be short and over by the time a single check is made, so the source is
        // looked at after each of twelve frames and one sighting is enough.
        for (int f = 0; f < 12; ++f) {
            Frames(1);
            clicked |= source.isPlaying();
        }
        EXPECT_EQ(clicked, on);
        // Ends the talk before its object is destroyed, so that the next pass does not begin with
        // one still open.
        d.CloseTalk();
        world().Destroy(o);
        Frames(1);
    }
}

TEST_F(TalkerTest, OnTouchTheHerosPromptButtonStartsTheTalkAndNoSecondTalkButtonIsDrawn) {
    test::SpawnHero(world(), test::HeroKind::Stick, {0, 0, 0}, true);
    game::Dialogue& d = Talker("DialogueC", R"("speakerName": "Mara", )" + std::string(kTwoPages), {0, 0, 1});
    Frames(3);
    ASSERT_TRUE(d.enter);
    const eng::DrawRecord* prompt = nullptr;
    int talkButtons = 0;
    for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records()) {
        if (r->caption == "[E] Talk to Mara") prompt = r;
        // Counts buttons other than the hero's prompt. A dialogue that drew its own talk button as
        // well would give the player two buttons for the same thing.
        talkButtons += r->kind == eng::DrawKind::Button && r->caption != "[E] Talk to Mara";
    }
    ASSERT_NE(prompt, nullptr) << "the prompt is a button on touch";
    EXPECT_EQ(talkButtons, 0) << "the hero's prompt is the only talk button";
    // The tap goes to the centre of the drawn prompt, converted to screen coordinates. It must do
    // what the E key does without touch: open page 1 and show the box.
    eng::InputPlayer(eng::InputSession().Tap(prompt->ScreenCenter(world().screen)).Frame()).Run(world());
    EXPECT_EQ(d.s, 1);
    EXPECT_TRUE(d.showGui);
}

}  // namespace
