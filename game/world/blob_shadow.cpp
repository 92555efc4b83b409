/*
 * Casts a ray down from the followed bone on each update and lays the shadow where it hits, sizing
 * it by height and hiding it when nothing is hit.
 */
#include "game/world/blob_shadow.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void SimpleBlobShadow::Start() {
    mesh_ = GetComponent<eng::MeshRenderer>();
}

void SimpleBlobShadow::Update() {
    eng::GameObject* bone = FollowBone.get();
    if (!bone) return;
    eng::Vec3 from = bone->transform().position();
    eng::RaycastHit hit;
    bool ground = world().Get<eng::PhysicsWorld>().Raycast(from, eng::vec3::down, hit, rayDist, GroundLayerMask,
                                                           eng::QueryTriggers::Ignore);
    eng::MeshRenderer* mesh = mesh_.get();
    // Only the renderer is switched; the object stays active, so a later update can show the
    // shadow again.
    if (mesh && mesh->enabled() != ground) mesh->SetEnabled(ground);
    if (!ground) return;
    transform().SetPosition(hit.point + eng::vec3::up * Yoffset);
    // With the defaults, a bone 3 metres above the hit gives 1 + 3 / 2 = 2.5.
    float scale = BlobShadowSize + (from.y - hit.point.y) / DistanceScale;
    transform().SetLocalScale({scale, scale, scale});
    if (followTerrainRotation) transform().SetRotation(eng::FromToRotation(eng::vec3::up, hit.normal));
}

void SimpleBlobShadow::Reflect(eng::Reflector<SimpleBlobShadow>& r) {
    ENG_FIELDS(r, FollowBone, BlobShadowSize, DistanceScale, Yoffset, GroundLayerMask, followTerrainRotation, rayDist);
}

}  // namespace game
