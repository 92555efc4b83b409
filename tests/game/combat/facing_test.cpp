// The shipped heroes of every scheme turn to the nearest foe before each swing, also
// one beside or behind them, keep facing it while the keys steer elsewhere, hit it,
// and lunge no further once it is within the blade's reach.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

struct FacingCase {
    const char* hero;
    Vec3 foe;              // where the dummy stands; the hero faces +Z at the origin
    const char* steerKey;  // held during the swing ("" for none)
};

class FacingTest : public test::WorldTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, TheHeroTurnsToAFoeBesideOrBehindAndHitsIt) {
    const FacingCase& c = GetParam();
    Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
              "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]})");
    eng::GameObject* hero = world().Instantiate(world().templates().TryGet(c.hero), {0, 0.05f, 0}, eng::kIdentity);
    eng::GameObject* dummy =
        world().Instantiate(world().templates().TryGet("combat/TrainingDummy"), c.foe, eng::kIdentity);
    ASSERT_TRUE(hero && dummy);
    auto& foe = *dummy->GetComponent<game::StatusC>();
    auto& attack = *hero->GetComponent<game::AttackTriggerC>();
    Seconds(0.5f);
    eng::Input& input = world().Get<eng::Input>();
    if (*c.steerKey) input.KeyDown(c.steerKey);
    input.KeyDown("j");
    Frames(4);  // the swing has started and faces its foe

    ASSERT_TRUE(attack.isCasting);
    EXPECT_EQ(attack.autoLockTarget.lockTarget.get(), dummy);
    const Vec3 to = dummy->transform().position() - hero->transform().position();
    const Vec3 want = glm::normalize(Vec3(to.x, 0, to.z));
    EXPECT_GT(glm::dot(hero->transform().forward(), want), 0.99f);
    Seconds(0.4f);
    EXPECT_LT(foe.health, foe.maxHealth) << "the swing missed";

    // A held attack stays on the foe: the lunge stops in reach.
    Seconds(1.5f);
    const Vec3 d = dummy->transform().position() - hero->transform().position();
    EXPECT_GT(d.x * d.x + d.z * d.z, 0.8f * 0.8f) << "the hero lunged into its foe";
}

INSTANTIATE_TEST_SUITE_P(
    SchemesAndSides, FacingTest,
    ::testing::Values(FacingCase{"heroes/HeroStick", {2, 0, 0}, ""}, FacingCase{"heroes/HeroStick", {-1.8f, 0, 0.5f}, "w"},
                      FacingCase{"heroes/HeroStick", {0, 0, -2}, "d"},
                      FacingCase{"heroes/HeroStickAnimator", {0.5f, 0, -2}, ""},
                      FacingCase{"heroes/HeroClick", {2, 0, -1}, ""}, FacingCase{"heroes/HeroClick", {0.3f, 0, -1.8f}, ""}),
    [](const auto& p) {
        std::string name = p.param.hero;
        name = name.substr(name.find('/') + 1) + "Case" + std::to_string(p.index);
        return name;
    });

}  // namespace
