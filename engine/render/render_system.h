#pragma once
// The rendering service of a world: scene render settings and the lists of enabled
// cameras, lights and mesh renderers (kept by their OnEnable/OnDisable, so nothing
// walks the object list). The simulation never calls GL: a backend reads these
// lists after the frame's step and draws them.
#include <vector>

#include "engine/core/system.h"
#include "engine/render/render_settings.h"

namespace eng {

class World;
class Camera;
class Light;
class MeshRenderer;

class RenderSystem : public System {
public:
    explicit RenderSystem(World& world) : world_(world) {}

    RenderSettings settings;

    // Enabled components on active objects, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    // Cameras in drawing order: increasing depth, then enabling order.
    void SortedCameras(std::vector<Camera*>& out) const;
    // The light that casts shadows: the brightest enabled directional light with
    // shadows on, else the brightest directional light; null when there is none.
    Light* MainLight() const;

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);

    void LoadSceneSettings(const Json& section, LoadContext& ctx) override;
    void SceneUnloaded() override;

    World& world() const { return world_; }

private:
    World& world_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
};

// The world's render settings.
RenderSettings& RenderSettingsOf(World& world);

}  // namespace eng
