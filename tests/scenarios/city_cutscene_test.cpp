// The herald's cut-scene in the city, played through input: the hero walks up to the
// stand and calls the herald with E; the herald arrives down the south street, talks
// (each page dismissed with E), hands over the council's gifts and the scene changes to
// the castle, where the hero stands at the chosen spawn point with the world unfrozen.
// The world is checked after each family of actions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/ui/widgets.h"
#include "game/combat/status.h"
#include "game/control/cameras.h"
#include "game/core/global_condition.h"
#include "game/core/interaction.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"
#include "game/items/inventory.h"
#include "game/quests/quest_stat.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"
#include "tests/support/offscreen.h"

namespace {

using game::EventActivator;
using game::EventSetting;
using game::GlobalConditionC;
using game::ParametersType;
using scenario::PositionOf;

class HeraldPlayer : public scenario::PathWalker {
public:
    HeraldPlayer(eng::World& world, EventActivator& herald) : PathWalker(world), herald_(herald) {}

    // Plays on, pressing E twice on every page the player is shown (once to complete
    // the typing, once to go on), until the step under way between frames (one that
    // waits) satisfies `reached`; false when the sequence ends first.
    template <class Pred>
    bool PlayUntil(Pred reached, int maxFrames = 60 * 60) {
        for (int f = 0; f < maxFrames; ++f) {
            if (!herald_.underWay()) return false;
            const EventSetting& step = *herald_.Step(herald_.runEvent);
            if (reached(step)) return true;
            if (step.waiting() == game::StepWait::Player) {
                Press("e", 2);
                Press("e", 2);
                ++pages;
            } else {
                Step();
            }
        }
        return false;
    }
    bool PlayUntil(ParametersType type) {
        return PlayUntil([type](const EventSetting& s) { return s.type == type; });
    }
    int pages = 0;

private:
    EventActivator& herald_;
};

// The city with the herald's stand and a player beside it, settled for a few frames.
struct HeraldCity {
    std::unique_ptr<eng::World> owned = test::MakeWorld(5);
    eng::World& world = *owned;
    bool loaded = world.LoadScene("City");
    EventActivator& herald = *world.Find("Herald Stand")->GetComponent<EventActivator>();
    HeraldPlayer player{world, herald};
    eng::GameObject& hero = (player.Wait(10), *player.hero());

    // Walks to the listening spot and presses E; false when no sequence started.
    bool Call() {
        if (!player.WalkTo(PositionOf(world, "Herald Listen Spot") + eng::Vec3(0.3f, 0, 0.3f), 0.5f)) return false;
        player.Press("e", 1);
        return herald.eventRunning;
    }
};

class CityCutscene : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(city.loaded); }

    HeraldCity city;
    eng::World& world = city.world;
    EventActivator& herald = city.herald;
    HeraldPlayer& player = city.player;
    eng::GameObject& hero = city.hero;
};

