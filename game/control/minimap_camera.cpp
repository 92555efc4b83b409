#include "game/control/minimap_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr float kSizeStep = 10;
constexpr float kSmallestSizeToShrink = 20;  // at 10 a closer view is refused
constexpr float kLargestSizeToGrow = 70;     // at 80 a wider view is refused
}  // namespace

void MinimapCameraC::FindTarget() {
    if (!target) target = world().FindWithTag(tags::kPlayer);
}

eng::Routine MinimapCameraC::TakeTargetLater() {
    if (target) co_return;
    co_await eng::Wait(0.1f);
    target = world().FindWithTag(tags::kPlayer);
}

void MinimapCameraC::Start() {
    StartRoutine(TakeTargetLater());
}

void MinimapCameraC::LateUpdate() {
    eng::GameObject* t = target.get();
    if (!t) return;
    if (auto* camera = GetComponent<eng::Camera>()) {
        const auto& input = world().Get<eng::Input>();
        if (input.GetKeyDown("[+]") && camera->orthographicSize >= kSmallestSizeToShrink) {
            camera->orthographic = true;
            camera->orthographicSize -= kSizeStep;
        }
        if (input.GetKeyDown("[-]") && camera->orthographicSize <= kLargestSizeToGrow) {
            camera->orthographic = true;
            camera->orthographicSize += kSizeStep;
        }
    }
    eng::Vec3 p = t->transform().position();
    transform().SetPosition({p.x, transform().position().y, p.z});
}

void MinimapCameraC::Reflect(eng::Reflector<MinimapCameraC>& r) {
    ENG_FIELDS(r, target);
    ENG_METHODS(r, FindTarget);
}

void MinimapOnOffC::OnOffCamera() {
    if (eng::GameObject* cam = minimapCam.get()) cam->SetActive(!cam->activeSelf());
}

void MinimapOnOffC::Update() {
    if (minimapCam && world().Get<eng::Input>().GetKeyDown("m")) OnOffCamera();
}

void MinimapOnOffC::Reflect(eng::Reflector<MinimapOnOffC>& r) {
    ENG_FIELDS(r, minimapCam);
    ENG_METHODS(r, OnOffCamera);
}

}  // namespace game
