/*
 * Checks how a new game's hero comes about for each control scheme. The click hero is created at
 * once at the spawn point and the help text is rewritten for it, while for the stick scheme the
 * call creates nothing and returns null, leaving the hero to the scene's spawner. The help is read
 * one frame after the call, when the change must be visible.
 */
#include "game/flow/new_hero.h"

#include "game/control/mouse_move.h"
#include "game/core/hero.h"
#include "game/world/help_overlay.h"
#include "tests/support/fixture.h"

namespace {

using game::ControlScheme;

class NewHeroTest : public test::WorldTest {};

TEST_F(NewHeroTest, SchemeNamesAreStickAndClickOnly) {
    EXPECT_EQ(game::ControlSchemeFromName("stick"), ControlScheme::Stick);
    EXPECT_EQ(game::ControlSchemeFromName("click"), ControlScheme::Click);
    // The match is case-sensitive, and an unknown name gives no value instead of a default scheme.
    EXPECT_EQ(game::ControlSchemeFromName("Click"), std::nullopt);
}

TEST_F(NewHeroTest, TheClickHeroStartsAtTheSpawnPointAndTheHelpListsClickControls) {
    Spawn(R"({"name": "PlayerSpawnPointC", "transform": {"position": [4, 0, -2]}})");
    eng::GameObject& help = Spawn(R"({"name": "Help", "components": [{"type": "HelpOverlayC",
        "fields": {"lines": ["WASD   move"]}}]})");
    eng::GameObject* hero = game::CreateNewHero(world(), ControlScheme::Click);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(game::FindHero(world()), hero);
    EXPECT_NE(hero->GetComponent<game::CharacterMouseMoveC>(), nullptr);
    EXPECT_EQ(hero->transform().position(), eng::Vec3(4, 0, -2));
    Frames(1);
    EXPECT_EQ(help.GetComponent<game::HelpOverlayC>()->lines.front(), "Click the ground   walk there");
}

TEST_F(NewHeroTest, TheStickHeroIsLeftToTheScenesSpawnerAndKeepsTheStickHelp) {
    eng::GameObject& help = Spawn(R"({"name": "Help", "components": [{"type": "HelpOverlayC",
        "fields": {"lines": ["WASD   move"]}}]})");
    // Null is the normal answer here, not a failure, so callers must not treat it as an error.
    EXPECT_EQ(game::CreateNewHero(world(), ControlScheme::Stick), nullptr);
    EXPECT_EQ(game::FindHero(world()), nullptr);
    Frames(1);
    EXPECT_EQ(help.GetComponent<game::HelpOverlayC>()->lines.front(), "WASD   move");
}

}  // namespace
