/*
 * Moves and spins props by a small step per frame, scaled by frame time so the pace does not
 * depend on the frame rate. The steps are taken in the object's own space, so a prop that has been
 * turned travels along its turned axes.
 */
#include "game/world/moving_props.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/types.h"

namespace game {

void Rotate::Start() {
    // Copied once: a later change to rotateSpeed has no effect, while a change to _rotate does.
    _rotate = {0, 0, rotateSpeed};
}

void Rotate::Update() {
    transform().Rotate(_rotate * world().time.smoothDeltaTime, eng::Space::Self);
}

void Rotate::Reflect(eng::Reflector<Rotate>& r) {
    ENG_FIELDS(r, rotateSpeed, _rotate);
}

void RotateObject::Step() {
    transform().Rotate(eng::Vec3(rotateX, rotateY, rotateZ) * world().time.deltaTime, eng::Space::Self);
}

void RotateObject::Update() {
    Step();
}

namespace {
template <class T>
void ReflectRotateObject(eng::Reflector<T>& r) {
    ENG_FIELDS(r, rotateX, rotateY, rotateZ);
}
}  // namespace

void RotateObjectC::Reflect(eng::Reflector<RotateObjectC>& r) {
    ReflectRotateObject(r);
}

void RotateObjectR::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    player = &other.gameObject();
    Step();
}

void RotateObjectR::Reflect(eng::Reflector<RotateObjectR>& r) {
    ReflectRotateObject(r);
    ENG_FIELDS(r, player);
}

void MoveForwardC::Start() {
    world().Destroy(gameObject(), duration);
}

void MoveForwardC::Update() {
    transform().Translate(relativeDirection * Speed * world().time.deltaTime, eng::Space::Self);
}

void MoveForwardC::Reflect(eng::Reflector<MoveForwardC>& r) {
    ENG_FIELDS(r, Speed, relativeDirection, duration);
}

void UpDownObjectC::Update() {
    float dt = world().time.deltaTime;
    transform().Translate(eng::Vec3(moveX, moveY, moveZ) * dt, eng::Space::Self);
    // The check comes after the move, so the turning frame still travels the old way. With
    // duration 1 and dt 0.25, wait reaches 1 on the fourth frame and the fifth flips the signs.
    if (wait >= duration) {
        moveX = -moveX;
        moveY = -moveY;
        moveZ = -moveZ;
        wait = 0;
    } else {
        wait += dt;
    }
}

void UpDownObjectC::Reflect(eng::Reflector<UpDownObjectC>& r) {
    ENG_FIELDS(r, moveX, moveY, moveZ, wait, duration);
}

}  // namespace game
