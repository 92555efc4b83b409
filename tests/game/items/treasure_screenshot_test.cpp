// A chest and the gacha drawn by the GL backend: the gatehouse chest on its second page
// and opened, its gold shining; the gacha's prize on its display with the prize line. Set
// ARPG_SHOT_DIR to keep the pictures. Skipped where no display or GL exists.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/session.h"
#include "engine/platform/advert.h"
#include "engine/render/camera.h"
#include "engine/ui/interface.h"
#include "game/core/hero.h"
#include "game/items/gacha.h"
#include "game/items/treasure.h"
#include "tests/support/offscreen.h"

namespace {

using eng::Vec3;

constexpr int kW = 1280, kH = 720;

class TreasureScreenshotTest : public test::OffscreenTest {
protected:
    TreasureScreenshotTest() : OffscreenTest(kW, kH) {}
    bool Load(const char* scene) {
        if (!world().LoadScene(std::string_view(scene))) return false;
        world().screen.width = kW;
        world().screen.height = kH;
        Seconds(9);  // past the help panel
        hero = game::FindHero(world());
        return hero != nullptr;
    }
    void Stand(Vec3 at, float yaw) { StandHero(*hero, at, yaw); }
    void Press(const char* key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); }
    const uint8_t* Seen(const eng::RgbaImage& img, Vec3 point) {
        return At(img, eng::Camera::main(world())->WorldToScreenPoint(point));
    }
    eng::GameObject* hero = nullptr;
};

TEST_F(TreasureScreenshotTest, TheGatehouseChestShowsItsPageThenOpensOnItsGold) {
    if (IsSkipped()) return;
    ASSERT_TRUE(Load("Castle"));
    eng::GameObject& chest = *world().Find("Gate Chest");
    Stand({4.4f, 0, -5.3f}, 100);  // the chest to the right of the hero
    ASSERT_TRUE(chest.GetComponent<game::Treasure>()->enter);
    const Vec3 lock = chest.transform().Find("Closed/Lock")->position();
    const eng::RgbaImage closed = Render();
    Press("e");
    Press("e");
    Frames(1);
    const eng::RgbaImage page = Render();
    Keep(page, "castle_chest_page");
    EXPECT_NE(world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Label,
                                                            "\"Whoever finds this: the Warden fears fire.\""),
              nullptr);
    Press("e");
    Press("e");
    Seconds(1);
    const eng::RgbaImage open = Render();
    Keep(open, "castle_chest_open");
    // The gold between its middle (where the gem lies) and the left band.
    const Vec3 middle = chest.transform().Find("Open/Gold")->position();
    const Vec3 band = chest.transform().Find("Open/Band L")->position();
    const uint8_t* gold =
        Seen(open, {middle.x + (band.x - middle.x) * 0.6f, middle.y, middle.z + (band.z - middle.z) * 0.6f});
    EXPECT_GT(gold[0], 180) << "the open chest's gold shines";
    EXPECT_GT(gold[1], 140);
    EXPECT_GT(Difference(Seen(closed, lock), Seen(open, lock)), 30) << "the lid no longer covers it";
}

TEST_F(TreasureScreenshotTest, TheGachaShowsThePrizeOnItsDisplayWithThePrizeLine) {
    if (IsSkipped()) return;
    ASSERT_TRUE(Load("Mall"));
    Stand({0, 0.2f, 10.6f}, 0);
    auto& gacha = *world().Find("Gacha Machine")->GetComponent<game::Gacha>();
    gacha.Give({13, 0}, true);  // the Mage Robe, as a skipped card may give
    Seconds(0.5f);
    const eng::RgbaImage won = Render();
    Keep(won, "mall_gacha_result");
    EXPECT_NE(world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Label, "You won Mage Robe!"), nullptr);
    eng::GameObject* display = world().Find("Costume Display");
    ASSERT_NE(display, nullptr);
    const uint8_t* robe = Seen(won, display->transform().Find("Figure/Body/C3")->position());
    EXPECT_GT(robe[2], robe[1] + 30) << "the violet robe is worn by the display";
}

}  // namespace
