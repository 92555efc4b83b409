#pragma once
// Characters and attack objects built in code for the combat tests.
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace combat_test {

using eng::Vec3;
using game::BulletStatusC;
using game::StatusC;

class CombatTest : public test::WorldTest {
protected:
    // A character with a capsule mover (by default 0.5 m radius, 2 m tall, standing on
    // `position`) and bare statistics of `maxHealth` hit points: no brain, no death body.
    eng::GameObject& Character(const std::string& name, const std::string& tag, Vec3 position, int maxHealth = 100,
                               test::Capsule mover = {}) {
        return test::SpawnCharacter(world(),
                                    {.name = name, .tag = tag, .at = position, .health = maxHealth, .mover = mover});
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
