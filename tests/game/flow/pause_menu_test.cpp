// The pause menu on the real interface: Escape, the advert card, the four buttons and
// the variants' layouts.
#include <gtest/gtest.h>

#include "engine/platform/advert.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using namespace flow_test;

// The tests open the menu by key or by OnOffMenu(). Either way an advert card comes up over it, so
// a test that clicks a menu button closes the card and runs a frame first.
class PauseMenuTest : public FlowWorld {
protected:
    eng::AdvertService& ads() { return world().Get<eng::AdvertService>(); }
};

TEST_F(PauseMenuTest, EscapeOpensTheMenuPausedWithAnAdvertCardAndClosesIt) {
    auto& hero = Hero();
    Frames(1);
    PressKey("escape");
    EXPECT_TRUE(Store(hero).menu);
    // The open menu stops game time; closing it must bring the scale back to 1, checked at the
    // end.
    EXPECT_EQ(world().time.timeScale, 0);
    EXPECT_TRUE(ads().showing());
    EXPECT_EQ(ads().kind(), eng::AdvertKind::Interstitial);
    EXPECT_NE(Drawn(ads().card().title), nullptr) << "the card is drawn over the menu";
    EXPECT_NE(Button("Save Game"), nullptr);
    Click(Drawn("Close"));
    EXPECT_FALSE(ads().showing()) << "the card's own button closes it early";
    // Closing the card leaves the menu open: the click must not reach through to what lies
    // beneath.
    EXPECT_TRUE(Store(hero).menu);
    PressKey("escape");
    EXPECT_FALSE(Store(hero).menu);
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(PauseMenuTest, TheCardRunsDownWhileTheGameIsPaused) {
    auto& hero = Hero();
    Frames(1);
    Store(hero).OnOffMenu();
    // The open menu holds timeScale at 0, so the card has to count real time. On scaled time it
    // would stay up for as long as the menu did.
    Seconds(ads().interstitialSeconds + 0.2f);
    EXPECT_FALSE(ads().showing());
    EXPECT_TRUE(Store(hero).menu);
}

TEST_F(PauseMenuTest, EscapeWhileAnotherWindowHasPausedTheGameDoesNothing) {
    auto& hero = Hero();
    Frames(1);
    // A zero scale with this menu closed stands for another window's pause. Opening on top of it
    // would mix two pauses, and closing the menu would then resume the game under the other
    // window.
    world().time.timeScale = 0;
    PressKey("escape");
    EXPECT_FALSE(Store(hero).menu);
    EXPECT_FALSE(ads().showing());
    EXPECT_EQ(Button("Save Game"), nullptr);
}

TEST_F(PauseMenuTest, SaveGameSavesAndClosesTheMenu) {
    // The slot digit ends the key, so slot 2 is seen below as PreviousSave2.
    auto& hero = HeroInSlot(2);
    Frames(1);
    Store(hero).OnOffMenu();
    ads().Close();
    Frames(1);
    Click(Button("Save Game"));
    EXPECT_EQ(prefs().GetInt("PreviousSave2"), 10);
    EXPECT_FALSE(Store(hero).menu);
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(PauseMenuTest, LoadGameOnAnEmptySlotShowsNoSaveAndKeepsTheMenuAndTheGame) {
    // Slot 8 has no save in this test, so the load must be turned down without touching the hero,
    // its name included.
    auto& hero = HeroInSlot(8);
    Frames(1);
    Store(hero).OnOffMenu();
    ads().Close();
    Frames(1);
    Click(Button("Load Game"));
    EXPECT_TRUE(Store(hero).menu);
    EXPECT_NE(Drawn("No Save"), nullptr);
    EXPECT_EQ(Status(hero).characterName, "Aki");
    // The menu is still open and the game paused, so the notice also has to run out on real time.
    Seconds(3.5f);
    EXPECT_EQ(Drawn("No Save"), nullptr) << "the notice goes after a few seconds";
}

TEST_F(PauseMenuTest, LoadGameLoadsTheSlotAndClosesTheMenu) {
    auto& hero = HeroInSlot(2);
    Frames(1);
    Store(hero).SaveData();
    // Changed after the save, so the old name can come back only through the load.
    Status(hero).characterName = "Changed";
    Store(hero).OnOffMenu();
    ads().Close();
    Frames(1);
    Click(Button("Load Game"));
    EXPECT_EQ(Status(hero).characterName, "Aki");
    EXPECT_FALSE(Store(hero).menu);
}

TEST_F(PauseMenuTest, QuitGameLeavesForTheTitle) {
    auto& hero = Hero();
    Frames(1);
    Store(hero).OnOffMenu();
    ads().Close();
    Frames(1);
    // Taken before the click, as the hero is destroyed by it; the Ref then reads as empty where a
    // plain reference would dangle.
    eng::Ref<eng::GameObject> ref = &hero;
    Click(Button("Quit Game"));
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world().activeScene(), "Title");
    // The menu had paused the game, and the title must not inherit the zero scale.
    EXPECT_EQ(world().time.timeScale, 1);
}

TEST_F(PauseMenuTest, EachVariantLaysTheMenuOutByItsRow) {
    struct Layout {
        const char* type;
        // Positions and sizes in screen units: the top of the first and last button, their common
        // height, then the top and side of the square close button.
        float saveY, quitY, buttonHeight, closeY, closeSize;
    };
    for (Layout l : {Layout{"SaveLoadC", 250, 450, 80, 150, 80}, Layout{"SaveLoadR", 265, 445, 80, 195, 80},
                     Layout{"SaveLoadM", 265, 445, 61, 195, 100}}) {
        auto& hero = Hero(l.type);
        Frames(1);
        Store(hero).OnOffMenu();
        ads().Close();
        Frames(1);
        // Integer division before the conversion, so an odd width gives a whole number for the
        // centre.
        const float half = float(world().screen.width / 2);
        const eng::DrawRecord* save = Button("Save Game");
        const eng::DrawRecord* quit = Button("Quit Game");
        const eng::DrawRecord* close = Button("X");
        ASSERT_TRUE(save && quit && close) << l.type;
        // A button is 220 wide and starts 110 left of the centre, which centres it: on a width of
        // 1280 it runs from 530 to 750. The close button begins at that right edge.
        EXPECT_EQ(save->rect, (eng::Rect{half - 110, l.saveY, 220, l.buttonHeight})) << l.type;
        EXPECT_EQ(quit->rect.y, l.quitY) << l.type;
        EXPECT_EQ(close->rect, (eng::Rect{half + 110, l.closeY, l.closeSize, l.closeSize})) << l.type;
        Store(hero).OnOffMenu();
        // Removed before the next row so that one hero's menu is drawn at a time.
        world().Destroy(hero);
        Frames(1);
    }
}

TEST_F(PauseMenuTest, TheBackdropFitsEveryScreenBehindTheButtons) {
    auto& hero = Hero();
    Frames(1);
    Store(hero).OnOffMenu();
    ads().Close();
    // Small, tall and wide shapes, changed while the menu stays open: the layout must follow the
    // screen on the next frame.
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{480, 320}, std::pair{2400, 1080}, std::pair{1024, 768}}) {
        world().screen.width = width;
        world().screen.height = height;
        Frames(1);
        const eng::DrawRecord* backdrop = nullptr;
        for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records())
            if (r->texture == "menu/pause") backdrop = r;
        ASSERT_NE(backdrop, nullptr) << width << "x" << height;
        const eng::Rect b = backdrop->rect;
        EXPECT_GE(b.y, 0) << width << "x" << height;
        // Strictly less: the lower frame must end above the screen's bottom edge, not on it.
        EXPECT_LT(b.y + b.height, float(height)) << width << "x" << height << ": the lower frame is cut off";
        for (const char* caption : {"Save Game", "Quit Game", "X"}) {
            const eng::Rect r = Button(caption)->rect;
            // The button has to lie inside the backdrop on all four sides, with one unit of slack
            // on the right edge.
            EXPECT_TRUE(r.x >= b.x && r.x + r.width <= b.x + b.width + 1 && r.y >= b.y && r.y + r.height <= b.y + b.height)
                << caption << " outside the backdrop at " << width << "x" << height;
        }
    }
}

}  // namespace
