#pragma once
// The position a retry after death starts from: "PlayerX", "PlayerY", "PlayerZ" (no slot),
// written by check points and saves. The keys outlive the run and the scene, so the
// retry trusts them only when they were recorded in the active scene during this run;
// otherwise it uses the scene's spawn point.
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace eng {
class World;
}

namespace game {

class RetryPoint {
public:
    // Writes the three keys and remembers the active scene.
    static void Record(eng::World& world, eng::Vec3 position);
    // The recorded position when it was recorded in the active scene during this run.
    static std::optional<eng::Vec3> InActiveScene(eng::World& world);
    static void ResetClassValues() { recordedIn.clear(); }

    static inline std::string recordedIn;  // scene of the last record in this run; empty: none
};

}  // namespace game
