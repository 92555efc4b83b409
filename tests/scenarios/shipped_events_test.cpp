// Every event sequence shipped in a scene, run headless to its end the way a player
// starts it: the hero walks into a volume, presses E at a prompt, or bumps into the
// object; every page is dismissed with E. No run writes a warning to the log, and each
// leaves the world unfrozen at full speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/session.h"
#include "game/core/global_condition.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

using game::EventActivator;
using Start = EventActivator::StartConditions;

// Holds the keys that walk the hero at `goal` (or none), pressing E when asked.
class EventPlayer : public scenario::KeyPlayer {
public:
    using KeyPlayer::KeyPlayer;
    eng::Vec3 goal{};
    bool walking = false, pressE = false;

protected:
    void Decide(eng::InputSession& in) override {
        eng::GameObject* hero = world_.FindWithTag("Player");
        std::set<std::string> keys;
        if (walking && hero) keys = Steer(goal - hero->transform().position());
        if (pressE) keys.insert("e");
        pressE = false;
        Hold(in, keys);
    }
};

bool WaitsForThePlayer(const EventActivator& seq) {
    const game::EventSetting* step = seq.Step(seq.runEvent);
    return step && step->waiting() == game::StepWait::Player;
}

TEST(ShippedEvents, EverySequenceInEveryScenePlaysToItsEndWithoutAWarning) {
    int played = 0;
    const std::vector<std::string> scenes = test::MakeWorld(7)->buildScenes();
    for (const std::string& scene : scenes) {
        auto owned = test::MakeWorld(7);
        eng::World& world = *owned;
        ASSERT_TRUE(world.LoadScene(scene));
        EventPlayer player(world);
        for (int f = 0; f < 10; ++f) player.Step();
        std::vector<std::string> names;
        for (EventActivator* seq : world.FindObjectsOfType<EventActivator>())
            if (seq->startCondition != Start::None) names.push_back(seq->gameObject().name);
        if (names.empty()) continue;
        ASSERT_NE(world.FindWithTag("Player"), nullptr) << scene << " has events but no hero";
        for (const std::string& name : names) {
            SCOPED_TRACE(scene + ": " + name);
            if (world.activeScene() != scene) {
                ASSERT_TRUE(world.LoadScene(scene));
            }
            for (int f = 0; f < 3; ++f) player.Step();
            world.log.Clear();
            EventActivator& seq = *world.Find(name)->GetComponent<EventActivator>();
            eng::GameObject& hero = *world.FindWithTag("Player");
            const eng::Transform& at = seq.transform();
            // In front of the object (its face is its -z), inside its volume.
            hero.transform().SetPosition(
                seq.startCondition == Start::TriggerEnter ? at.position() : at.position() - at.forward() * 1.4f);
            player.goal = at.position();
            player.walking = seq.startCondition == Start::Collide;
            for (int f = 0; f < 120 && world.activeScene() == scene && !seq.underWay(); ++f) {
                player.pressE = seq.startCondition == Start::KeyTrigger && f % 20 == 10;
                player.Step();
            }
            player.walking = false;
            ASSERT_TRUE(world.activeScene() != scene || seq.underWay()) << "it started";
            // The herald's sequence ends by changing the scene (its object goes with the city).
            for (int f = 0; f < 60 * 90 && world.activeScene() == scene && seq.underWay(); ++f) {
                player.pressE = WaitsForThePlayer(seq) && f % 6 == 0;
                player.Step();
            }
            ASSERT_TRUE(world.activeScene() != scene || !seq.underWay()) << "it ended";
            for (int f = 0; f < 3; ++f) player.Step();
            ++played;
            for (const auto& line : world.log.lines())
                if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
            EXPECT_FALSE(game::GlobalConditionC::freezeAll);
            EXPECT_FALSE(game::GlobalConditionC::freezeCam);
            EXPECT_FALSE(EventActivator::onInteracting);
            EXPECT_EQ(world.time.timeScale, 1);
        }
    }
    EXPECT_GE(played, 4) << "the herald, the bounty board, the rumbling ground and the cupboard";
}

}  // namespace
