#pragma once
// A path-finding agent: walks its object along a path on the navigation mesh.
//
// SetDestination plans a path from where the agent stands; each frame (after Update)
// the agent accelerates along it, turns toward where it goes and moves its object's
// transform, staying on the mesh. Beside a CharacterController the agent leads: it
// sets the transform and the controller follows. Moving the transform by code is
// noticed: the agent continues from there. Speeds are metres (or degrees) per second
// of game time, so agents stand still while the time scale is 0.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class NavWorld;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // top speed, metres per second
    float angularSpeed = 120;    // turning, degrees per second
    float acceleration = 8;      // metres per second squared
    float stoppingDistance = 0;  // arrives this far from the destination, metres
    bool autoBraking = true;     // slows down to stop at the destination instead of overshooting
    float baseOffset = 0;        // height of the object's position above the mesh, metres
    bool updatePosition = true;  // moves the transform (false: only the agent's own position)
    bool updateRotation = true;  // turns the transform toward where it walks
    bool isStopped = false;      // keeps the path but does not move

    // Plans a path to the point of the mesh nearest to `target`; false when the agent
    // or the target is not on a mesh (the agent keeps still). Partial paths go as near as they can.
    bool SetDestination(Vec3 target);
    // Forgets the path; the agent stops.
    void ResetPath();
    // Puts the agent (and its object) on the mesh at the point nearest to `position`;
    // false when there is none near, and nothing moves.
    bool Warp(Vec3 position);

    Vec3 destination() const;         // where the path ends (on the mesh)
    bool hasPath() const;             // a path is set and not yet walked to its end
    float remainingDistance() const;  // along the path, metres (0 without a path)
    Vec3 velocity() const;            // metres per second
    Vec3 nextPosition() const;        // the agent's own position on the mesh
    bool isOnNavMesh() const;
    bool pathPending() const { return false; }  // paths are planned at once

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<NavMeshAgent>& r);

private:
    friend class NavWorld;
    int32_t slot_ = -1;  // its state in the navigation world
};

}  // namespace eng
