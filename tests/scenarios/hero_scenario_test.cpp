// The shipped stick-scheme hero in a small real scene: scripted keys walk it up to the
// shipped training dummy, "j" held swings the whole sword combo and "1" casts the fire
// skill; the dummy loses exactly the hit points the payloads rolled, hit by hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/bullet_status.h"
#include "game/combat/damage_popup.h"
#include "game/combat/status.h"
#include "tests/support/fixture.h"

namespace {

constexpr const char* kYard = R"({
  "objects": [
    { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
      "components": [ { "type": "BoxCollider", "fields": { "size": [60, 1, 60] } } ] },
    { "template": "heroes/HeroControls" },
    { "template": "combat/TrainingDummy", "name": "Dummy", "transform": { "position": [0, 0, 7] },
      "override": { "StatusC": { "maxHealth": 1000, "health": 1000 } } },
    { "template": "heroes/HeroStick", "name": "Hero" }
  ]
})";

// The damage intake's rule: percent of what gets past the defence, at least 1.
int Taken(int amount, int defence, int percent) {
    const int raw = percent * (amount - defence);
    return raw <= 99 ? 1 : raw / 100;
}

class HeroScenario : public test::WorldTest {
protected:
    struct Shot {
        eng::Ref<eng::GameObject> object;
        std::string name;
        int expected;  // what the dummy should lose to it
    };

    // One frame, noting every new attack object and every hit point the dummy lost.
    void Frame() {
        world().Step(1.0f / 60.0f);
        for (auto* p : world().FindObjectsOfType<game::BulletStatusC>()) {
            bool known =
                std::any_of(shots.begin(), shots.end(), [&](const Shot& s) { return s.object == &p->gameObject(); });
            if (known) continue;
            const bool magic = p->AttackType == game::AtkType::Magic;
            const int defence = magic ? dummy->mdef : dummy->def;
            const int percent = dummy->elementEffective[size_t(p->element)].effective;
            shots.push_back({&p->gameObject(), p->gameObject().name, Taken(p->totalDamage, defence, percent)});
        }
        if (dummy->health != health) {
            losses.push_back(health - dummy->health);
            health = dummy->health;
        }
        for (auto* popup : world().FindObjectsOfType<game::DamagePopupC>()) {
            eng::Ref<eng::GameObject> r = &popup->gameObject();
            if (std::find(popups.begin(), popups.end(), r) == popups.end()) popups.push_back(r);
        }
    }
    template <class F>
    void FramesUntil(F done, float seconds) {
        const float end = world().time.time + seconds;
        while (!done() && world().time.time < end) Frame();
    }
    int Count(const std::string& name) const {
        return int(std::count_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.name == name; }));
    }
    float Distance() const {
        eng::Vec3 d = dummy->transform().position() - hero->transform().position();
        return std::hypot(d.x, d.z);
    }

    eng::GameObject* hero = nullptr;
    game::StatusC* dummy = nullptr;
    int health = 0;
    std::vector<Shot> shots;
    std::vector<int> losses;
    std::vector<eng::Ref<eng::GameObject>> popups;
};

TEST_F(HeroScenario, TheHeroWalksToTheDummySwingsTheComboAndCastsAndTheDummyLosesTheRolledHitPoints) {
    ASSERT_TRUE(LoadSceneJson("HeroYard", kYard));
    eng::Input& input = world().Get<eng::Input>();
    hero = world().Find("Hero");
    ASSERT_NE(hero, nullptr);
    auto& attack = *hero->GetComponent<game::AttackTriggerC>();
    ASSERT_TRUE(attack.Maincam) << "the hero brings its camera";
    world().Step(1.0f / 60.0f);  // the dummy takes its character's name on its first frame
    dummy = world().Find("Training Dummy")->GetComponent<game::StatusC>();
    health = dummy->health;
    const float start = Distance();

    // Walk up to it.
    input.KeyDown("w");
    FramesUntil([&] { return Distance() < 1.8f; }, 5);
    input.KeyUp("w");
    ASSERT_LT(Distance(), 1.8f);
    EXPECT_GT(start, 6.5f);
    FramesUntil([] { return false; }, 0.5f);

    // The whole combo from holding "j", then the lock.
    input.KeyDown("j");
    FramesUntil([&] { return Count("HeroSwordSwing(Clone)") == 3; }, 3);
    input.KeyUp("j");
    ASSERT_EQ(Count("HeroSwordSwing(Clone)"), 3);
    EXPECT_TRUE(attack.atkDelay);
    FramesUntil([&] { return !attack.isCasting; }, 2);

    // The fire skill.
    const int mana = hero->GetComponent<game::StatusC>()->mana;
    input.KeyDown("1");
    Frame();
    input.KeyUp("1");
    FramesUntil([&] { return !attack.isCasting; }, 3);
    FramesUntil([] { return false; }, 0.5f);
    ASSERT_EQ(Count("FlameShot(Clone)"), 1);
    EXPECT_EQ(hero->GetComponent<game::StatusC>()->mana, mana - 10);

    ASSERT_EQ(shots.size(), 4u);
    std::vector<int> expected;
    for (const Shot& s : shots) expected.push_back(s.expected);
    EXPECT_EQ(losses, expected) << "one loss per attack object, of the rolled amount";
    int total = 0;
    for (int e : expected) total += e;
    EXPECT_EQ(dummy->health, 1000 - total);
    EXPECT_EQ(popups.size(), 4u);
    EXPECT_FALSE(world().log.Contains("Please assign Attack Point"));
}

}  // namespace