TEST_F(CityCutscene, TheHeraldArrivesTalksRewardsAndSendsTheHeroToTheCastleSpawnPoint) {
    auto& bag = *hero.GetComponent<game::InventoryC>();
    auto& status = *hero.GetComponent<game::StatusC>();
    const int cash = bag.cash, skillPoints = status.skillPoint, statusPoints = status.statusPoint;

    ASSERT_TRUE(player.WalkTo(PositionOf(world, "Herald Listen Spot") + eng::Vec3(0.3f, 0, 0.3f), 0.5f));
    ASSERT_TRUE(herald.enter);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "[E] Call the herald");
    player.Press("e", 1);
    ASSERT_TRUE(herald.eventRunning);

    // Flow: the world is frozen; the prompt is gone while the herald speaks.
    EXPECT_TRUE(GlobalConditionC::freezeAll);
    EXPECT_TRUE(GlobalConditionC::freezeCam);
    EXPECT_TRUE(EventActivator::onInteracting);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "");

    // The arrival: faded to black and back, the herald walks the street to his mark.
    const eng::Image& fader =
        *world.Find("Herald Canvas")->transform().Find("Fader")->gameObject().GetComponent<eng::Image>();
    player.Wait(32);
    EXPECT_GT(fader.color.a, 0.9f) << "black while the herald is put in place";
    ASSERT_TRUE(player.PlayUntil(ParametersType::MoveObjectTowards));
    EXPECT_LT(glm::distance(hero.transform().position(), PositionOf(world, "Herald Listen Spot")), 0.3f)
        << "the hero is placed where the conversation is framed";
    eng::GameObject& walker = *world.Find("Herald");
    EXPECT_TRUE(walker.activeSelf());
    EXPECT_LT(walker.transform().position().z, -30) << "he starts far down the street";
    EXPECT_TRUE(walker.GetComponent<eng::Animation>()->IsPlaying("humanoid/walk"));
    EXPECT_NEAR(world.Get<eng::RenderSystem>().settings.fogDensity, 0.008f, 1e-6) << "not yet the evening air";

    // The conversation: camera shots, light and air, animation and sound.
    ASSERT_TRUE(player.PlayUntil(ParametersType::Dialogue));
    EXPECT_LT(glm::distance(walker.transform().position(), PositionOf(world, "Herald Path End")), 0.06f);
    EXPECT_FALSE(walker.GetComponent<eng::Animation>()->IsPlaying("humanoid/walk"));
    EXPECT_TRUE(walker.GetComponent<eng::Animation>()->IsPlaying("humanoid/talk"));
    eng::GameObject& cam = *world.FindWithTag("MainCamera");
    EXPECT_LT(glm::distance(cam.transform().position(), PositionOf(world, "Herald Shot Two")), 1e-3);
    EXPECT_EQ(world.Find("Herald Lantern")->GetComponent<eng::Light>()->intensity, 2.4f);
    EXPECT_NEAR(world.Get<eng::RenderSystem>().settings.fogDensity, 0.011f, 1e-6);
    EXPECT_TRUE(world.Find("Herald Stand")->GetComponent<eng::AudioSource>()->isPlaying()) << "the council's theme";
    EXPECT_TRUE(world.Find("Squire")->activeSelf());
    EXPECT_LT(fader.color.a, 0.01f);

    // The gifts.
    ASSERT_TRUE(
        player.PlayUntil([](const EventSetting& s) { return s.message.find("council's seal") != std::string::npos; }));
    EXPECT_EQ(bag.cash, cash + 300);
    EXPECT_GE(bag.FindItemSlot(3), 0);
    EXPECT_LT(size_t(bag.FindItemSlot(3)), bag.itemSlot.size()) << "two elixirs";
    EXPECT_LT(size_t(bag.FindEquipmentSlot(7)), bag.equipment.size()) << "the lucky charm";
    EXPECT_EQ(status.skillPoint, skillPoints + 1);
    EXPECT_EQ(status.statusPoint, statusPoints + 2);
    EXPECT_TRUE(hero.GetComponent<game::QuestStatC>()->CheckQuestSlot(21)) << "the writ against the Warden";
    EXPECT_TRUE(EventSetting::globalBoolean[20]);
    eng::GameObject* seal = world.Find("Seal");
    ASSERT_NE(seal, nullptr);
    EXPECT_EQ(seal->transform().parent(), &hero.transform()) << "the seal went to the hero";

    // The drum, the slow beat and the road.
    ASSERT_TRUE(player.PlayUntil(
        [&](const EventSetting& s) { return s.type == ParametersType::Wait && world.time.timeScale == 0.5f; }));
    EXPECT_TRUE(cam.GetComponent<game::ARPGcameraC>()->onShaking);
    ASSERT_TRUE(player.PlayUntil([&](const EventSetting&) { return world.time.timeScale == 1; }));
    EXPECT_FALSE(world.Find("Herald Canvas")->transform().Find("Title Card")->gameObject().activeSelf());
    for (int f = 0; f < 200 && world.activeScene() == "City"; ++f) player.Wait(1);
    EXPECT_EQ(player.pages, 4);
    player.Wait(3);

    ASSERT_EQ(world.activeScene(), "Castle");
    eng::GameObject* arrived = world.FindWithTag("Player");
    ASSERT_EQ(arrived, &hero);
    EXPECT_LT(glm::distance(hero.transform().position(), PositionOf(world, "FromCityHerald")), 0.3f);
    EXPECT_FALSE(GlobalConditionC::freezeAll);
    EXPECT_FALSE(GlobalConditionC::freezeCam);
    EXPECT_FALSE(EventActivator::onInteracting);
    EXPECT_EQ(cam.GetComponent<game::ARPGcameraC>()->target.get(), &hero) << "the camera follows the hero again";
    EXPECT_EQ(hero.transform().Find("Seal"), nullptr) << "the seal did not travel along";
}

