#pragma once
// Components: the behaviour attached to game objects.
//
// A component type overrides only the hooks it needs; registration finds them
// (see registry.h), and a type without a frame hook costs nothing per frame.
// A disabled component gets no frame, physics or interface calls; an inactive
// object gets nothing. Named messages still reach disabled components.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/message.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class World;
struct ComponentType;
// Defined by the physics engine area.
class Collider;
struct Collision;
struct ControllerColliderHit;

enum Hook : uint32_t {
    kHookAwake = 1u << 0,
    kHookOnEnable = 1u << 1,
    kHookOnDisable = 1u << 2,
    kHookStart = 1u << 3,
    kHookFixedUpdate = 1u << 4,
    kHookUpdate = 1u << 5,
    kHookLateUpdate = 1u << 6,
    kHookOnGUI = 1u << 7,
    kHookOnTriggerEnter = 1u << 8,
    kHookOnTriggerStay = 1u << 9,
    kHookOnTriggerExit = 1u << 10,
    kHookOnCollisionEnter = 1u << 11,
    kHookOnControllerColliderHit = 1u << 12,
    kHookOnDestroy = 1u << 13,
};

using RoutineId = uint64_t;  // 0: none

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines. A routine started by name is one registered with Reflector::Method.
    RoutineId StartRoutine(Routine routine);
    bool StartRoutine(std::string_view name, const Arg& arg = {});
    void StopRoutine(RoutineId id);
    void StopRoutine(std::string_view name);  // those started by that name
    void StopAllRoutines();
    bool IsRunning(RoutineId id) const;

    // Calls a registered operation after `delay` seconds of game time.
    void Invoke(std::string_view name, float delay);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Lifecycle hooks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnControllerColliderHit(ControllerColliderHit& hit) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool awoken() const { return awoken_; }
    bool destroyed() const { return destroyed_; }  // Destroy was called on it or its object
    bool started() const { return started_; }
    uint64_t creationOrder() const { return sequence_; }

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint64_t sequence_ = 0;  // creation order across the world
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    std::vector<uint32_t> routines_;  // scheduler slots owned by this component
};

}  // namespace eng
