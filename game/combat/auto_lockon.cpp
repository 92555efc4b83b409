/*
 * Finds the closest foe in a sphere ahead of an object and turns the object toward it. NearestFoe
 * and FaceOnGround hold no state and also serve the hero's attacks; AutoLockonC drives them from
 * input. Its lockTarget reflects the latest search, while target keeps the last foe found.
 */
#include "game/combat/auto_lockon.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/physics_world.h"
#include "game/core/types.h"

namespace game {

eng::GameObject* NearestFoe(eng::GameObject& self, float radius, float range, bool includeNpc,
                            std::vector<eng::Collider*>& scratch) {
    eng::Transform& t = self.transform();
    const eng::Vec3 origin = t.position();
    // With radius 5 and range 4 the sphere reaches from 1 m behind the object to 9 m ahead.
    self.world().Get<eng::PhysicsWorld>().OverlapSphere(origin + t.forward() * range, radius, scratch);
    eng::GameObject* best = nullptr;
    float bestDistance = 0;
    for (eng::Collider* c : scratch) {
        eng::GameObject& o = c->gameObject();
        if (&o == &self || !(o.CompareTag(tags::kEnemy) || (includeNpc && o.CompareTag(tags::kNpc)))) continue;
        const eng::Vec3 d = o.transform().position() - origin;
        const float distance = glm::dot(d, d);
        // Squared distances from the object itself, not from the sphere's centre, decide. On a tie
        // the earlier collider stays.
        if (!best || distance < bestDistance) {
            best = &o;
            bestDistance = distance;
        }
    }
    return best;
}

void FaceOnGround(eng::Transform& self, eng::Vec3 target) {
    const eng::Vec3 p = self.position();
    const eng::Vec3 d(target.x - p.x, 0, target.z - p.z);
    // Directly above or below the target there is no heading to turn to, so the rotation stays.
    if (glm::dot(d, d) <= 1e-10f) return;
    self.SetRotation(eng::LookRotation(d));
}

void AutoLockonC::LockOn() {
    lockTarget.Reset();
    if (test) {
        eng::Transform& t = transform();
        world().Instantiate(test, t.position() + t.forward() * lockOnRange, test.get()->transform().rotation());
    }
    if (eng::GameObject* found = NearestFoe(gameObject(), radius, lockOnRange, false, scratch_)) {
        target = found;
        lockTarget = found;
        FaceOnGround(transform(), found->transform().position());
    }
    // An earlier target that still exists keeps the lock even when this search found nothing.
    if (lockon && !target) lockon = false;
}

void AutoLockonC::Update() {
    if (world().time.timeScale == 0) return;
    const eng::VirtualInput& controls = world().Get<eng::VirtualInput>();
    // Searches again every frame while held, so the lock can move to a nearer foe. Key "j"
    // searches once and leaves lockon unset.
    if (controls.GetButton(input::kFire2)) {
        lockon = true;
        LockOn();  // drops lockon again when the held target is gone
    } else if (controls.GetButtonUp(input::kFire2)) {
        lockon = false;
    }
    if (controls.device().GetKeyDown("j")) LockOn();
}

void AutoLockonC::Reflect(eng::Reflector<AutoLockonC>& r) {
    ENG_FIELDS(r, radius, lockOnRange, lockTarget, lockon, target, test);
    ENG_METHODS(r, LockOn);
}

}  // namespace game