// Quest 21 comes only from the herald. A full log refuses it: he says so, hands nothing
// over, marks nothing as given and leaves the hero in the city; called again once a task
// has been dropped, he hands over the writ and the gifts and the road leads on.
TEST_F(CityCutscene, AFullLogGetsNothingAndACallWithRoomGetsTheWritAndTheGifts) {
    auto& bag = *hero.GetComponent<game::InventoryC>();
    auto& log = *hero.GetComponent<game::QuestStatC>();
    log.questSlot = {1, 4, 6, 8, 10};  // five tasks under way
    const int cash = bag.cash;
    const auto says = [](const char* words) {
        return [words](const EventSetting& s) { return s.message.find(words) != std::string::npos; };
    };

    ASSERT_TRUE(city.Call());
    ASSERT_TRUE(player.PlayUntil(says("quest log is full")));
    const auto never = [](const EventSetting&) { return false; };
    EXPECT_FALSE(player.PlayUntil(never)) << "the call ends";
    player.Wait(3);
    EXPECT_EQ(world.activeScene(), "City");
    EXPECT_FALSE(log.CheckQuestSlot(21));
    EXPECT_EQ(log.questSlot, (std::vector<int>{1, 4, 6, 8, 10}));
    EXPECT_EQ(bag.cash, cash) << "no purse without the writ";
    EXPECT_FALSE(EventSetting::globalBoolean[20]) << "nothing marked as given";
    EXPECT_FALSE(GlobalConditionC::freezeAll);
    EXPECT_FALSE(GlobalConditionC::freezeCam);
    eng::GameObject& cam = *world.FindWithTag("MainCamera");
    EXPECT_EQ(cam.GetComponent<game::ARPGcameraC>()->target.get(), &hero);
    EXPECT_NEAR(world.Get<eng::RenderSystem>().settings.fogDensity, 0.008f, 1e-6) << "the square's own air";

    log.CancelSlot(2);  // the log's Cancel on the third row
    ASSERT_TRUE(herald.enter);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "[E] Call the herald");
    player.Press("e", 1);
    ASSERT_TRUE(herald.eventRunning);
    ASSERT_TRUE(player.PlayUntil(says("council's seal")));
    EXPECT_TRUE(log.CheckQuestSlot(21));
    EXPECT_EQ(bag.cash, cash + 300);
    EXPECT_TRUE(EventSetting::globalBoolean[20]);
    EXPECT_FALSE(player.PlayUntil(never)) << "the road to the castle";
    player.Wait(3);
    EXPECT_EQ(world.activeScene(), "Castle");
}

