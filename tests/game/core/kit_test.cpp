// The shared kit: finding the hero, hero-owned objects, the window pause rule, the
// interaction prompt and checked identifiers.
#include "engine/core/world.h"
#include "engine/input/session.h"
#include "game/core/checked_id.h"
#include "game/core/hero.h"
#include "game/core/interaction.h"
#include "game/core/interaction_offer.h"
#include "game/core/menu_window.h"
#include "game/core/talk_steps.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

// Checks small helpers that the game shares, each against a live world. Some tests use bare tagged
// objects, others the shipped hero with its prompt. They follow state over a series of calls: who
// owns the pause, which object holds the prompt, what is still alive after a destroy. Many steps
// depend on the ones before them, so the order of calls inside a test is part of what it checks.
class KitTest : public test::WorldTest {
protected:
    eng::GameObject& Tagged(const char* name, const char* tag) {
        eng::GameObject& o = world().CreateObject(name);
        o.SetTag(tag);
        return o;
    }
};

TEST_F(KitTest, TheHeroIsFoundWhileHiddenAndIsMissingOnceDestroyed) {
    EXPECT_EQ(game::FindHero(world()), nullptr);
    Tagged("Npc", "NPC");
    eng::GameObject& hero = Tagged("Hero", "Player");
    EXPECT_EQ(game::FindHero(world()), &hero);
    hero.SetActive(false);  // inside a vehicle
    EXPECT_EQ(world().FindWithTag("Player"), nullptr);
    EXPECT_EQ(game::FindHero(world()), &hero);
    world().Destroy(hero);
    // No frame runs between the Destroy and this lookup, so the hero must count as missing at
    // once, before the frame's cleanup.
    EXPECT_EQ(game::FindHero(world()), nullptr) << "a hero being destroyed counts as missing";
    eng::GameObject& next = Tagged("Hero2", "Player");
    EXPECT_EQ(game::FindHero(world()), &next);
}

TEST_F(KitTest, ObjectsOwnedByTheHeroGoWithItAndTravelWithIt) {
    eng::GameObject& hero = Tagged("Hero", "Player");
    world().DontDestroyOnLoad(hero);
    eng::GameObject& ui = world().CreateObject("Interface");
    eng::GameObject& pet = world().CreateObject("Pet");
    eng::GameObject& other = world().CreateObject("Other");
    game::OwnByHero(hero, ui);
    // ui is registered twice and pet once, and the list must end with 2 entries and not 3.
    game::OwnByHero(hero, ui);
    game::OwnByHero(hero, pet);
    EXPECT_TRUE(ui.dontDestroyOnLoad());
    EXPECT_EQ(hero.GetComponent<game::HeroOwnedC>()->owned.size(), 2u);
    // These refs turn false once their object is gone, which the plain references above cannot
    // show.
    eng::Ref<eng::GameObject> uiRef(&ui), petRef(&pet), otherRef(&other);
    world().Destroy(pet);  // an owned object gone first is skipped
    Frames(1);
    world().Destroy(hero);
    Frames(1);
    EXPECT_FALSE(uiRef);
    EXPECT_FALSE(petRef);
    EXPECT_TRUE(otherRef);
}

TEST_F(KitTest, AWindowOpensOnlyWhileTheGameRunsAndRestoresOnlyItsOwnPause) {
    auto& time = world().time;
    game::MenuPause a, b;
    bool aOpen = false, bOpen = false;
    // Half speed at first, so a close that put the earlier scale back would give 0.5; the close
    // further down has to give 1.
    time.timeScale = 0.5f;
    EXPECT_TRUE(a.Toggle(world(), aOpen));
    EXPECT_TRUE(aOpen);
    EXPECT_EQ(time.timeScale, 0);
    EXPECT_FALSE(b.Toggle(world(), bOpen)) << "the game is paused by another window";
    EXPECT_FALSE(bOpen);
    // The interface set switches windows while paused: b takes over a's pause.
    EXPECT_TRUE(b.OpenInPlaceOf(world(), bOpen, a, aOpen));
    // The pause changes owner, so b's Close can start time again although it was a that stopped
    // it.
    EXPECT_FALSE(aOpen);
    EXPECT_TRUE(b.pausedGame());
    EXPECT_FALSE(a.pausedGame());
    b.Close(world(), bOpen);
    EXPECT_EQ(time.timeScale, 1.0f) << "full speed, not the slowed moment from before the pause";
    // A window opened by data while something else paused the game leaves that pause.
    bool cOpen = true;
    game::MenuPause c;
    time.timeScale = 0;
    // cOpen is already true, so Toggle closes the window. c never paused the game itself, so it
    // leaves the scale at 0.
    c.Toggle(world(), cOpen);
    EXPECT_FALSE(cOpen);
    EXPECT_EQ(time.timeScale, 0);
}

TEST_F(KitTest, ThePromptShowsTheOfferedObjectAndAMountKeepsIt) {
    // Counts ShowPrompt calls, which the last check uses to prove that refused changes show
    // nothing new.
    struct Prompt : game::InteractionPrompt {
        int shown = 0;
        void ShowPrompt() override { ++shown; }
    } prompt;
    eng::GameObject& chest = Tagged("Chest", "Untagged");
    eng::GameObject& horse = Tagged("Horse", "Mount");
    prompt.GetActivator(&chest, "Open", "Open");
    EXPECT_EQ(prompt.prompt(), "[E] Open");
    prompt.RemoveActivator(&horse);  // not the activator: nothing changes
    EXPECT_EQ(prompt.prompt(), "[E] Open");
    prompt.GetActivator(&horse, "GetOff", "Get Off");
    prompt.GetActivator(&chest, "Open", "Open");
    EXPECT_EQ(prompt.prompt(), "[E] Get Off") << "a mount keeps the prompt";
    prompt.RemoveActivator(&horse);
    EXPECT_EQ(prompt.prompt(), "");
    EXPECT_FALSE(prompt.SendToActivator());
    // The three come from offering the chest, offering the horse and removing the horse. The
    // removal of an object that is not the activator and the chest's offer while mounted add none.
    EXPECT_EQ(prompt.shown, 3);
}

