// Reflection and registration hooks of the render components.
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace eng {

namespace {
RenderSystem* Service(const Component& c) {
    return c.world().FindSystem<RenderSystem>();
}
}  // namespace

void Camera::OnEnable() {
    if (auto* s = Service(*this)) s->Add(*this);
}
void Camera::OnDisable() {
    if (auto* s = Service(*this)) s->Remove(*this);
}
void Camera::Reflect(Reflector<Camera>& r) {
    r.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
}

void Light::OnEnable() {
    if (auto* s = Service(*this)) s->Add(*this);
}
void Light::OnDisable() {
    if (auto* s = Service(*this)) s->Remove(*this);
}
void Light::Reflect(Reflector<Light>& r) {
    r.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("bounceIntensity", &Light::bounceIntensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

void MeshRenderer::OnEnable() {
    if (auto* s = Service(*this)) s->Add(*this);
}
void MeshRenderer::OnDisable() {
    if (auto* s = Service(*this)) s->Remove(*this);
}
void MeshRenderer::Reflect(Reflector<MeshRenderer>& r) {
    r.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace eng
