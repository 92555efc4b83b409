// How hits and level-ups feel: the struck character flashes and sounds, a heavy hit
// holds the game nearly still for a moment, and a level-up shows, sounds and glows.
#include "game/combat/feedback.h"

#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

// Spawns a character with a feedback component, hurts or levels it through its StatusC, and reads
// the outcome from the mesh colour, the audio source, the time scale and the interface's draw
// list. Every test lets one frame pass after spawning before it touches the status or the clock,
// and runs more frames before it checks the reaction.
class FeedbackTest : public test::WorldTest {
protected:
    // With 100 hit points the damage amounts below read as percentages. The sound source does not
    // play on awake, so a playing source later means the hit started it, and the green body
    // differs from the white flash.
    eng::GameObject& Monster() {
        return test::SpawnCharacter(
            world(), {.name = "Slime",
                      .tag = "Enemy",
                      .health = 100,
                      .components = R"({"type": "AudioSource", "fields": {"playOnAwake": false}},
                          {"type": "HitFeedbackC", "fields": {"hitSound": "audio:sfx/hit", "flashColor": [1, 1, 1, 1]}})",
                      .children = R"({"name": "Body", "components": [{"type": "MeshRenderer",
                          "fields": {"mesh": "mesh:Sphere", "color": "#40a040"}}]})"});
    }
    static eng::MeshRenderer& Body(eng::GameObject& m) {
        return *m.transform().Find("Body")->gameObject().GetComponent<eng::MeshRenderer>();
    }
};

TEST_F(FeedbackTest, AHitFlashesTheCharacterAndSoundsThenItsColoursComeBack) {
    eng::GameObject& m = Monster();
    Frames(1);
    // A copy, since Body() returns the live renderer whose colour the flash overwrites.
    const eng::Color green = Body(m).color;
    m.GetComponent<game::StatusC>()->OnDamage(10, 0);
    Frames(1);
    EXPECT_EQ(Body(m).color, (eng::Color{1, 1, 1, 1}));
    EXPECT_TRUE(m.GetComponent<eng::AudioSource>()->isPlaying());
    Seconds(0.2f);
    EXPECT_EQ(Body(m).color, green);
}

TEST_F(FeedbackTest, AHeavyHitStopsTheGameBrieflyButNeverUndoesAPausingWindow) {
    eng::GameObject& m = Monster();
    Frames(1);
    m.GetComponent<game::StatusC>()->OnDamage(10, 0);  // a tenth: no stop
    Frames(1);
    EXPECT_EQ(world().time.timeScale, 1.0f);
    Seconds(0.2f);
    m.GetComponent<game::StatusC>()->OnDamage(40, 0);
    Frames(1);
    EXPECT_LT(world().time.timeScale, 0.1f);
    Seconds(0.1f);
    EXPECT_EQ(world().time.timeScale, 1.0f);

    // The three amounts add up to 90, below the slime's 100 hit points.
    m.GetComponent<game::StatusC>()->OnDamage(40, 0);
    Frames(1);
    // The end of the stop must not write 1 over this zero, or the game would run on behind the
    // window.
    world().time.timeScale = 0;  // a window opens during the stop
    Seconds(0.1f);
    EXPECT_EQ(world().time.timeScale, 0.0f);
}

TEST_F(FeedbackTest, HitPointsLostWhilePausedAreNoHit) {
    eng::GameObject& m = Monster();
    Frames(1);
    const eng::Color green = Body(m).color;
    world().time.timeScale = 0;  // a window lowers the maximum: health follows it down
    // Written directly, not through OnDamage. The drop of 80 is twice the hit that stops the game
    // above, so mistaking it for a hit would show.
    m.GetComponent<game::StatusC>()->health = 20;
    Frames(2);
    world().time.timeScale = 1;
    // Two frames after resuming, so that a loss noticed late would still flash or stop the game.
    Frames(2);
    EXPECT_EQ(Body(m).color, green);
    EXPECT_EQ(world().time.timeScale, 1.0f);
}

TEST_F(FeedbackTest, ALevelUpShowsTheMessagePlaysTheSoundAndSpawnsTheEffect) {
    eng::GameObject& hero = test::SpawnCharacter(
        world(), {.name = "Hero",
                  .tag = "Player",
                  .components = R"({"type": "AudioSource", "fields": {"playOnAwake": false}},
                      {"type": "LevelUpFeedbackC", "fields": {"sound": "audio:sfx/levelup",
                       "effect": "template:combat/LevelUpEffect"}})"});
    Frames(1);
    // A reference, so the later searches see the list as it is then.
    auto& said = world().Get<eng::Interface>().drawList();
    EXPECT_EQ(said.Find(eng::DrawKind::Label, "Level Up!"), nullptr);
    hero.GetComponent<game::StatusC>()->gainEXP(150);
    Frames(2);
    EXPECT_NE(said.Find(eng::DrawKind::Label, "Level Up!"), nullptr);
    EXPECT_TRUE(hero.GetComponent<eng::AudioSource>()->isPlaying());
    // Found under the hero's own transform: the effect is attached to the hero.
    EXPECT_NE(hero.transform().Find("LevelUpEffect(Clone)"), nullptr);
    Seconds(3);
    EXPECT_EQ(said.Find(eng::DrawKind::Label, "Level Up!"), nullptr);
    EXPECT_EQ(hero.transform().Find("LevelUpEffect(Clone)"), nullptr);
}

}  // namespace
