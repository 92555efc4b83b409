#pragma once
// How a keyboard player walks somewhere: the WASD keys that move the stick hero along
// `dir`, relative to the main camera's heading, as a player reads the screen.
#include <set>
#include <string>

#include "engine/core/world.h"

namespace scenario {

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

}  // namespace scenario
