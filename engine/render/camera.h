#pragma once
// Cameras: what part of the world is drawn, where on the screen and in which order.
//
// Screen points are pixels from the bottom-left of the screen (world.screen), with
// z the distance in metres in front of the camera (along its forward axis).
// Viewport points are the same in fractions of the camera's own viewport rectangle.
// The camera looks along its object's +Z with +Y up; its scale is ignored.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/ray.h"

namespace eng {

class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
inline constexpr std::array<EnumEntry<CameraClearFlags>, 4> EnumEntries(CameraClearFlags) {
    return {{{"Skybox", CameraClearFlags::Skybox},
             {"SolidColor", CameraClearFlags::SolidColor},
             {"Depth", CameraClearFlags::Depth},
             {"Nothing", CameraClearFlags::Nothing}}};
}

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees; perspective only
    float orthographicSize = 5;  // half the view's height in metres; orthographic only
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000;   // metres
    Rect rect{0, 0, 1, 1};       // viewport as fractions of the screen, from the bottom-left
    float depth = 0;             // cameras draw in increasing depth: higher ones on top
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;  // Skybox without a sky material clears to the colour
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    LayerMask cullingMask = LayerMask::All();  // layers this camera draws

    // The viewport in screen pixels (x, y of the bottom-left corner, then the size).
    Rect pixelRect() const;
    float aspect() const;  // viewport width / height
    // View matrix: world to camera space (camera space keeps +Z forward).
    Mat4 worldToCameraMatrix() const;
    // Camera space to GL clip space (depth -1 at the near plane, +1 at the far plane).
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // The world point at the screen point's pixel, z metres in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // The ray from the near plane through the pixel (z is ignored); for orthographic
    // cameras every ray runs along the camera's forward axis.
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(World& world);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<Camera>& r);

private:
    Vec3 ViewportToScreen(Vec3 v) const;
    Vec3 ScreenToViewport(Vec3 s) const;
};

}  // namespace eng
