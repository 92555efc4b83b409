#pragma once
// Navigation of one World (on Recast/Detour): the navigation mesh and the agents.
// Reach it as world.Get<NavWorld>().
//
// When a scene loads, the mesh is baked from the physics world's static solid
// colliders (no Rigidbody, not triggers, not characters) with the scene's "nav"
// settings; Bake() rebakes from what is there now. Agents move after Update.
//
// A scene may ship its mesh baked (content/nav/<Scene>.navmesh, written by
// `arpg --bake-nav`): it is used when it was baked from the same input, so every device
// walks the very same mesh (Recast's arithmetic rounds differently from one CPU to
// another) and a phone does not bake at load.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/system.h"
#include "engine/nav/nav_mesh_agent.h"

namespace eng {

class World;

// A scene's "nav" settings section. Lengths in metres, the slope in degrees.
struct NavBakeSettings {
    float agentRadius = 0.4f;  // kept away from walls
    float agentHeight = 1.8f;  // needs this much headroom
    float agentClimb = 0.4f;   // steps up ledges this high
    float agentSlope = 45;     // walks up slopes this steep
    float cellSize = 0.2f;     // horizontal resolution of the bake
    float cellHeight = 0.1f;   // vertical resolution of the bake
    static void Reflect(Reflector<NavBakeSettings>& r);
};

class NavWorld : public System {
public:
    explicit NavWorld(World& world);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    NavBakeSettings settings;  // the active scene's; defaults between scenes

    // Builds the mesh from the static colliders now. False, with a log line, when no
    // walkable surface comes out (agents then stay still). The world keeps the last few
    // meshes by a hash of their input, so the same geometry does not bake twice.
    bool Bake();
    bool hasNavMesh() const;
    // The current mesh in the shipped file's form, for the active scene; false without one.
    bool WriteBaked(std::string& out) const;
    static std::string BakedPath(std::string_view scene) { return "nav/" + std::string(scene) + ".navmesh"; }
    // The point of the mesh nearest to `position` within `maxDistance` metres.
    bool SamplePosition(Vec3 position, float maxDistance, Vec3& onMesh) const;
    // The corners of the shortest path between two points (each snapped to the mesh);
    // false when either is off the mesh. A partial path ends as near as it gets.
    bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    // ---- Used by NavMeshAgent ----
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vec3 target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vec3 position);
    struct AgentView {
        Vec3 destination{0, 0, 0}, velocity{0, 0, 0}, position{0, 0, 0};
        float remaining = 0;
        bool hasPath = false, onMesh = false;
    };
    AgentView View(const NavMeshAgent& agent) const;

    // ---- System ----
    void AfterUpdate() override;
    void LoadSceneSettings(const Json& section, LoadContext& ctx) override;
    void SceneUnloaded() override;
    void SceneLoaded() override;

    struct Impl;

private:
    bool BakeData(std::vector<unsigned char>& out);  // Recast's work, into Detour's data
    // The shipped mesh of the active scene when it was baked from input `key`.
    bool ReadBaked(uint64_t key, std::vector<unsigned char>& out) const;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
