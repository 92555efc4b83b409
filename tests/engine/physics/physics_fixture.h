#pragma once
// Builders for physics scenes made in code, and a component that records every
// physics callback its object receives.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "tests/support/fixture.h"

namespace phys_test {

using eng::Vec3;

// Everything one object heard, in order.
class Recorder : public eng::Component {
public:
    struct Entry {
        std::string what;   // "enter", "stay", "exit", "collision", "hit"
        std::string other;  // the other object's name
        Vec3 point{0, 0, 0}, normal{0, 0, 0}, direction{0, 0, 0};
    };
    std::vector<Entry> log;

    void OnTriggerEnter(eng::Collider& other) override { log.push_back({"enter", other.gameObject().name}); }
    void OnTriggerStay(eng::Collider& other) override { log.push_back({"stay", other.gameObject().name}); }
    void OnTriggerExit(eng::Collider& other) override { log.push_back({"exit", other.gameObject().name}); }
    void OnCollisionEnter(eng::Collision& c) override {
        log.push_back({"collision", c.gameObject().name, c.point, c.normal});
    }
    void OnControllerColliderHit(eng::ControllerColliderHit& h) override {
        log.push_back({"hit", h.gameObject().name, h.point, h.normal, h.moveDirection});
    }
    int Count(const std::string& what, const std::string& other = "") const {
        int n = 0;
        for (auto& e : log)
            if (e.what == what && (other.empty() || e.other == other)) ++n;
        return n;
    }
    // The log without "stay" entries, as "enter:Name" strings.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& e : log)
            if (e.what != "stay") out.push_back(e.what + ":" + e.other);
        return out;
    }
};

// Moves its character every physics step: `velocity` in metres per second, plus a
// constant downward push that keeps it on the ground.
class Walker : public eng::Component {
public:
    // Move (velocity for the step, pushDown below), SimpleMove or QueueSimpleMove (with gravity).
    enum class Way { Move, Simple, Queued };
    Vec3 velocity{0, 0, 0};
    float pushDown = 0.1f;
    Way way = Way::Move;
    void FixedUpdate() override {
        auto* cc = GetComponent<eng::CharacterController>();
        float dt = world().time.deltaTime;
        switch (way) {
            case Way::Move: cc->Move(velocity * dt - Vec3(0, pushDown, 0)); break;
            case Way::Simple: cc->SimpleMove(velocity); break;
            case Way::Queued: cc->QueueSimpleMove(velocity); break;
        }
    }
};

// Moves its object by transform every physics step (a projectile without a body).
class Flyer : public eng::Component {
public:
    Vec3 velocity{0, 0, 0};
    void FixedUpdate() override { transform().Translate(velocity * world().time.deltaTime, eng::Space::World); }
};

class PhysicsTest : public test::WorldTest {
protected:
    PhysicsTest() {
        world().registry().Add<Recorder>("TestRecorder");
        world().registry().Add<Walker>("TestWalker");
        world().registry().Add<Flyer>("TestFlyer");
    }
    eng::PhysicsWorld& physics() { return world().Get<eng::PhysicsWorld>(); }

    eng::GameObject& Object(const std::string& name, Vec3 position, Vec3 euler = {0, 0, 0}) {
        eng::GameObject& o = world().CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        return o;
    }
    eng::BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size, Vec3 euler = {0, 0, 0}) {
        auto& b = Object(name, position, euler).AddComponent<eng::BoxCollider>();
        b.size = size;
        return b;
    }
    eng::SphereCollider& Sphere(const std::string& name, Vec3 position, float radius, bool trigger = false) {
        auto& s = Object(name, position).AddComponent<eng::SphereCollider>();
        s.radius = radius;
        s.isTrigger = trigger;
        return s;
    }
    // A flat floor whose top is at y = 0.
    eng::BoxCollider& Floor(float size = 40) { return Box("Floor", {0, -0.5f, 0}, {size, 1, size}); }
    // A 2 m tall, 0.5 m radius character with its feet at `feet`.
    eng::CharacterController& Character(const std::string& name, Vec3 feet) {
        auto& cc = Object(name, feet).AddComponent<eng::CharacterController>();
        cc.center = {0, 1, 0};
        return cc;
    }
    Recorder& Record(eng::Component& on) { return on.gameObject().AddComponent<Recorder>(); }
    // Lets the controller settle onto the ground under it.
    void Settle(eng::CharacterController& cc) {
        for (int i = 0; i < 3; ++i) cc.Move({0, -0.5f, 0});
    }
};

}  // namespace phys_test
