// The hero's interface set: one window at a time, opened and switched by keys while paused.
#include <gtest/gtest.h>

#include "engine/input/session.h"
#include "game/items/inventory_canvas.h"
#include "game/items/skill_window.h"
#include "game/items/status_window.h"
#include "game/world/interface_set.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

// Puts a small interface template in place before any hero exists. A hero's first frame spawns
// that template and links the windows from it, so a test that needs another layout adds its own
// file under the same path before that frame.
class InterfaceSetTest : public test::WorldTest {
protected:
    InterfaceSetTest() {
        // The interface: three window panels (hidden) and a quest window that records its messages.
        AddFile("templates/test/Ui.json", R"({"name": "Ui", "transform": {"position": [1, 2, 3]},
            "components": [{"type": "UiTabC", "fields": {"statusWindow": "obj:Ui/Status", "skillWindow": "obj:Ui/Skills",
                            "inventory": "obj:Ui/Bag", "questWindow": "obj:Ui/Quests"}}],
            "children": [{"name": "Status", "active": false}, {"name": "Skills", "active": false},
                         {"name": "Bag", "active": false, "components": [{"type": "InventoryUiCanvasC"}]},
                         {"name": "Quests", "active": false}]})");
    }
    // The component type is a parameter so that the same hero can carry either the master set or
    // its twin, UiSlaveC.
    eng::GameObject& Hero(const char* type = "UiMasterC") {
        return Spawn(std::string(R"({"name": "Hero", "tag": "Player", "components": [{"type": ")") + type +
                     R"(", "fields": {"uiPrefab": "template:test/Ui"}}]})");
    }
    // Looks the set up by its base type, which finds UiMasterC and UiSlaveC alike. The result is
    // dereferenced unchecked, so the hero must carry one of them.
    game::UiSet& Set(eng::GameObject& hero) { return *hero.GetComponent<game::UiSet>(); }
    // Plays a session of one key press through to its end, so the expectations can follow at once
    // without another Frames call.
    void PressKey(std::string_view key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); }
    // An empty reference also counts as closed. A false result alone therefore does not prove that
    // the set has that window.
    static bool Open(const eng::Ref<eng::GameObject>& w) { return w && w->activeSelf(); }
};

TEST_F(InterfaceSetTest, TheFirstFrameSpawnsTheInterfaceAtItsOwnPlaceAndTakesItsWindows) {
    auto& hero = Hero();
    Frames(1);
    auto& set = Set(hero);
    ASSERT_TRUE(set.ev);
    // The hero is spawned without a position of its own, so (1, 2, 3) can only come from the
    // template's transform.
    EXPECT_EQ(set.ev->transform().position(), eng::Vec3(1, 2, 3));
    EXPECT_EQ(set.inv->name, "Bag");
    EXPECT_EQ(set.qu->name, "Quests");
    EXPECT_EQ(set.inv->GetComponent<game::InventoryUiCanvasC>()->player.get(), &hero);
}

TEST_F(InterfaceSetTest, PressingITwiceOpensTheInventoryPausedAndClosesItRunning) {
    // The set may be fetched before the first frame, but its window references are filled in
    // during that frame and must not be read earlier.
    auto& set = Set(Hero());
    Frames(1);
    PressKey("i");
    EXPECT_TRUE(Open(set.inv));
    EXPECT_EQ(world().time.timeScale, 0);
    PressKey("i");
    EXPECT_FALSE(Open(set.inv));
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(InterfaceSetTest, AnotherKeyWhileOpenSwitchesWindowsAndKeepsTheGamePaused) {
    auto& set = Set(Hero());
    Frames(1);
    PressKey("i");
    // The time scale is already 0 here, yet the key works because the pause belongs to the set's
    // own open window.
    PressKey("k");
    EXPECT_FALSE(Open(set.inv));
    EXPECT_TRUE(Open(set.sk));
    EXPECT_EQ(world().time.timeScale, 0);
    PressKey("c");
    EXPECT_TRUE(Open(set.st));
    EXPECT_FALSE(Open(set.sk));
    PressKey("q");
    EXPECT_TRUE(Open(set.qu));
    EXPECT_EQ(world().time.timeScale, 0);
    set.CloseAllMenu();
    EXPECT_FALSE(Open(set.qu));
    EXPECT_EQ(world().time.timeScale, 0) << "CloseAllMenu leaves the time scale alone";
}

TEST_F(InterfaceSetTest, NothingOpensWhileSomethingOutsideTheSetHasPausedTheGame) {
    auto& set = Set(Hero());
    Frames(1);
    world().time.timeScale = 0;  // a shop or a dialogue
    // No window of the set is open, so a time scale of 0 means somebody else's pause and the key
    // is ignored.
    PressKey("i");
    EXPECT_FALSE(Open(set.inv));
    EXPECT_EQ(world().time.timeScale, 0);
}

TEST_F(InterfaceSetTest, AWindowOfTheSetIsToldItsHeroAndRefreshedEachTimeItOpens) {
    // The quest window records what the set sends it through a component of the test.
    struct Recorder : eng::Component {
        eng::Ref<eng::GameObject> hero;
        int refreshed = 0;
        void SetPlayer(eng::Ref<eng::GameObject> h) { hero = h; }
        void RefreshWindow() { ++refreshed; }
        static void Reflect(eng::Reflector<Recorder>& r) {
            r.Method("SetPlayer", &Recorder::SetPlayer).Method("RefreshWindow", &Recorder::RefreshWindow);
        }
    };
    // The type has to be registered before the template that names "Recorder" is spawned in the
    // hero's first frame.
    world().registry().Add<Recorder>("Recorder");
    AddFile("templates/test/Ui.json", R"({"name": "Ui", "components": [{"type": "UiTabC", "fields": {"questWindow": "obj:Ui/Quests"}}],
        "children": [{"name": "Quests", "active": false, "components": [{"type": "Recorder"}]}]})");
    auto& hero = Hero();
    Frames(1);
    auto& set = Set(hero);
    auto* quests = set.qu->GetComponent<Recorder>();
    PressKey("q");
    EXPECT_EQ(quests->hero.get(), &hero);
    PressKey("q");
    PressKey("q");
    // The three presses open, close and open the window again. Two openings give two refreshes, so
    // closing does not refresh.
    EXPECT_EQ(quests->refreshed, 2);
    PressKey("i");
    EXPECT_TRUE(Open(set.qu)) << "no inventory in this set: the key does nothing";
}

