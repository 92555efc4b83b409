// The main line's own machinery in the shipped scenes, played with keys: the classroom
// cupboard keeps its slimes until Nadia's first quest is taken; Vale reads Nadia's
// letter in Vale's place and then is himself again; and handing the Warden's quest to
// Nadia plays the ending, which saves the slot and leaves for the title with nothing of
// the game carried over; the slot then loads back with the ending remembered. The quest
// log is set up directly where an earlier chapter would have filled it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/prefs.h"
#include "game/core/global_condition.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "game/quests/quest_stat.h"
#include "tests/scenarios/campaign_player.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

using campaign::Named;
using game::EventActivator;
using game::EventSetting;
using game::QuestStatC;
using scenario::PositionOf;

constexpr int kCupboard = 19, kLetter = 20, kWarden = 21;

class StoryPlayer : public scenario::PathWalker {
public:
    using PathWalker::PathWalker;

    QuestStatC& log() { return *hero()->GetComponent<QuestStatC>(); }
    // Quest `id` taken and brought to `progress`.
    void Take(int id, int progress) {
        log().AddQuest(id);
        for (int i = 0; i < progress; ++i) log().Progress(id);
    }
    void Cleared(int id) {
        Take(id, 0);
        QuestStatC::questProgress[size_t(id)] = 100;
        log().Clear(id);
    }
    // Presses E, and again while a talk box, a page of a sequence or the game's pause
    // waits for it, up to `presses` times.
    void TalkThrough(int presses) {
        for (int i = 0; i < presses; ++i) Press("e", 3);
    }
    // Plays on while `seq` runs, dismissing each line it shows with E; false when it
    // still runs after `maxFrames`.
    bool PlayOut(const EventActivator& seq, int maxFrames = 60 * 90) {
        const std::string scene = world_.activeScene();
        for (int f = 0; f < maxFrames && seq.underWay() && world_.activeScene() == scene; ++f) {
            const EventSetting* step = seq.Step(seq.runEvent);
            if (step && step->waiting() == game::StepWait::Player)
                Press("e", 2);
            else
                Step();
        }
        return world_.activeScene() != scene || !seq.underWay();
    }
};

void ExpectNoWarning(const eng::World& world) {
    for (const auto& line : world.log.lines())
        if (line.level != eng::LogLevel::Info) ADD_FAILURE() << line.text;
}

// A fresh world started in `scene`, its hero made, and the player.
struct Opened {
    Opened(uint64_t seed, const char* scene) : owned(test::MakeWorld(seed)), world(*owned), p(world) {
        EXPECT_TRUE(world.LoadScene(scene));
        p.Wait(5);
    }
    std::unique_ptr<eng::World> owned;
    eng::World& world;
    StoryPlayer p;
};

TEST(StoryLine, TheCupboardKeepsItsSlimesUntilNadiasQuestIsTaken) {
    Opened o(3, "Classroom");
    eng::World& world = o.world;
    StoryPlayer& p = o.p;
    auto count = [&] {
        std::vector<eng::GameObject*> monsters;
        world.FindGameObjectsWithTag("Enemy", monsters);
        return monsters.size();
    };
    const eng::Vec3 cupboard = PositionOf(world, "Supply Cupboard");
    auto bump = [&] { p.WalkTo(cupboard, 0.3f, 60 * 6); };  // into its doors, until held there

    // Too early: the doors stay shut and say so.
    bump();
    auto& doors = *world.Find("Supply Cupboard")->GetComponent<EventActivator>();
    ASSERT_TRUE(doors.underWay()) << "the bump starts it";
    ASSERT_TRUE(p.PlayOut(doors, 60 * 4));
    EXPECT_EQ(count(), 0u);
    EXPECT_FALSE(EventSetting::globalBoolean[40]);

    // Nadia's offer: three pages, the fourth press takes it.
    ASSERT_TRUE(p.WalkTo(PositionOf(world, "Nadia") + eng::Vec3(1.2f, 0, -1.2f), 0.6f));
    p.TalkThrough(4);
    ASSERT_TRUE(p.log().CheckQuestSlot(kCupboard));
    p.Wait(3);
    EXPECT_TRUE(EventSetting::globalBoolean[40]) << "the cupboard holds the slimes now";

    // Bumped now, it lets them out; a young slime's corpse counts one.
    world.log.Clear();
    bump();
    ASSERT_TRUE(doors.underWay());
    ASSERT_TRUE(p.PlayOut(doors, 60 * 4));
    p.Wait(3);
    EXPECT_EQ(count(), 2u) << "two young slimes";
    EXPECT_FALSE(EventSetting::globalBoolean[40]);
    world.Instantiate(world.templates().TryGet("corpses/YoungSlimeCorpse"), p.at(), eng::Quat(1, 0, 0, 0));
    p.Wait(2);
    EXPECT_EQ(QuestStatC::questProgress[kCupboard], 1);
    ExpectNoWarning(world);
}

