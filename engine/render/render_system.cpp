/*
 * Registers cameras, lights and mesh renderers as plain pointers the lists don't own, and answers
 * two queries over them: the order of the cameras and the main light. Both queries read the lists
 * afresh on every call, so a changed depth, intensity or shadow mode counts at once. The scene's
 * settings live beside the lists and go back to their defaults when a scene unloads.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace eng {

void RenderSettings::Reflect(Reflector<RenderSettings>& r) {
    ENG_FIELDS(r, ambientLight, fog, fogMode, fogColor, fogDensity, fogStartDistance, fogEndDistance, skybox);
}

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    // Adding an item twice changes nothing: it keeps its first place in the list.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    // erase keeps the order of the others, which decides ties in the queries below. An absent item
    // is ignored.
    if (it != list.end()) list.erase(it);
}
}  // namespace

void RenderSystem::Add(Camera& c) {
    AddOnce(cameras_, c);
}
void RenderSystem::Remove(Camera& c) {
    RemoveItem(cameras_, c);
}
void RenderSystem::Add(Light& l) {
    AddOnce(lights_, l);
}
void RenderSystem::Remove(Light& l) {
    RemoveItem(lights_, l);
}
void RenderSystem::Add(MeshRenderer& r) {
    AddOnce(renderers_, r);
}
void RenderSystem::Remove(MeshRenderer& r) {
    RemoveItem(renderers_, r);
}

void RenderSystem::SortedCameras(std::vector<Camera*>& out) const {
    out.assign(cameras_.begin(), cameras_.end());
    // Cameras A, B, C with depths 1, 0, 1 come out as B, A, C: the stable sort leaves A before C.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

Light* RenderSystem::MainLight() const {
    Light* best = nullptr;
    auto better = [&](const Light* l) {
        if (!best) return true;
        bool shadowsL = l->shadows != LightShadows::None, shadowsB = best->shadows != LightShadows::None;
        // Shadows outrank intensity: a light of 0.5 with shadows beats one of 2 without. On a full
        // tie the earlier light stays.
        if (shadowsL != shadowsB) return shadowsL;
        return l->intensity > best->intensity;
    };
    for (Light* l : lights_)
        if (l->type == LightType::Directional && better(l)) best = l;
    return best;
}

void RenderSystem::LoadSceneSettings(const Json& section, LoadContext& ctx) {
    // Start from the defaults, so no value set for an earlier scene carries over.
    settings = RenderSettings{};
    TypeOf<RenderSettings>().Load(&settings, section, ctx);
}

void RenderSystem::SceneUnloaded() {
    settings = RenderSettings{};
}

RenderSettings& RenderSettingsOf(World& world) {
    return world.Get<RenderSystem>().settings;
}

}  // namespace eng