// No second purse: a hero who holds the writ, or has already cast the Warden down, is
// only greeted (a finished quest is not taken again); one who dropped the writ after the
// gifts gets the writ alone.
TEST(HeraldGifts, TheGiftsComeOnceAndTheWritOnlyToAHeroWithoutIt) {
    struct Case {
        const char* name;
        std::vector<int> slots;
        int progress;     // of quest 21 (finishProgress 1)
        bool giftsGiven;  // switch 20, earlier this run
        const char* line;
        std::vector<int> slotsAfter;
    };
    const Case cases[] = {
        {"holds_it", {21, 0, 0, 0, 0}, 0, true, "Back again?", {21, 0, 0, 0, 0}},
        {"finished_it", {0, 0, 0, 0, 0}, 11, false, "Back again?", {0, 0, 0, 0, 0}},
        {"dropped_it", {3, 0, 0, 0, 0}, 0, true, "once more", {3, 21, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeraldCity city;
        ASSERT_TRUE(city.loaded);
        HeraldPlayer& player = city.player;
        eng::GameObject& hero = city.hero;
        auto& bag = *hero.GetComponent<game::InventoryC>();
        auto& log = *hero.GetComponent<game::QuestStatC>();
        log.questSlot = c.slots;
        game::QuestStatC::questProgress[21] = c.progress;
        EventSetting::globalBoolean[20] = c.giftsGiven;
        const int cash = bag.cash;
        ASSERT_TRUE(city.Call());
        ASSERT_TRUE(player.PlayUntil(
            [&c](const EventSetting& s) { return s.message.find(c.line) != std::string::npos; }));
        EXPECT_EQ(bag.cash, cash);
        EXPECT_EQ(log.questSlot, c.slotsAfter);
        EXPECT_EQ(game::QuestStatC::questProgress[21], c.progress);
    }
}

// Two moments of the cut-scene rendered by the GL backend: the herald coming up the
// street, and the conversation with its box, portrait and typed line. With ARPG_SHOT_DIR
// set, the frames are written there as PNGs to look at.
class HeraldShot : public test::OffscreenTest {
protected:
    HeraldShot() : OffscreenTest(1280, 720) {}
    void Save(const eng::RgbaImage& img, const char* name) {
        if (const char* dir = std::getenv("ARPG_SHOT_DIR")) eng::WritePng(std::string(dir) + "/" + name, img);
    }
    // Pixels of a screen box (from the top-left) whose brightness passes `test`.
    template <class Test>
    int Count(const eng::RgbaImage& img, eng::Rect r, Test test) {
        int n = 0;
        for (float y = r.y; y < r.y + r.height; y += 2)
            for (float x = r.x; x < r.x + r.width; x += 2) n += test(Luma(At(img, {x, 720 - y, 0})));
        return n;
    }
};

TEST_F(HeraldShot, TheArrivalUpTheStreetAndTheConversationAreDrawnOverTheCity) {
    if (IsSkipped()) return;
    world().screen.width = 1280;
    world().screen.height = 720;
    ASSERT_TRUE(world().LoadScene("City"));
    auto& herald = *world().Find("Herald Stand")->GetComponent<EventActivator>();
    HeraldPlayer player(world(), herald);
    player.Wait(10);
    ASSERT_TRUE(player.WalkTo(PositionOf(world(), "Herald Listen Spot") + eng::Vec3(0.3f, 0, 0.3f), 0.5f));
    player.Wait(400);  // the help panel of the first seconds has gone
    player.Press("e", 1);
    ASSERT_TRUE(player.PlayUntil(ParametersType::MoveObjectTowards));
    player.Wait(80);
    const eng::RgbaImage arrival = Render();
    Save(arrival, "herald_arrival.png");
    const eng::Rect whole{0, 0, 1280, 720};
    EXPECT_GT(Count(arrival, whole, [](int l) { return l > 60; }), 60000) << "the street is lit, not faded out";
    EXPECT_GT(Count(arrival, {420, 8, 440, 60}, [](int l) { return l > 170; }), 150) << "the title card's words";

    ASSERT_TRUE(player.PlayUntil([](const EventSetting& s) { return s.waiting() == game::StepWait::Player; }));
    player.Wait(560);  // typed out
    const eng::RgbaImage talk = Render();
    Save(talk, "herald_talk.png");
    EXPECT_GT(Count(talk, {270, 450, 800, 160}, [](int l) { return l < 45; }), 8000) << "the dark box";
    EXPECT_GT(Count(talk, {280, 480, 780, 110}, [](int l) { return l > 200; }), 400) << "the typed words";
    EXPECT_GT(Count(talk, {100, 460, 140, 150}, [](int l) { return l > 120; }), 1000) << "the portrait's face";

    // The fade before the road: black over the hero's interface too.
    const eng::GameObject& card = world().Find("Herald Canvas")->transform().Find("Title Card")->gameObject();
    ASSERT_TRUE(player.PlayUntil(
        [&](const EventSetting& s) { return s.type == ParametersType::Wait && !card.activeSelf(); }));
    player.Wait(56);  // all but black, the castle road a few frames on
    const eng::RgbaImage black = Render();
    Save(black, "herald_black.png");
    EXPECT_LT(Count(black, whole, [](int l) { return l > 24; }), 100) << "nothing drawn over the black";
}

}  // namespace