TEST_F(InterfaceSetTest, TheHerosDeathTearsTheInterfaceDown) {
    auto& hero = Hero();
    Frames(1);
    // The reference is copied out before the message because it turns empty once the object is
    // destroyed, which is what the last line checks.
    eng::Ref<eng::GameObject> ui = Set(hero).ev;
    hero.SendMessage("DestroyAllUi");
    Frames(1);
    EXPECT_FALSE(ui);
}

TEST_F(InterfaceSetTest, TheTwinOnlySpawnsItsInterfaceAndItsTogglesDoNothing) {
    // The template offers a health bar through UiTabA and an inventory through UiTabC. The twin
    // takes only the first, so hp is set and inv stays empty.
    AddFile("templates/test/Ui.json", R"({"name": "Ui", "components": [{"type": "UiTabA", "fields": {"healthBar": "obj:Ui/Bar"}},
        {"type": "UiTabC", "fields": {"inventory": "obj:Ui/Bar"}}],
        "children": [{"name": "Bar", "components": [{"type": "HealthBarCanvasA"}]}]})");
    auto& ally = Hero("UiSlaveC");
    Frames(1);
    auto& set = Set(ally);
    ASSERT_TRUE(set.hp);
    EXPECT_FALSE(set.inv);
    // The toggle is tried both by a direct call and by its key. A time scale still at 1 shows that
    // neither paused the game.
    set.OnOffInventoryMenu();
    PressKey("i");
    EXPECT_EQ(world().time.timeScale, 1);
}

}  // namespace

namespace {

class ShippedInterfaceSetTest : public test::WorldTest {};

TEST_F(ShippedInterfaceSetTest, TheShippedHeroOpensItsInventoryStatusAndSkillPanelsOneAtATime) {
    eng::GameObject& hero = test::SpawnHero(world());
    Frames(1);
    auto& set = *hero.GetComponent<game::UiMasterC>();
    ASSERT_TRUE(set.inv && set.st && set.sk);
    EXPECT_FALSE(set.inv->activeSelf() || set.st->activeSelf() || set.sk->activeSelf()) << "all hidden at first";
    auto press = [&](std::string_view key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); };
    press("c");
    EXPECT_TRUE(set.st->activeSelf());
    // The hero also carries the older-style window components, so one key press must not open two
    // status windows.
    EXPECT_FALSE(hero.GetComponent<game::StatusWindowC>()->show) << "the immediate window leaves \"c\" to the set";
    press("k");
    EXPECT_TRUE(set.sk->activeSelf());
    EXPECT_FALSE(set.st->activeSelf());
    EXPECT_FALSE(hero.GetComponent<game::SkillWindowC>()->menu);
    // Going from "k" to "i" switches windows within the same pause. Only the second "i", with its
    // own window open, sets time running again.
    press("i");
    EXPECT_TRUE(set.inv->activeSelf());
    EXPECT_EQ(world().time.timeScale, 0);
    press("i");
    EXPECT_FALSE(set.inv->activeSelf());
    EXPECT_EQ(world().time.timeScale, 1);
}

}  // namespace
