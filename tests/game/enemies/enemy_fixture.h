#pragma once
// Small worlds for the brains and the rewards: ground, a hero, monsters built from JSON.
#include <string>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/combat/status.h"
#include "game/enemies/ai_enemy.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace enemy_test {

using eng::Vec3;

class EnemyWorld : public test::WorldTest {
protected:
    // A box whose top is at y = 0, `size` metres square.
    eng::GameObject& Ground(float size = 200) {
        std::string s = std::to_string(size);
        return Spawn(R"({"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": [)" + s + ", 1, " + s +
                     R"(], "center": [0, -0.5, 0]}}]})");
    }
    // A character tagged `tag` (no collider: brains only read its position).
    eng::GameObject& Target(Vec3 p, const std::string& tag = "Player", const std::string& name = "Hero") {
        return test::SpawnCharacter(world(), {.name = name, .tag = tag, .at = p});
    }
    // A monster with StatusC, a character mover and a brain of `brain` type; `fields`
    // is extra JSON for the brain's fields (without braces).
    eng::GameObject& Monster(Vec3 p, const std::string& fields = "", const std::string& brain = "AIenemyC",
                             const std::string& extra = "") {
        return test::SpawnCharacter(
            world(), {.name = "Monster",
                      .at = p,
                      .statistics = R"("atk": 7, "matk": 3)",
                      .mover = test::Capsule{1.8f, 0.4f},
                      .components = R"({"type": ")" + brain + R"(", "fields": {)" + fields + "}}" + extra});
    }
    static game::EnemyBrain& Brain(eng::GameObject& o) { return *o.GetComponent<game::EnemyBrain>(); }
    static game::StatusC& Status(eng::GameObject& o) { return *o.GetComponent<game::StatusC>(); }
    int CountNamed(const std::string& name) {
        int n = 0;
        for (eng::GameObject* o : world().objects())
            if (o->name == name && !o->destroying()) ++n;
        return n;
    }
};

}  // namespace enemy_test