TEST(StoryLine, ValeReadsTheLetterInHisPlaceAndThenOffersHisOwnQuests) {
    Opened o(4, "BaseCamp");
    eng::World& world = o.world;
    StoryPlayer& p = o.p;
    p.Take(kLetter, 0);
    ASSERT_TRUE(world.LoadScene("BaseCamp"));  // the camp opens with the letter to deliver
    p.Wait(5);
    eng::GameObject& vale = *Named(world, "Vale");
    eng::GameObject& reader = *Named(world, "Vale With The Letter");
    EXPECT_FALSE(vale.activeSelf());
    EXPECT_TRUE(reader.activeSelf());

    world.log.Clear();
    ASSERT_TRUE(p.WalkTo(reader.transform().position() + eng::Vec3(0, 0, -1.3f), 0.5f));
    p.Press("e");
    auto& letter = *reader.GetComponent<EventActivator>();
    ASSERT_TRUE(letter.underWay());
    ASSERT_TRUE(p.PlayOut(letter));
    p.Wait(3);
    EXPECT_EQ(QuestStatC::questProgress[kLetter], 1) << "the talk counted";
    EXPECT_TRUE(vale.activeSelf());
    EXPECT_FALSE(reader.activeSelf());

    // Vale himself again: his chain's first quest is on offer.
    p.TalkThrough(3);
    EXPECT_TRUE(p.log().CheckQuestSlot(1));
    ExpectNoWarning(world);
}

TEST(StoryLine, HandingTheWardenToNadiaPlaysTheEndingWhichSavesTheSlotLeavesForTheTitleAndLoadsBack) {
    Opened o(6, "Classroom");
    eng::World& world = o.world;
    StoryPlayer& p = o.p;
    p.Cleared(kCupboard);
    p.Cleared(kLetter);
    p.Take(kWarden, 1);

    world.log.Clear();
    ASSERT_TRUE(p.WalkTo(PositionOf(world, "Nadia") + eng::Vec3(1.2f, 0, -1.2f), 0.6f));
    p.TalkThrough(3);  // two pages, then the hand-in
    auto& ending = *Named(world, "The Ending")->GetComponent<EventActivator>();
    ASSERT_TRUE(ending.gameObject().activeSelf()) << "the hand-in shows the ending";
    EXPECT_GE(QuestStatC::questProgress[kWarden], 10) << "cleared";
    EXPECT_TRUE(game::GlobalConditionC::freezeAll);
    p.Wait(60);
    EXPECT_TRUE(Named(world, "Ending Cast")->activeSelf()) << "the cast gathered";

    ASSERT_TRUE(p.PlayOut(ending));
    p.Wait(3);
    ASSERT_EQ(world.activeScene(), "Title");
    EXPECT_EQ(world.FindWithTag("Player"), nullptr) << "the hero stays behind";
    std::vector<eng::GameObject*> cameras;
    world.FindGameObjectsWithTag("MainCamera", cameras);
    EXPECT_EQ(cameras.size(), 1u) << "only the title's camera";
    const auto& store = world.Get<eng::PrefStore>();
    EXPECT_EQ(store.GetInt("Campaign.Ended"), 1);
    EXPECT_EQ(store.GetInt("Campaign.Ended0"), 1) << "slot 0 keeps the ending";
    EXPECT_EQ(store.GetString("SaveSceneName0"), "Classroom");
    EXPECT_FALSE(game::GlobalConditionC::freezeAll);
    EXPECT_FALSE(game::GlobalConditionC::freezeCam);
    EXPECT_EQ(world.time.timeScale, 1);
    ExpectNoWarning(world);

    // The slot loads back after the ending, and brings the ending with it.
    world.Get<eng::PrefStore>().SetInt("Campaign.Ended", 0);  // as another game would have left it
    campaign::Player again(world);
    const std::string slot = store.GetString("Name0") + "\nLevel " + std::to_string(store.GetInt("PlayerLevel0"));
    ASSERT_TRUE(again.Click("Load Game", true));
    ASSERT_TRUE(again.Click(slot));
    ASSERT_TRUE(again.Until([&] { return world.activeScene() == "Classroom" && again.hero(); }, 3));
    again.Wait(3);
    EXPECT_EQ(store.GetInt("Campaign.Ended"), 1);
    EXPECT_GE(QuestStatC::questProgress[kWarden], 10);
    EXPECT_LT(glm::distance(again.at(), PositionOf(world, "Ending Hero Mark")), 0.6f) << "where the ending saved";
    EXPECT_FALSE(Named(world, "The Ending")->activeSelf()) << "the ending does not play again";
    EXPECT_TRUE(again.NoWarnings());
}

}  // namespace
