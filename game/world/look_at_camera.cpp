/*
 * Turns an object toward the main camera on the physics step and can hold it at a height above the
 * parent it left. Start records that parent and the camera, and FixedUpdate works from the two
 * refs, skipping the lift or the turn while one is missing.
 */
#include "game/world/look_at_camera.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace game {

namespace {
constexpr float kTurnRate = 4;  // share of the remaining turn per second
}

void vLookAtCamera::Start() {
    if (detachOnStart) {
        // Must come before SetParent, which clears the link being recorded.
        if (eng::Transform* p = transform().parent()) parent = &p->gameObject();
        transform().SetParent(nullptr, true);
    }
    cameraMain = eng::Camera::main(world());
}

void vLookAtCamera::FixedUpdate() {
    eng::Transform& t = transform();
    if (eng::GameObject* p = parent.get(); alignUp && p)
        t.SetPosition(p->transform().position() + eng::vec3::up * height);
    // The hero's camera may arrive after the sign (the spawner creates it).
    if (!cameraMain) cameraMain = eng::Camera::main(world());
    eng::Camera* camera = cameraMain.get();
    if (!camera) return;
    eng::Vec3 d = camera->transform().position() - t.position();
    d.y = 0;
    // With the camera straight above or below there is no level direction to face, so the rotation
    // stays as it is.
    if (glm::dot(d, d) < 1e-12f) return;
    eng::Quat look = eng::LookRotation(d);
    eng::Quat q = useSmothRotation ? eng::Slerp(t.rotation(), look, world().time.deltaTime * kTurnRate) : look;
    eng::Vec3 e = eng::EulerAngles(q);
    t.SetEulerAngles({justY ? 0 : e.x, e.y, 0});
}

void vLookAtCamera::Reflect(eng::Reflector<vLookAtCamera>& r) {
    ENG_FIELDS(r, alignUp, height, detachOnStart, useSmothRotation, parent, justY, cameraMain);
}

}  // namespace game
