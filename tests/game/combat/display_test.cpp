// Health displays and floating numbers, read back from the real interface: retained
// fills and texts, the immediate-mode bars and the enemy bar in the draw list.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "engine/ui/widgets.h"
#include "game/combat/damage_popup.h"
#include "game/combat/enemy_health.h"
#include "game/combat/health_bar.h"
#include "tests/game/combat/combat_fixture.h"

namespace combat_test {
namespace {

using eng::DrawKind;

class DisplayTest : public CombatTest {
protected:
    // The list reflects the last frame that was run, so tests step at least one frame after a
    // change before they read it.
    const eng::DrawList& drawn() { return world().Get<eng::Interface>().drawList(); }
    const eng::Texture* Texture(const char* name) { return world().assets().TryGet<eng::Texture>(name); }

    // Bare pointers into objects the world owns. They are valid only while the HUD exists, so a
    // test that expects it to vanish keeps a Ref to the root instead.
    struct Hud {
        eng::GameObject* root;
        eng::Image* hp;
        eng::Image* mp;
        eng::Image* xp;
        eng::Text* hpText;
        eng::Text* lvText;
        eng::Text* nameText;
    };
    eng::GameObject& Widget(eng::GameObject& root, const char* name) {
        auto& o = world().CreateObject(name);
        o.transform().SetParent(&root.transform());
        o.AddComponent<eng::RectTransform>();
        return o;
    }
    eng::Image* FillImage(eng::GameObject& root, const char* name) {
        auto& img = Widget(root, name).AddComponent<eng::Image>();
        img.type = eng::ImageType::Filled;
        return &img;
    }
    // A canvas with three fill images and three texts, driven by a display of type D.
    template <class D>
    Hud Canvas(const std::string& nametag = "") {
        // The display gets its widget pointers after AddComponent but before the next frame, so
        // its first update already finds them set.
        auto& root = world().CreateObject("HUD");
        root.AddComponent<eng::Canvas>();
        Hud h{&root,
              FillImage(root, "HP"),
              FillImage(root, "MP"),
              FillImage(root, "XP"),
              &Widget(root, "HPText").AddComponent<eng::Text>(),
              &Widget(root, "Level").AddComponent<eng::Text>(),
              &Widget(root, "Name").AddComponent<eng::Text>()};
        auto& d = root.AddComponent<D>();
        d.hpBar = h.hp;
        d.mpBar = h.mp;
        d.expBar = h.xp;
        d.hpText = h.hpText;
        d.lvText = h.lvText;
        d.nameText = h.nameText;
        // `nametag` is accessed only for HealthBarCanvasA. For other displays the branch is
        // discarded at compile time, so they need no such member and the argument has no effect.
        if constexpr (std::is_same_v<D, game::HealthBarCanvasA>) d.nametag = nametag;
        return h;
    }
};

TEST_F(DisplayTest, TheRetainedBarSlidesFromTwoTenthsToFullInEightTenthsOfUnscaledTime) {
    auto& hero = Character("Hero", "Player", {0, 0, 0});
    Stat(hero).health = 20;
    Hud hud = Canvas<game::HealthBarCanvasC>();
    // The bar moves by 1.0 per second, so the way from 1.0 down to 0.2 takes 0.8 s and one second
    // is enough.
    Seconds(1.0f);  // from the image's full default down to 0.2
    EXPECT_FLOAT_EQ(hud.hp->fillAmount, 0.2f);
    Stat(hero).Heal(80, 0);
    world().time.timeScale = 0;  // paused: the bar still moves
    // 0.4 s at that speed adds 0.4 to 0.2. The next 0.35 s bring the bar to about 0.95, still
    // short of full, and the last 0.06 s carry it past the 0.8 s mark, where it must stop at
    // exactly 1.
    Seconds(0.4f);
    EXPECT_NEAR(hud.hp->fillAmount, 0.6f, 0.02f);
    Seconds(0.35f);
    EXPECT_LT(hud.hp->fillAmount, 1.0f);
    Seconds(0.06f);
    EXPECT_FLOAT_EQ(hud.hp->fillAmount, 1.0f);
    EXPECT_EQ(hud.hpText->text, "100/100");
}

TEST_F(DisplayTest, TheRetainedDisplayShowsExperienceLevelAndName) {
    auto& hero = Character("Hero", "Player", {0, 0, 0});
    StatusC& s = Stat(hero);
    s.exp = 30;
    s.maxExp = 120;
    s.level = 4;
    s.characterName = "Aria";
    Hud hud = Canvas<game::HealthBarCanvasC>();
    Frames(1);
    EXPECT_FLOAT_EQ(hud.xp->fillAmount, 0.25f);
    EXPECT_EQ(hud.lvText->text, "4");
    EXPECT_EQ(hud.nameText->text, "Aria");
    // The level is changed after the display has already shown it, which proves that the text is
    // refreshed and not just written once.
    s.level = 5;
    Frames(1);
    EXPECT_EQ(hud.lvText->text, "5");
}

TEST_F(DisplayTest, AMaximumOfZeroShowsEmptyBars) {
    auto& hero = Character("Hero", "Player", {0, 0, 0});
    StatusC& s = Stat(hero);
    // With every maximum at zero a plain division would be 0/0, which gives NaN for floats. The
    // displays have to treat this as empty.
    s.maxHealth = s.health = s.maxMana = s.mana = s.maxExp = s.exp = 0;
    Hud hud = Canvas<game::HealthBarCanvasC>();
    auto& bars = hero.AddComponent<game::HealthBarC>();
    bars.hpBar = Texture("stone");
    // The images start full, and at 1.0 per second they need a whole second to empty; 1.1 s leaves
    // a small margin.
    Seconds(1.1f);
    for (eng::Image* img : {hud.hp, hud.mp, hud.xp}) {
        EXPECT_TRUE(std::isfinite(img->fillAmount));
        EXPECT_EQ(img->fillAmount, 0.0f);
    }
    const eng::DrawRecord* bar = drawn().FindByTexture(DrawKind::Texture, "stone");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->rect.width, 0.0f);
}

TEST_F(DisplayTest, ARetainedDisplayRemovesItselfWithItsCharacter) {
    auto& ally = Character("Ken", "Ally2", {0, 0, 0});
    Stat(ally).health = 50;
    Hud hud = Canvas<game::HealthBarCanvasA>("Ally2");
    // A Ref turns false once its object is destroyed, which makes the display's removal visible
    // without touching a dead pointer.
    eng::Ref<eng::GameObject> display = hud.root;
    // Sliding from 1.0 to 0.5 takes half a second.
    Seconds(0.6f);
    EXPECT_NEAR(hud.hp->fillAmount, 0.5f, 1e-4f);
    auto& other = Character("Cassie", "Ally2", {2, 0, 0});  // same tag: must not be taken over
    world().Destroy(ally);
    // Leaves the display one frame to notice the loss and another for its own removal to take
    // effect.
    Frames(2);
    EXPECT_FALSE(display);
    EXPECT_TRUE(eng::Ref<eng::GameObject>(&other));
}

TEST_F(DisplayTest, TheImmediateBarIsBarMultiplyPixelsPerPercent) {
    auto& hero = Character("Hero", "Player", {0, 0, 0});
    auto& bars = world().CreateObject("HUD").AddComponent<game::HealthBarC>();
    bars.maxHpBar = Texture("ui/button_round");
    bars.hpBar = Texture("stone");
    bars.mpBar = Texture("wood");
    bars.expBar = Texture("ground");
    Stat(hero).mana = 25;
    Stat(hero).exp = 10;
    Frames(1);
    // 160 pixels for 100 percent means 1.6 per percent. The same factor gives 40 for 25 mana, 16
    // for 10 experience and, further down, 80 for 50 health.
    EXPECT_FLOAT_EQ(bars.hptext, 160);
    const eng::DrawRecord* hp = drawn().FindByTexture(DrawKind::Texture, "stone");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->rect, (eng::Rect{152, 48, 160, 19}));
    EXPECT_FLOAT_EQ(drawn().FindByTexture(DrawKind::Texture, "wood")->rect.width, 40);
    EXPECT_FLOAT_EQ(drawn().FindByTexture(DrawKind::Texture, "ground")->rect.width, 16);
    EXPECT_EQ(drawn().FindByTexture(DrawKind::Texture, "ui/button_round")->rect, (eng::Rect{20, 20, 310, 115}));
    EXPECT_NE(drawn().Find(DrawKind::Label, "100/100"), nullptr);
    EXPECT_NE(drawn().Find(DrawKind::Label, "25/100"), nullptr);
    EXPECT_NE(drawn().Find(DrawKind::Label, "1"), nullptr);
    Stat(hero).health = 50;
    // The immediate bar doesn't slide: one frame after the health changes it is drawn at its new
    // width.
    Frames(1);
    EXPECT_FLOAT_EQ(drawn().FindByTexture(DrawKind::Texture, "stone")->rect.width, 80);
    EXPECT_NE(drawn().Find(DrawKind::Label, "50/100"), nullptr);
}

