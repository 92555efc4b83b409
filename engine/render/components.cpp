// Reflection and registration hooks of the render components.
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace eng {

namespace {
// Null when the world has no render system; the hooks below then do nothing, so components can be
// enabled without rendering.
RenderSystem* Service(const Component& c) {
    return c.world().FindSystem<RenderSystem>();
}
}  // namespace

// Paired with OnDisable, this keeps the render system's list in step with which cameras are
// enabled.
void Camera::OnEnable() {
    if (auto* s = Service(*this)) s->Add(*this);
}
void Camera::OnDisable() {
    if (auto* s = Service(*this)) s->Remove(*this);
}
// A field missing from this list is unknown to the reflector, so new settings have to be added
// here as well.
void Camera::Reflect(Reflector<Camera>& r) {
    ENG_FIELDS(r, orthographic, fieldOfView, orthographicSize, nearClipPlane, farClipPlane, rect, depth, clearFlags,
               backgroundColor, cullingMask);
}

void Light::OnEnable() {
    if (auto* s = Service(*this)) s->Add(*this);
}
void Light::OnDisable() {
    if (auto* s = Service(*this)) s->Remove(*this);
}
void Light::Reflect(Reflector<Light>& r) {
    ENG_FIELDS(r, type, color, intensity, range, bounceIntensity, shadows, shadowStrength);
}

// Collect walks the renderers registered here, so an unregistered mesh is neither drawn nor casts
// a shadow.
void MeshRenderer::OnEnable() {
    if (auto* s = Service(*this)) s->Add(*this);
}
void MeshRenderer::OnDisable() {
    if (auto* s = Service(*this)) s->Remove(*this);
}
void MeshRenderer::Reflect(Reflector<MeshRenderer>& r) {
    ENG_FIELDS(r, mesh, material, color, castShadows, receiveShadows);
}

}  // namespace eng
