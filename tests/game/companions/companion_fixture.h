#pragma once
// Small worlds for the companions: flat ground, a hero, still monsters, and companions
// built from JSON whose hits spawn a marker payload ("Hit") that the tests count.
#include <string>

#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/companions/ai_friend.h"
#include "tests/support/fixture.h"

namespace companion_test {

using eng::Vec3;
using AIStatef = game::AIfriendC::AIStatef;

inline std::string Pos(Vec3 p) {
    return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]";
}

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
        return Spawn(R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "transform": {"position": )" + Pos(p) +
                     R"(}, "components": [{"type": "StatusC", "fields": {"maxHealth": )" + std::to_string(hp) +
                     R"(, "health": )" + std::to_string(hp) + R"(}},
                     {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}}]})");
    }
    eng::GameObject& Hero(Vec3 p = {}) { return Body("Hero", "Player", p); }
    eng::GameObject& Monster(Vec3 p, int hp = 100) { return Body("Monster", "Enemy", p, hp); }
    // A companion with two attack clips and the marker payload; `fields` adds brain fields.
    eng::GameObject& Companion(Vec3 p, const std::string& fields = "", const std::string& name = "Kaoru") {
        std::string brain = R"("attackAnimation": ["clip:humanoid/attack1", "clip:humanoid/attack2"],
                               "attackPrefab": "template:test/Hit")";
        if (!fields.empty()) brain += ", " + fields;
        return Spawn(R"({"name": ")" + name + R"(", "transform": {"position": )" + Pos(p) + R"(}, "components": [
            {"type": "StatusC", "fields": {"atk": 9, "matk": 4, "maxHealth": 300, "health": 300}},
            {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.35}},
            {"type": "AIfriendC", "fields": {)" + brain + R"(}}]})");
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