// Counts the "Open" messages a chest receives.
class Chest : public eng::Component {
public:
    int opened = 0;
    void Open() { ++opened; }
    // Open has to be reflected, since the prompt sends the message by its name.
    static void Reflect(eng::Reflector<Chest>& r) { ENG_METHODS(r, Open); }
};

TEST_F(KitTest, AnOfferReachesTheShippedHerosPromptAndEOpensTheObject) {
    // Must come before Spawn, which looks the component up by the name TestChest in its JSON.
    world().registry().Add<Chest>("TestChest");
    eng::GameObject& hero = test::SpawnHero(world());
    eng::GameObject& chest = Spawn(R"({"name": "Chest", "components": [{"type": "TestChest"}]})");
    ASSERT_NE(game::PromptOf(hero), nullptr);
    game::OfferInteraction(hero, chest, "Open", "Open");
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "[E] Open");
    Frames(1);
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    EXPECT_EQ(chest.GetComponent<Chest>()->opened, 1);
    game::WithdrawInteraction(hero, chest);
    EXPECT_EQ(game::PromptOf(hero)->prompt(), "");
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    EXPECT_EQ(chest.GetComponent<Chest>()->opened, 1);
    eng::GameObject& bare = world().CreateObject("NoPrompt");
    game::OfferInteraction(bare, chest, "Open", "Open");  // a hero without a prompt ignores it
    EXPECT_EQ(game::PromptOf(bare), nullptr);
}

TEST_F(KitTest, AStandingOfferComesBackWhenThePromptIsClearedButLeavesAnotherOffer) {
    eng::GameObject& hero = test::SpawnHero(world());
    eng::GameObject& giver = world().CreateObject("Giver");
    eng::GameObject& chest = world().CreateObject("Chest");
    game::InteractionPrompt& prompt = *game::PromptOf(hero);
    // Sync is called with the wanted state each time. It offers again when the prompt is empty,
    // does nothing while another object holds it, and withdraws only if giver is the activator.
    game::InteractionOffer offer;
    offer.Sync(&hero, giver, true, "Activate", "Talk");
    EXPECT_EQ(prompt.actvateObj.get(), &giver);

    prompt.RemoveActivator(&giver);  // cleared by someone else
    offer.Sync(&hero, giver, true, "Activate", "Talk");
    EXPECT_EQ(prompt.actvateObj.get(), &giver) << "offered again";

    game::OfferInteraction(hero, chest, "Open", "Open");  // a later offer takes the prompt
    offer.Sync(&hero, giver, true, "Activate", "Talk");
    EXPECT_EQ(prompt.actvateObj.get(), &chest) << "and keeps it";
    offer.Sync(&hero, giver, false, "Activate", "Talk");
    EXPECT_EQ(prompt.actvateObj.get(), &chest) << "withdrawing touches only its own offer";
}

TEST_F(KitTest, ATalkIsOfferedUnderTheSpeakersNameAsItStandsWhenOffered) {
    eng::GameObject& hero = test::SpawnHero(world());
    eng::GameObject& giver = world().CreateObject("Giver");
    const game::InteractionPrompt& prompt = *game::PromptOf(hero);
    game::TalkSteps steps;
    std::string speaker = "Mara";
    steps.OfferTalk(&hero, giver, true, "Talking", speaker);
    EXPECT_EQ(prompt.prompt(), "[E] Talk to Mara");
    for (const char* renamed : {"Mara the Smith", ""}) {
        speaker = renamed;
        // The name is taken when the offer is made, so withdrawing and offering again picks up the
        // new one. An empty name drops the word "to" as well.
        steps.OfferTalk(&hero, giver, false, "Talking", speaker);  // the hero walked off and back
        steps.OfferTalk(&hero, giver, true, "Talking", speaker);
        EXPECT_EQ(prompt.prompt(), speaker.empty() ? "[E] Talk" : "[E] Talk to " + speaker);
    }
}

TEST_F(KitTest, AnUnknownIdentifierBecomesNoneWithOneLogLine) {
    const auto known = [](int id) { return id == 4; };
    EXPECT_EQ(game::CheckedId(world(), "quest", "save data", 4, known), 4);
    // 0 means none and is accepted silently: known(0) is false, yet no line for it appears in the
    // log below.
    EXPECT_EQ(game::CheckedId(world(), "quest", "save data", 0, known), 0);
    EXPECT_EQ(game::CheckedId(world(), "quest", "save data", 7, known), 0);
    // The last argument is the record count, so with 3 records index 3 is just out of range and 2
    // is the last valid one.
    EXPECT_EQ(game::CheckedIndex(world(), "item", "scene data", 3, 3), 0);
    EXPECT_EQ(game::CheckedIndex(world(), "item", "scene data", 2, 3), 2);
    EXPECT_EQ(game::CheckedName(world(), "scene", "save data", "Nowhere", [](std::string_view) { return false; }), "");
    std::vector<std::string> lines;
    for (const auto& line : world().log.lines())
        if (line.text.starts_with("Unknown")) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Unknown quest id 7 in save data; using none",
                                               "Unknown item id 3 in scene data; using none",
                                               "Unknown scene \"Nowhere\" in save data; using none"}));
}

}  // namespace
