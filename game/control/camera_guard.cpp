#include "game/control/camera_guard.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {
constexpr float kThin = 1.2f;      // metres: a solid thing narrower than this on the ground is seen through
constexpr float kStepPast = 0.02f;  // metres past a hit where the next test starts
constexpr int kMostHits = 8;

// See-through volumes: triggers on the "Ignore Raycast" layer, which nothing collides with
// (content/physics.json) and ordinary queries skip. Tree crowns carry one.
constexpr eng::LayerMask kSeeThroughVolumes{1u << 2};

// Large solid things stop the camera; characters and thin props are seen through.
bool Blocks(const eng::Collider& c) {
    if (c.gameObject().GetComponent<eng::CharacterController>()) return false;
    const eng::Vec3 size = c.bounds().size();
    return size.x >= kThin || size.z >= kThin;
}

// What is faded for a hit: the nearest of the object and its parents that draws something
// (a crown's volume fades the tree it belongs to).
eng::GameObject& Drawn(eng::GameObject& obj) {
    for (eng::Transform* t = &obj.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<eng::MeshRenderer>()) return t->gameObject();
    return obj;
}
}  // namespace

eng::Vec3 CameraGuard::Place(eng::World& world, const eng::GameObject& followed, eng::Vec3 look, eng::Vec3 wanted,
                             float nearest, float normalOffset, float margin, eng::RaycastHit& blocker) {
    between_.clear();
    const float length = glm::distance(look, wanted);
    if (length <= 1e-4f) return wanted;
    const eng::Vec3 dir = (wanted - look) / length;
    const eng::Transform& self = followed.transform();
    auto& physics = world.Get<eng::PhysicsWorld>();
    eng::Vec3 from = look;
    eng::Vec3 placed = wanted;
    eng::RaycastHit hit;
    for (int i = 0; i < kMostHits && physics.Linecast(from, wanted, hit, eng::kDefaultRaycastLayers,
                                                       eng::QueryTriggers::Ignore);
         ++i) {
        eng::GameObject* obj = hit.gameObject();
        const eng::Collider* collider = hit.collider.get();
        from = hit.point + dir * kStepPast;
        if (!obj || !collider || obj->transform().IsChildOf(self)) continue;
        if (!Blocks(*collider)) {
            Note(*obj);
            continue;
        }
        blocker = hit;
        placed = normalOffset > 0 ? hit.point + hit.normal * normalOffset : hit.point - dir * margin;
        if (glm::dot(placed - look, dir) < nearest) {
            placed = look + dir * std::min(nearest, length);
            Note(*obj);  // too near to stop in front of: seen through instead
        }
        break;
    }
    NoteVolumes(physics, self, look, placed);
    return placed;
}

// Both ways: a line that starts inside a volume (the hero under a crown) does not hit it.
void CameraGuard::NoteVolumes(eng::PhysicsWorld& physics, const eng::Transform& self, eng::Vec3 a, eng::Vec3 b) {
    const float length = glm::distance(a, b);
    if (length <= 1e-4f) return;
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        const eng::Vec3 dir = (to - from) / length;
        eng::RaycastHit hit;
        for (int i = 0; i < kMostHits && physics.Linecast(from, to, hit, kSeeThroughVolumes, eng::QueryTriggers::Collide);
             ++i) {
            from = hit.point + dir * kStepPast;
            eng::GameObject* obj = hit.gameObject();
            if (obj && !obj->transform().IsChildOf(self)) Note(Drawn(*obj));
        }
    }
}

void CameraGuard::Note(eng::GameObject& occluder) {
    if (std::find(between_.begin(), between_.end(), eng::Ref<eng::GameObject>(&occluder)) == between_.end())
        between_.emplace_back(&occluder);
}

bool CameraGuard::fading(const eng::GameObject& obj) const {
    return std::any_of(faded_.begin(), faded_.end(), [&](const Faded& f) { return f.owner.get() == &obj; });
}

void CameraGuard::Restore(Faded& f) {
    if (eng::MeshRenderer* r = f.renderer.get()) {
        r->material = f.material;
        r->color = f.color;
    }
}

void CameraGuard::Fade(const eng::AssetRef<eng::Material>& faded) {
    if (!faded) between_.clear();
    for (Faded& f : faded_) f.seen = false;
    for (const eng::Ref<eng::GameObject>& ref : between_) {
        eng::GameObject* occluder = ref.get();
        if (!occluder) continue;
        bool known = false;
        for (Faded& f : faded_)
            if (f.owner == ref) f.seen = known = true;
        if (known) continue;
        for (eng::MeshRenderer* r : occluder->GetComponentsInChildren<eng::MeshRenderer>()) {
            faded_.push_back({ref, r, r->material, r->color, true});
            r->material = faded;
            r->color.a = kFadedAlpha * r->color.a;
        }
    }
    // What no longer stands in the way (or is gone) comes back as it was.
    std::erase_if(faded_, [](Faded& f) {
        if (f.seen && f.owner) return false;
        Restore(f);
        return true;
    });
}

void CameraGuard::RestoreAll() {
    for (Faded& f : faded_) Restore(f);
    faded_.clear();
    between_.clear();
}

}  // namespace game
