#pragma once
// A round shadow lying on the ground under a bone of a small creature: placed where
// a ray straight down from the bone meets the ground, larger the higher the bone,
// hidden when no ground is within rayDist. The shadow's mesh is the MeshRenderer on
// the same object.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class MeshRenderer;
}

namespace game {

class SimpleBlobShadow : public eng::Component {
public:
    eng::Ref<eng::GameObject> FollowBone;  // the shadow lies under it; nothing happens while unset
    float BlobShadowSize = 1;              // scale with the bone on the ground
    float DistanceScale = 2;               // metres of height that add one unit of scale
    float Yoffset = 0;                     // lift above the ground, metres
    eng::LayerMask GroundLayerMask;        // what counts as ground
    bool followTerrainRotation = true;     // tilt with the ground's surface
    float rayDist = 10;                    // how far below the bone the ground is searched, metres

    void Start() override;
    void Update() override;
    static void Reflect(eng::Reflector<SimpleBlobShadow>& r);

private:
    eng::Ref<eng::MeshRenderer> mesh_;
};

}  // namespace game
