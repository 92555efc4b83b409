#pragma once
// An engine area's per-world service (physics, navigation, input, interface,
// animation, audio, rendering, PrefStore). The world owns its systems and calls
// them at fixed points of the frame; each overrides only what it needs.
#include <string_view>

#include "engine/core/reflect.h"

namespace eng {

class World;
class GameObject;
class Component;

class System {
public:
    virtual ~System() = default;

    // Frame order: BeginFrame (input) -> physics steps -> Update -> AfterUpdate ->
    // LateUpdate -> BeginInterface / OnGUI / EndInterface -> EndFrame.
    virtual void BeginFrame() {}
    // One physics step of fixedDeltaTime: simulate and deliver trigger and contact callbacks.
    virtual void PhysicsStep(float dt) {}
    // After Update and the routines resumed by time (animation sampling, agents).
    virtual void AfterUpdate() {}
    virtual void BeginInterface() {}
    // Before each component's OnGUI (the interface resets per-component state such as the skin).
    virtual void BeforeOnGUI(Component& component) {}
    virtual void EndInterface() {}
    // After destructions and any scene load (commit writes, play sound).
    virtual void EndFrame() {}

    // Scene data: a system reads its own section of a scene's "settings".
    virtual void LoadSceneSettings(const Json& section, LoadContext& ctx) {}
    // The next scene has been read whole; the current scene's objects are still there
    // (the last moment to take what must survive out of them).
    virtual void SceneUnloading() {}
    virtual void SceneUnloaded() {}
    virtual void SceneLoaded() {}  // the new scene's objects have woken
};

}  // namespace eng
