#pragma once
// Keys a scripted player holds to walk: shared by the scenario players.
#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/input/session.h"

namespace scenario {

// The WASD keys that walk in `dir`, relative to the main camera's heading.
inline std::set<std::string> SteerKeys(eng::World& world, eng::Vec3 dir) {
    eng::GameObject* cam = world.FindWithTag("MainCamera");
    eng::Vec3 f = cam ? cam->transform().forward() : eng::Vec3(0, 0, 1);
    f.y = 0;
    if (glm::length(f) < 1e-3f) f = {0, 0, 1};
    f = glm::normalize(f);
    const eng::Vec3 r{f.z, 0, -f.x};
    dir.y = 0;
    if (glm::length(dir) < 1e-3f) return {};
    dir = glm::normalize(dir);
    const float v = glm::dot(dir, f), x = glm::dot(dir, r);
    std::set<std::string> keys;
    if (v > 0.38f) keys.insert("w");
    if (v < -0.38f) keys.insert("s");
    if (x > 0.38f) keys.insert("d");
    if (x < -0.38f) keys.insert("a");
    return keys;
}

// Presses and releases keys so that exactly `keys` are held; `held` is what was held.
inline void HoldKeys(eng::InputSession& in, std::set<std::string>& held, const std::set<std::string>& keys) {
    for (const std::string& k : held)
        if (!keys.count(k)) in.KeyUp(k);
    for (const std::string& k : keys)
        if (!held.count(k)) in.KeyDown(k);
    held = keys;
}

}  // namespace scenario