TEST_F(DisplayTest, TheImmediateDisplayDrawsNothingWithoutAHero) {
    auto& bars = world().CreateObject("HUD").AddComponent<game::HealthBarC>();
    bars.hpBar = Texture("stone");
    Frames(1);
    EXPECT_EQ(drawn().FindByTexture(DrawKind::Texture, "stone"), nullptr);
}

class EnemyBarTest : public DisplayTest {
protected:
    game::ShowEnemyHealthC& Bar() {
        auto& hero = Character("Hero", "Player", {0, 0, -5});
        auto& bar = hero.AddComponent<game::ShowEnemyHealthC>();
        bar.border = Texture("wood");
        bar.hpBar = Texture("stone");
        return bar;
    }
};

TEST_F(EnemyBarTest, ASecondHitSixSecondsLaterKeepsTheBarForAnotherSeven) {
    auto& bar = Bar();
    auto& monster = Character("Slime", "Enemy", {0, 0, 0}, 200);
    // Each call restarts a seven-second countdown. The hits at 0 and 6 s keep the bar until 13 s,
    // so it is still there at 12.5 s and gone at 13.1 s.
    bar.GetHP(200, &monster, "Slime");
    Seconds(6);
    EXPECT_TRUE(bar.show);
    bar.GetHP(200, &monster, "Slime");
    Seconds(6.5f);  // 12.5 s after the first hit
    EXPECT_TRUE(bar.show);
    Seconds(0.6f);
    EXPECT_FALSE(bar.show);
    EXPECT_EQ(drawn().FindByTexture(DrawKind::Texture, "stone"), nullptr);
}

