#pragma once
// A sign that keeps turning toward the main camera about the vertical axis, on the
// physics step. It can leave its parent on the first frame and still ride `height`
// metres above it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class Camera;
}

namespace game {

class vLookAtCamera : public eng::Component {
public:
    bool alignUp = false;  // keep `height` metres above `parent`
    float height = 1;
    bool detachOnStart = false;        // leave the parent on the first frame, keeping the world pose
    bool useSmothRotation = true;      // turn a share of the way each step instead of at once
    eng::Ref<eng::GameObject> parent;  // the parent left on the first frame
    bool justY = false;                // keep the pitch at 0
    eng::Ref<eng::Camera> cameraMain;  // the main camera; looked up again while missing

    void Start() override;
    void FixedUpdate() override;
    static void Reflect(eng::Reflector<vLookAtCamera>& r);
};

}  // namespace game
