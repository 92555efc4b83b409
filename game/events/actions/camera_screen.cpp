// Camera and screen: fog and sky, lights, shaking the main camera, the camera's
// target and its freeze.
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "game/control/cameras.h"
#include "game/core/global_condition.h"
#include "game/core/types.h"
#include "game/events/actions/action_table.h"

namespace game {

// Fog colour and density are overwritten on each call, while an unset matVar keeps the current
// skybox.
void EventSetting::SetSkyFog() {
    eng::RenderSettings& look = eng::RenderSettingsOf(world());
    look.fogColor = colorVar;
    look.fogDensity = floatVar;
    if (matVar) look.skybox = matVar;
}

void EventSetting::SetLight() {
    eng::Light* light = lightVar.get();
    if (!light) {
        Gap("No Light Source");
        return;
    }
    // Replaces all four properties at once, so a step meant to change only the colour must also
    // carry the light's present intensity, bounce and shadow values.
    light->color = colorVar;
    light->intensity = lightIntesity;
    light->bounceIntensity = floatVar2;
    light->shadowStrength = floatVar3;
}

void EventSetting::ShakeCamera() {
    eng::GameObject* cam = world().FindWithTag(tags::kMainCamera);
    if (!cam) return;
    // A camera with ARPGcameraC receives both values; another kind gets a \"Shake\" message
    // carrying floatVar2 alone. Without a main camera nothing happens.
    if (auto* follow = cam->GetComponent<ARPGcameraC>())
        follow->Shake(floatVar, floatVar2);
    else
        cam->SendMessage("Shake", floatVar2);
}

namespace actions {
namespace {

void AmbientEditor(EventSetting& s) {
    s.SetSkyFog();
    s.NextEvent();
}

void LightEditor(EventSetting& s) {
    s.SetLight();
    s.NextEvent();
}

void ScreenShake(EventSetting& s) {
    s.ShakeCamera();
    s.NextEvent();
}

void SetCameraTarget(EventSetting& s) {
    // Written before the lookups, so the freeze flag changes even when the target or the camera is
    // missing.
    GlobalConditionC::freezeCam = s.boolVar2;
    eng::GameObject* to = s.SetTarget();
    eng::GameObject* cam = s.world().FindWithTag(tags::kMainCamera);
    if (to && cam) {
        if (auto* follow = cam->GetComponent<ARPGcameraC>())
            follow->target = to;
        else
            cam->SendMessage("SetNewTarget", eng::Ref<eng::GameObject>(to));
        // boolVar3 makes the camera jump to the target's exact position and rotation; without it
        // this step changes only whom the camera follows.
        if (s.boolVar3) cam->transform().SetPositionAndRotation(to->transform().position(), to->transform().rotation());
    }
    s.NextEvent();
}

// Writes the same global flag as SetCameraTarget, but from boolVar and not boolVar2, so whichever
// step runs last decides whether the camera is frozen.
void LockCamera(EventSetting& s) {
    GlobalConditionC::freezeCam = s.boolVar;
    s.NextEvent();
}

}  // namespace

// Puts this family's handlers in their enum slots; a second assignment to the same slot would
// silently replace the first.
void AddCameraScreen(ActionTable& t) {
    using P = ParametersType;
    t[size_t(P::AmbientEditor)] = AmbientEditor;
    t[size_t(P::LightEditor)] = LightEditor;
    t[size_t(P::ScreenShake)] = ScreenShake;
    t[size_t(P::SetCameraTarget)] = SetCameraTarget;
    t[size_t(P::LockCamera)] = LockCamera;
}

}  // namespace actions
}  // namespace game