TEST_F(EnemyBarTest, TheBarIsCentredAndSizedByTheRemainingHitPoints) {
    auto& bar = Bar();
    auto& monster = Character("Slime", "Enemy", {0, 0, 0}, 200);
    Stat(monster).health = 100;
    bar.GetHP(200, &monster, "Slime");
    Frames(1);
    EXPECT_FLOAT_EQ(bar.hpBarWidth, 180);
    EXPECT_EQ(bar.hp, 100);
    // The border spans 540 to 740, centred on 640. The bar begins 10 pixels further in, at 550,
    // and its full width of 180 leaves the same margin on the right.
    EXPECT_EQ(drawn().FindByTexture(DrawKind::Texture, "wood")->rect, (eng::Rect{540, 25, 200, 26}));
    // Half of the 200 hit points remain, so half of the 180 pixels are drawn.
    EXPECT_EQ(drawn().FindByTexture(DrawKind::Texture, "stone")->rect, (eng::Rect{550, 28, 90, 20}));
    const eng::DrawRecord* name = drawn().Find(DrawKind::Label, "Slime");
    ASSERT_NE(name, nullptr);
    // The name keeps the full 180 pixels, however little of the bar is left.
    EXPECT_EQ(name->rect, (eng::Rect{550, 28, 180, 20}));
}

