#pragma once
// Small worlds for the companions: flat ground, a hero, still monsters, and companions
// built from JSON whose hits spawn a marker payload ("Hit") that the tests count.
#include <string>

#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/companions/ai_friend.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace companion_test {

using eng::Vec3;
using AIStatef = game::AIfriendC::AIStatef;

class CompanionWorld : public test::WorldTest {
protected:
    CompanionWorld() {
        // A payload that hits nothing: it only shows when and how a hit was stamped.
        Template(R"({"name": "Hit", "components": [{"type": "BulletStatusC"}]})", "test/Hit");
    }
    eng::GameObject& Ground() {
        return Spawn(R"({"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400],
                     "center": [0, -0.5, 0]}}]})");
    }
    // A body with StatusC and a mover, standing still (no brain).
    eng::GameObject& Body(const std::string& name, const std::string& tag, Vec3 p, int hp = 100) {
        return test::SpawnCharacter(
            world(), {.name = name, .tag = tag, .at = p, .health = hp, .mover = test::Capsule{1.8f, 0.4f}});
    }
    eng::GameObject& Hero(Vec3 p = {}) { return Body("Hero", "Player", p); }
    eng::GameObject& Monster(Vec3 p, int hp = 100) { return Body("Monster", "Enemy", p, hp); }
    // A companion with two attack clips and the marker payload; `fields` adds brain fields.
    eng::GameObject& Companion(Vec3 p, const std::string& fields = "", const std::string& name = "Kaoru") {
        std::string brain = R"("attackAnimation": ["clip:humanoid/attack1", "clip:humanoid/attack2"],
                               "attackPrefab": "template:test/Hit")";
        if (!fields.empty()) brain += ", " + fields;
        return test::SpawnCharacter(world(), {.name = name,
                                              .at = p,
                                              .health = 300,
                                              .statistics = R"("atk": 9, "matk": 4)",
                                              .mover = test::Capsule{1.8f, 0.35f},
                                              .components = R"({"type": "AIfriendC", "fields": {)" + brain + "}}"});
    }
    static game::AIfriendC& Brain(eng::GameObject& o) { return *o.GetComponent<game::AIfriendC>(); }
    static game::StatusC& Status(eng::GameObject& o) { return *o.GetComponent<game::StatusC>(); }
    int Hits() {
        int n = 0;
        for (eng::GameObject* o : world().objects())
            if (o->name == "Hit(Clone)" && !o->destroying()) ++n;
        return n;
    }
    static float Flat(eng::GameObject& a, eng::GameObject& b) {
        Vec3 d = a.transform().position() - b.transform().position();
        d.y = 0;
        return glm::length(d);
    }
};

}  // namespace companion_test
