#pragma once
// Characters and attack objects built in code for the combat tests.
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"
#include "tests/support/fixture.h"

namespace combat_test {

using eng::Vec3;
using game::BulletStatusC;
using game::StatusC;

class CombatTest : public test::WorldTest {
protected:
    // A character with a capsule mover (0.5 m radius, 2 m tall, standing on `position`)
    // and a StatusC of `maxHealth` hit points.
    eng::GameObject& Character(const std::string& name, const std::string& tag, Vec3 position, int maxHealth = 100) {
        eng::GameObject& o = world().CreateObject(name);
        o.SetTag(tag);
        o.transform().SetPosition(position);
        auto& cc = o.AddComponent<eng::CharacterController>();
        cc.center = {0, 1, 0};
        auto& s = o.AddComponent<StatusC>();
        s.maxHealth = s.health = maxHealth;
        return o;
    }
    static StatusC& Stat(eng::GameObject& o) { return *o.GetComponent<StatusC>(); }

    // A solid box tagged "Wall".
    eng::GameObject& Wall(Vec3 position, Vec3 size) {
        eng::GameObject& o = world().CreateObject("Wall");
        o.SetTag("Wall");
        o.transform().SetPosition(position);
        o.AddComponent<eng::BoxCollider>().size = size;
        return o;
    }

    eng::TemplateRef PopupTemplate() { return world().templates().TryGet("combat/DamagePopup"); }

    // An attack object: a trigger sphere with a payload (pop-up set), configured by
    // `setup` before Setting stamps it with `side`, `power` and `shooter`.
    eng::GameObject& Attack(Vec3 position, const std::string& side, eng::GameObject* shooter, int power = 40,
                            const std::function<void(eng::GameObject&, BulletStatusC&)>& setup = {},
                            float radius = 0.3f) {
        eng::GameObject& o = world().CreateObject("Attack");
        o.transform().SetPosition(position);
        auto& volume = o.AddComponent<eng::SphereCollider>();
        volume.isTrigger = true;
        volume.radius = radius;
        auto& payload = o.AddComponent<BulletStatusC>();
        payload.Popup = PopupTemplate();
        if (setup) setup(o, payload);
        payload.Setting(power, power, side, shooter);
        return o;
    }
};

}  // namespace combat_test
