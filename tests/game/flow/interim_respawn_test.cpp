/*
 * Checks that a fallen hero is replaced at the spawn point, behind a fade, by the template of its
 * own control scheme. The fixture builds a respawner with one minimal template for each scheme,
 * and the tests add a hero, kill it and sample the world at set times. The respawner acts only
 * after it has seen a hero, so a test must run some frames with the hero alive before the death.
 * Progress is read from respawning(), the fade texture in the draw list and the Player tag.
 */
#include "game/flow/interim_respawn.h"

#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/control/mouse_move.h"
#include "tests/support/fixture.h"

namespace {

class InterimRespawnTest : public test::WorldTest {
protected:
    // The templates are registered before the respawner is spawned because its fields refer to
    // them by name.
    InterimRespawnTest() {
        Template(R"({"name": "StickHero", "tag": "Player", "components": [{"type": "StatusC"}]})", "test/stick");
        Template(R"({"name": "ClickHero", "tag": "Player", "components": [{"type": "StatusC"}]})", "test/click");
        respawn_ = Spawn(R"({"name": "PlayerSpawnPointC", "transform": {"position": [4, 0, -6]},
            "components": [{"type": "InterimRespawnC", "fields": {"stickHero": "template:test/stick",
                "clickHero": "template:test/click", "fade": "texture:ui/white"}}]})")
                        .GetComponent<game::InterimRespawnC>();
    }
    eng::GameObject& Hero(bool click) {
        // Placed at (20, 0, 20), well away from the spawn point, so the position check cannot pass
        // by chance.
        eng::GameObject& h = Spawn(R"({"name": "Fallen", "tag": "Player", "transform": {"position": [20, 0, 20]},
                                     "components": [{"type": "StatusC"}]})");
        // The mouse component marks the hero as a click hero by being there; it is disabled, so
        // its presence has to be enough.
        if (click) h.AddComponent<game::CharacterMouseMoveC>().SetEnabled(false);
        return h;
    }
    // Null while no fade is drawn, which is how the tests see that it has ended.
    const eng::DrawRecord* Veil() {
        return world().Get<eng::Interface>().drawList().FindByTexture(eng::DrawKind::Texture, "ui/white");
    }
    game::InterimRespawnC* respawn_;
};

class SchemeRespawnTest : public InterimRespawnTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SchemeRespawnTest, AFallenHeroComesBackAtTheSpawnPointBehindAFadeInItsOwnScheme) {
    const bool click = GetParam();
    {
        eng::GameObject& hero = Hero(click);
        // The respawner must meet the hero alive: the last test shows that without one it makes
        // none.
        Frames(2);
        hero.GetComponent<game::StatusC>()->level = 4;
        hero.GetComponent<game::StatusC>()->Death();
        Seconds(0.5f);
        ASSERT_TRUE(respawn_->respawning());
        ASSERT_NE(Veil(), nullptr);  // fading out
        EXPECT_EQ(world().FindWithTag("Player"), nullptr);
        // 1.7 s after the death the new hero stands there; one more second ends the fade.
        Seconds(1.2f);  // black, then the new hero
        eng::GameObject* back = world().FindWithTag("Player");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->name, click ? "ClickHero(Clone)" : "StickHero(Clone)");
        EXPECT_EQ(back->transform().position(), eng::Vec3(4, 0, -6));
        EXPECT_EQ(back->GetComponent<game::StatusC>()->level, 4) << "back from the death snapshot";
        Seconds(1);
        EXPECT_FALSE(respawn_->respawning());
        EXPECT_EQ(Veil(), nullptr);  // faded back in
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeRespawnTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Click" : "Stick"; });

TEST_F(InterimRespawnTest, ASceneThatNeverHadAHeroMakesNone) {
    // Longer than the 0.5 + 1.2 + 1 = 2.7 s that a whole respawn is given above.
    Seconds(3);
    EXPECT_EQ(world().FindWithTag("Player"), nullptr);
    EXPECT_FALSE(respawn_->respawning());
}

}  // namespace
