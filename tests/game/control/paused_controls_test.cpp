// While a window pauses the game no controller moves or turns the hero: the shipped
// heroes of both schemes, each window opened by its key, every control held.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "tests/support/fixture.h"

namespace {

struct PauseCase {
    const char* hero;       // template
    const char* windowKey;  // opens the window that pauses the game
};

class PausedControlsTest : public test::WorldTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausedControlsTest, HeldControlsNeitherMoveNorTurnTheHeroWhileAWindowIsOpen) {
    Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
              "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})");
    eng::GameObject* hero =
        world().Instantiate(world().templates().TryGet(GetParam().hero), {0, 0.05f, 0}, eng::kIdentity);
    ASSERT_NE(hero, nullptr);
    eng::Input& input = world().Get<eng::Input>();
    Seconds(1);  // landed and settled

    input.KeyDown(GetParam().windowKey);
    Frames(1);
    input.KeyUp(GetParam().windowKey);
    Frames(1);
    ASSERT_EQ(world().time.timeScale, 0.0f) << "the window did not open";

    const eng::Vec3 at = hero->transform().position();
    const eng::Quat facing = hero->transform().rotation();
    for (const char* key : {"d", "s", "j", "left alt", "1", "space"}) input.KeyDown(key);
    input.MouseMove({100, 100});  // the pointer far to the side: the click hero would turn and walk
    input.MouseButtonDown(0);
    Seconds(1);

    EXPECT_EQ(hero->transform().position(), at);
    EXPECT_NEAR(glm::dot(hero->transform().rotation(), facing), 1, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(HeroesAndWindows, PausedControlsTest,
                         ::testing::Values(PauseCase{"heroes/HeroStick", "c"}, PauseCase{"heroes/HeroStick", "k"},
                                           PauseCase{"heroes/HeroClick", "c"}, PauseCase{"heroes/HeroClick", "k"}),
                         [](const auto& p) {
                             std::string name = p.param.hero;
                             return name.substr(name.find('/') + 1) + "Window" + p.param.windowKey;
                         });

}  // namespace
