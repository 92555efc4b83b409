// The party in a fight, drawn by the GL backend: the hero in the camp's arena with two
// companions at the slimes, their names and hit point bars over their heads. Set
// ARPG_SHOT_DIR to keep the picture. Skipped where no display or GL exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/input/session.h"
#include "engine/render/camera.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/companions/mercenary.h"
#include "game/companions/spawn_partner.h"
#include "game/control/cameras.h"
#include "game/core/hero.h"
#include "tests/support/offscreen.h"

namespace {

using eng::Vec3;

// Used for the render target and again for the world's screen in Open, so that points projected by
// the camera fall on the matching pixels of the picture.
constexpr int kW = 1280, kH = 720;

// Each test poses the hero, turns the camera to the same yaw, lets time pass, renders, and then
// checks the draw list for captions or the picture for a colour.
class PartyScreenshotTest : public test::OffscreenTest {
protected:
    PartyScreenshotTest() : OffscreenTest(kW, kH) {}
    // The scene, past the help panel; its hero.
    eng::GameObject* Open(std::string_view scene = "BaseCamp") {
        if (!world().LoadScene(scene)) return nullptr;
        world().screen.width = kW;
        world().screen.height = kH;
        Seconds(9);
        return game::FindHero(world());
    }
    void Keep(const eng::RgbaImage& img, const std::string& name) {
        if (const char* dir = std::getenv("ARPG_SHOT_DIR")) eng::WritePng(std::string(dir) + "/" + name + ".png", img);
    }
};

TEST_F(PartyScreenshotTest, TheTentsWindowOpensBesideItsTent) {
    // A skip raised by the fixture ends the test here, before a scene is loaded or anything is
    // rendered.
    if (IsSkipped()) return;
    eng::GameObject* hero = Open();
    ASSERT_NE(hero, nullptr);
    // The hero stands 2 units from the post along x, and a yaw of 270 turns it back towards the
    // post. The camera takes the same angle so that the tent is in view.
    hero->transform().SetPosition(world().Find("Mercenary Post")->transform().position() + Vec3(2, 0.05f, 0));
    hero->transform().SetRotation(eng::Euler({0, 270, 0}));
    world().FindWithTag("MainCamera")->GetComponent<game::ARPGcameraC>()->x = 270;
    Seconds(1);
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    Frames(1);
    eng::RgbaImage img = Render();
    Keep(img, "mercenary_tent");
    const auto& drawn = world().Get<eng::Interface>().drawList();
    EXPECT_NE(drawn.Find(eng::DrawKind::Label, "FRIENDS"), nullptr);
    EXPECT_NE(drawn.Find(eng::DrawKind::Label, "Kaoru : LV 3\n Pay :200"), nullptr);
    EXPECT_NE(drawn.Find(eng::DrawKind::Label, "$ 500"), nullptr);
}

TEST_F(PartyScreenshotTest, TheHeroAndTwoCompanionsFightInTheArena) {
    if (IsSkipped()) return;
    eng::GameObject* hero = Open();
    ASSERT_NE(hero, nullptr);
    // The hires are free and keep their templates' own statistics. Kaoru goes first and so holds
    // slot 0, which the colour check below relies on.
    for (const char* name : {"Kaoru", "Elise"}) {
        game::MercenaryInfo entry;
        entry.mercenaryPrefab = world().templates().TryGet(std::string("companions/") + name);
        entry.price = 0;
        ASSERT_EQ(game::HireMercenary(*hero, entry, false), game::HireResult::Hired);
    }
    const Vec3 arena{-1.5f, 0.05f, 38};
    hero->transform().SetPosition(arena);
    hero->transform().SetRotation(eng::Euler({0, 70, 0}));
    world().FindWithTag("MainCamera")->GetComponent<game::ARPGcameraC>()->x = 70;
    // Moving the hero does not move companions hired at its old place. This message brings them to
    // the arena before the fight gets its 3.5 seconds.
    hero->SendMessage("MoveToMaster");
    Seconds(3.5f);
    eng::RgbaImage img = Render();
    Keep(img, "party_fight");
    const auto& drawn = world().Get<eng::Interface>().drawList();
    EXPECT_NE(drawn.Find(eng::DrawKind::Label, "Kaoru"), nullptr) << "her name plate";
    EXPECT_NE(drawn.Find(eng::DrawKind::Label, "Elise"), nullptr);
    // Kaoru's red coat where her body is seen.
    auto& roster = *hero->GetComponent<game::SpawnPartnerC>();
    ASSERT_TRUE(roster.currentPartner[0]);
    const Vec3 body = roster.currentPartner[0]->transform().Find("Model/Body")->position();
    const uint8_t* p = At(img, eng::Camera::main(world())->WorldToScreenPoint(body));
    // Red must beat green by more than 40. A sandy pixel of 200 red and 180 green would fail,
    // since 200 is not above 220.
    EXPECT_GT(p[0], p[1] + 40) << "red, not the grass or the sand";
}

}  // namespace

namespace {

TEST_F(PartyScreenshotTest, TheCitysPartySpotStandsUnderItsAwning) {
    if (IsSkipped()) return;
    eng::GameObject* hero = Open("City");
    ASSERT_NE(hero, nullptr);
    eng::Transform& spot = world().Find("Party Spot")->transform();
    // The offset of -6 in x and 1 in z puts the spot almost straight ahead at a yaw of 100, whose
    // forward direction is about (0.98, -0.17).
    hero->transform().SetPosition(spot.position() + Vec3(-6, 0.05f, 1));
    hero->transform().SetRotation(eng::Euler({0, 100, 0}));
    world().FindWithTag("MainCamera")->GetComponent<game::ARPGcameraC>()->x = 100;
    Seconds(2);
    eng::RgbaImage img = Render();
    Keep(img, "party_spot");
    const uint8_t* p = At(img, eng::Camera::main(world())->WorldToScreenPoint(spot.Find("Sign")->position()));
    EXPECT_GT(p[0], p[1] + 30) << "the pink sign on its awning in view";
}

}  // namespace
