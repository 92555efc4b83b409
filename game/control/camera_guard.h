#pragma once
// What keeps a following camera in sight of its character: the camera stops short of
// the first large solid thing between the look point and where it wants to be (walls,
// tents, doors, rocks), never nearer the look point than a minimum distance, and what
// still stands in the way (characters, thin props such as trunks and posts, and a
// blocker the minimum distance could not clear, and see-through volumes such as tree
// crowns) is drawn see-through until it no longer does.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/math.h"

namespace eng {
struct RaycastHit;
class GameObject;
class Material;
class MeshRenderer;
class PhysicsWorld;
class Transform;
class World;
}  // namespace eng

namespace game {

class CameraGuard {
public:
    static constexpr float kFadedAlpha = 0.3f;

    // Where the camera may stand on the segment from `look` to `wanted`. A blocker hit
    // puts it at the hit point plus `normalOffset` along the surface normal, or `margin`
    // short of the hit toward `look` when `normalOffset` is 0; either way at least
    // `nearest` metres from `look`. The followed character's own colliders never count.
    // `blocker` gets the blocker's hit when there was one. Remembers what stands between for Fade.
    eng::Vec3 Place(eng::World& world, const eng::GameObject& followed, eng::Vec3 look, eng::Vec3 wanted,
                    float nearest, float normalOffset, float margin, eng::RaycastHit& blocker);
    // Draws what Place found in the way with `faded` at kFadedAlpha; restores what no
    // longer is. A null material fades nothing.
    void Fade(const eng::AssetRef<eng::Material>& faded);
    void RestoreAll();
    bool fading(const eng::GameObject& obj) const;

private:
    struct Faded {
        eng::Ref<eng::GameObject> owner;  // the occluder whose renderers these are
        eng::Ref<eng::MeshRenderer> renderer;
        eng::AssetRef<eng::Material> material;
        eng::Color color;
        bool seen = false;
    };
    void NoteVolumes(eng::PhysicsWorld& physics, const eng::Transform& self, eng::Vec3 a, eng::Vec3 b);
    void Note(eng::GameObject& occluder);
    static void Restore(Faded& f);

    std::vector<eng::Ref<eng::GameObject>> between_;  // this frame's occluders
    std::vector<Faded> faded_;
};

}  // namespace game