TEST_F(EnemyBarTest, AKilledMonsterOrAZeroMaximumShowsAnEmptyBar) {
    auto& bar = Bar();
    auto& monster = Character("Slime", "Enemy", {0, 0, 0}, 200);
    bar.GetHP(200, &monster, "Slime");
    Frames(1);
    world().Destroy(monster);
    Frames(2);
    // Losing the monster doesn't end the countdown: the bar stays up, but empty.
    EXPECT_TRUE(bar.show);
    EXPECT_EQ(bar.hp, 0);
    EXPECT_EQ(drawn().FindByTexture(DrawKind::Texture, "stone")->rect.width, 0);
    // Its maximum is zero too, so the width must come out as 0 and not as the result of dividing
    // by zero.
    auto& hollow = Character("Hollow", "Enemy", {3, 0, 0}, 0);
    bar.GetHP(0, &hollow, "Hollow");
    Frames(1);
    EXPECT_EQ(drawn().FindByTexture(DrawKind::Texture, "stone")->rect.width, 0);
}

class PopupTest : public DisplayTest {
protected:
    // The camera stands at z = -10 and looks along +z, so points near the origin are in view and
    // anything at a lower z is behind it.
    eng::Camera& MainCamera() {
        auto& cam = world().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 1, -10});
        return cam.AddComponent<eng::Camera>();
    }
};

TEST_F(PopupTest, APopupDrawsItsTextLeftOfAndAboveItsPointAndRises) {
    eng::Camera& camera = MainCamera();
    auto& o = world().CreateObject("Popup");
    o.transform().SetPosition({2, 1, 0});
    auto& popup = o.AddComponent<game::DamagePopupC>();
    popup.damage = "63";
    eng::Ref<eng::GameObject> ref = &o;
    Frames(1);
    eng::Vec3 s = camera.WorldToScreenPoint({2, 1, 0});
    const eng::DrawRecord* label = drawn().Find(DrawKind::Label, "63");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(popup.glide, 304);
    EXPECT_NEAR(label->rect.x, s.x - 6, 1e-3f);
    // Screen points count y from the bottom and label rectangles from the top, hence 720 - s.y.
    // The glide is then subtracted, so a growing glide moves the text up.
    EXPECT_NEAR(label->rect.y, 720 - s.y - 304, 1e-3f);
    EXPECT_EQ(label->rect.width, 250);
    Seconds(0.2f);
    EXPECT_EQ(popup.glide, 320);
    // Brings the popup's age to a little over half a second.
    Seconds(0.32f);
    EXPECT_FALSE(ref) << "removed after half a second";
}

TEST_F(PopupTest, ThePlainPopupDrawsThreePixelsLeftAndNothingBehindTheCamera) {
    eng::Camera& camera = MainCamera();
    auto& front = world().CreateObject("Front");
    front.AddComponent<game::DamagePopup>().damage = "front";
    auto& behind = world().CreateObject("Behind");
    // Ten units behind the camera. A point there can still project to screen coordinates, so the
    // popup has to check the depth before it draws.
    behind.transform().SetPosition({0, 1, -20});
    behind.AddComponent<game::DamagePopup>().damage = "behind";
    Frames(1);
    const eng::DrawRecord* label = drawn().Find(DrawKind::Label, "front");
    ASSERT_NE(label, nullptr);
    // Three pixels to the left, where the other popup class uses six.
    EXPECT_NEAR(label->rect.x, camera.WorldToScreenPoint({0, 0, 0}).x - 3, 1e-3f);
    EXPECT_EQ(drawn().Find(DrawKind::Label, "behind"), nullptr);
}

}  // namespace
}  // namespace combat_test
