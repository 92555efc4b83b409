/*
 * Forwards the agent component's calls to the world's navigation system, which holds the path and
 * motion state. Enabling creates that state and disabling drops it, so a path does not survive
 * being disabled. Each state getter takes a fresh view.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/world.h"
#include "engine/nav/nav_world.h"

namespace eng {

namespace {
NavWorld* NavOf(const Component& c) {
    // Looked up on each call rather than stored; null in a world without navigation.
    return c.world().FindSystem<NavWorld>();
}
}  // namespace

void NavMeshAgent::OnEnable() {
    if (NavWorld* n = NavOf(*this)) n->Add(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavWorld* n = NavOf(*this)) n->Remove(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    NavWorld* n = NavOf(*this);
    return n && n->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (NavWorld* n = NavOf(*this)) n->ResetPath(*this);
}

bool NavMeshAgent::Warp(Vec3 position) {
    NavWorld* n = NavOf(*this);
    return n && n->Warp(*this, position);
}

namespace {
NavWorld::AgentView ViewOf(const NavMeshAgent& a) {
    NavWorld* n = NavOf(a);
    // Without a navigation system the default view is returned, so the getters need no check of
    // their own.
    return n ? n->View(a) : NavWorld::AgentView{};
}
}  // namespace

Vec3 NavMeshAgent::destination() const {
    return ViewOf(*this).destination;
}
bool NavMeshAgent::hasPath() const {
    return ViewOf(*this).hasPath;
}
float NavMeshAgent::remainingDistance() const {
    return ViewOf(*this).remaining;
}
Vec3 NavMeshAgent::velocity() const {
    return ViewOf(*this).velocity;
}
Vec3 NavMeshAgent::nextPosition() const {
    return ViewOf(*this).position;
}
bool NavMeshAgent::isOnNavMesh() const {
    return ViewOf(*this).onMesh;
}

void NavMeshAgent::Reflect(Reflector<NavMeshAgent>& r) {
    ENG_FIELDS(r, speed, angularSpeed, acceleration, stoppingDistance, autoBraking, baseOffset, updatePosition,
               updateRotation, isStopped);
    ENG_METHODS(r, ResetPath);
}

}  // namespace eng
