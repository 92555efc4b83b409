#pragma once
// The minimap: a camera kept above the hero's ground position, and the switch that
// shows and hides it.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace eng {
class Texture;
}

namespace game {

// On the minimap camera's object: marks the hero with a dot and a pointer toward where
// it faces, and each monster (tag "Enemy") inside the minimap with a red dot.
class MinimapMarkersC : public eng::Component {
public:
    eng::AssetRef<eng::Texture> dot;  // a white texture, tinted per marker
    eng::Color heroColor{1, 0.86f, 0.3f, 1};
    eng::Color monsterColor{0.9f, 0.2f, 0.15f, 1};
    float heroSize = 10;     // pixels
    float monsterSize = 7;   // pixels

    void OnGUI() override;
    static void Reflect(eng::Reflector<MinimapMarkersC>& r);

private:
    std::vector<eng::GameObject*> monsters_;  // reused every pass
};

// On the minimap camera's object, beside its Camera. Each frame it moves to the
// target's x and z, keeping its own height and orientation. The keypad's "[+]" and
// "[-]" switch the camera to orthographic and step its size by 10 within [10, 80]
// (a press at 10 or 80 that would leave the range does nothing). Without a Camera on
// its object only the placement runs.
class MinimapCameraC : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;  // followed; unset: the object tagged "Player", 0.1 s after the first frame

    // Takes the object tagged "Player" when no target is set (for bindings in scene data).
    void FindTarget();
    eng::Routine TakeTargetLater();

    void Start() override;
    void LateUpdate() override;
    static void Reflect(eng::Reflector<MinimapCameraC>& r);
};

// On the minimap's switch object (tagged "Minimap"), which stays active: the key "m"
// shows a hidden minimap camera object and hides a shown one. Hidden, the camera keeps
// its target.
class MinimapOnOffC : public eng::Component {
public:
    eng::Ref<eng::GameObject> minimapCam;  // carries the minimap Camera and its MinimapCameraC

    // Flips the active flag of minimapCam (message "OnOffCamera").
    void OnOffCamera();

    void Update() override;
    static void Reflect(eng::Reflector<MinimapOnOffC>& r);
};

}  // namespace game
