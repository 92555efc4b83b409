/*
 * Converts between world, viewport and screen space for a camera. Everything rests on pixelRect,
 * which gives the viewport in pixels, and on the object's position and rotation; screen variants
 * go through the viewport ones, and rays are built from points on the near plane.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace eng {

// Clamps the edges, not the size: x -0.25 with width 0.5 on a 1000 pixel screen leaves 0 to 250.
Rect Camera::pixelRect() const {
    const Screen& s = world().screen;
    float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    return {x0 * float(s.width), y0 * float(s.height), (x1 - x0) * float(s.width), (y1 - y0) * float(s.height)};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

// Inverts the pose directly: the conjugate undoes a unit rotation after the translation is
// removed. Scale is left out.
Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = gameObject().transform();
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, or the projection would divide by zero.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(std::clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    // Keeps the divisor off zero but preserves its sign. Points behind a perspective camera come
    // out mirrored, so callers should check z.
    float w = std::abs(clip.w) < 1e-7f ? (clip.w < 0 ? -1e-7f : 1e-7f) : clip.w;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::ViewportToScreen(Vec3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewport(Vec3 s) const {
    Rect p = pixelRect();
    return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreen(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Transform& t = gameObject().transform();
    // Half the view's height at that depth: 60 degrees at 10 m gives about 5.77 m.
    float halfH = orthographic ? orthographicSize : v.z * Tan(fieldOfView * 0.5f * kDeg2Rad);
    Vec3 local((v.x * 2 - 1) * halfH * aspect(), (v.y * 2 - 1) * halfH, v.z);
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewport(screen));
}

Ray Camera::ViewportPointToRay(Vec3 v) const {
    const Transform& t = gameObject().transform();
    Vec3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    Vec3 dir = orthographic ? t.forward() : Normalized(origin - t.position());
    return {origin, dir};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return ViewportPointToRay(ScreenToViewport(screen));
}

Camera* Camera::main(World& world) {
    auto* s = world.FindSystem<RenderSystem>();
    if (!s) return nullptr;
    // With several matches, the render system's list order decides.
    for (Camera* c : s->cameras())
        if (c->gameObject().CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace eng
