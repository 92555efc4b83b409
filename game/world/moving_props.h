#pragma once
// Props that move on their own every frame: spinning (Rotate, RotateObjectC,
// RotateObjectR), flying straight for a while (MoveForwardC) and going back and
// forth (UpDownObjectC). Rotations are degrees per second about the object's own
// axes; movements are metres per second.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

// Spins about its own z axis at rotateSpeed, on the smoothed frame time.
class Rotate : public eng::Component {
public:
    float rotateSpeed = 360;
    eng::Vec3 _rotate{0, 0, 0};  // degrees per second; (0, 0, rotateSpeed) from the first frame

    void Start() override;
    void Update() override;
    static void Reflect(eng::Reflector<Rotate>& r);
};

// Spins by (rotateX, rotateY, rotateZ) degrees per second. The two variants differ
// in their defaults; RotateObjectR also takes one extra step when the hero walks in.
class RotateObject : public eng::Component {
public:
    float rotateX = 0, rotateY = 0, rotateZ = 0;

    void Update() override;

protected:
    RotateObject(float x, float y, float z) : rotateX(x), rotateY(y), rotateZ(z) {}
    void Step();
};

class RotateObjectC final : public RotateObject {
public:
    RotateObjectC() : RotateObject(200, 0, 0) {}
    static void Reflect(eng::Reflector<RotateObjectC>& r);
};

class RotateObjectR final : public RotateObject {
public:
    eng::Ref<eng::GameObject> player;  // the hero, once it has entered the trigger volume

    RotateObjectR() : RotateObject(0, 5, 0) {}
    void OnTriggerEnter(eng::Collider& other) override;
    static void Reflect(eng::Reflector<RotateObjectR>& r);
};

// Flies along its own relativeDirection at Speed and removes itself after duration seconds.
class MoveForwardC : public eng::Component {
public:
    float Speed = 20;
    eng::Vec3 relativeDirection{0, 0, 1};
    float duration = 1;

    void Start() override;
    void Update() override;
    static void Reflect(eng::Reflector<MoveForwardC>& r);
};

// Moves by (moveX, moveY, moveZ) per second along its own axes and turns back every
// duration seconds: one duration each way.
class UpDownObjectC : public eng::Component {
public:
    float moveX = 0, moveY = 5, moveZ = 0;
    float wait = 0;  // seconds since the last turn
    float duration = 1;

    void Update() override;
    static void Reflect(eng::Reflector<UpDownObjectC>& r);
};

}  // namespace game
