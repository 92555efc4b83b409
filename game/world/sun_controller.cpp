/*
 * Runs a game clock and derives the sun's angle and strength, the scene's look, one material's
 * emission and the night lights from it. Awake records the sun's yaw and full intensity, Start the
 * scene's own colours and sky, and Update works from these records. The emission keyword is
 * changed on the shared material, so OnDestroy puts back the state Awake found.
 */
#include "game/world/sun_controller.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"

namespace game {

namespace {
constexpr float kHoursPerDay = 24;
constexpr float kDegreesPerHour = 15;
constexpr float kNightStart = 18, kNightEnd = 5.5f;
constexpr float kNightFactor = 0.5f;
// The whole change of 0.5 takes 0.05 game hours, or three game minutes.
constexpr float kFadeRate = 10;  // factor change per game hour
}  // namespace

void SunController::Awake() {
    if (const eng::Material* m = toChange.get()) {
        emissionAtStart_ = m->IsKeywordEnabled(eng::Material::kEmission);
        m->DisableKeyword(eng::Material::kEmission);
    }
    eng::Light* light = sun.get();
    if (!light) {
        world().log.Warning("Please assign Sun");
        return;
    }
    eng::Vec3 e = light->transform().eulerAngles();  // each in [0, 360)
    awakeY = e.y;
    sunX = e.x;
    sunIntensity = light->intensity;
}

void SunController::Start() {
    const eng::RenderSettings& look = eng::RenderSettingsOf(world());
    dayAmbient_ = look.ambientLight;
    dayFog_ = look.fogColor;
    daySky_ = look.skybox;
}

void SunController::ShadeScene(bool night) {
    eng::RenderSettings& look = eng::RenderSettingsOf(world());
    // Stretches the factor's range of 0.5 to 1 onto 0 to 1: halfway through the fade, 0.75 gives
    // 0.5.
    float day = (dayFactor_ - kNightFactor) / (1 - kNightFactor);  // 1 by day, 0 at night
    if (nightAmbient.a > 0) look.ambientLight = eng::Color::Lerp(nightAmbient, dayAmbient_, day);
    if (nightFog.a > 0) look.fogColor = eng::Color::Lerp(nightFog, dayFog_, day);
    // Colours are blended, but the sky is swapped at once when night begins or ends.
    if (nightSky) look.skybox = night ? nightSky : daySky_;
}

void SunController::OnDestroy() {
    const eng::Material* m = toChange.get();
    if (m && emissionAtStart_)
        m->EnableKeyword(eng::Material::kEmission);
    else if (m)
        m->DisableKeyword(eng::Material::kEmission);
}

bool SunController::IsNight() const {
    // Night spans midnight, hence "or": 23 and 3 are night, 12 is day, and both limits count as
    // night.
    return time >= kNightStart || time <= kNightEnd;
}

void SunController::Update() {
    float dt = world().time.deltaTime;
    // Wraps at midnight: 23.9 plus 0.2 gives 0.1.
    time = std::fmod(time + dt * speed, kHoursPerDay);
    bool night = IsNight();
    // The factor moves on its own, so the intensity never compounds frame over frame.
    dayFactor_ = eng::MoveTowards(dayFactor_, night ? kNightFactor : 1.0f, dt * speed * kFadeRate);
    if (eng::Light* light = sun.get()) {
        // Fifteen degrees an hour make one full turn a day. At hour 12 this gives -270, the same
        // angle as 90.
        sunX = -(time * kDegreesPerHour + 90);
        light->transform().SetEulerAngles({sunX, awakeY, 0});
        light->intensity = sunIntensity * dayFactor_;
    }
    ShadeScene(night);
    if (const eng::Material* m = toChange.get()) {
        if (night)
            m->EnableKeyword(eng::Material::kEmission);
        else
            m->DisableKeyword(eng::Material::kEmission);
    }
    if (nightlights.empty()) return;
    // The first lamp stands for the whole list, so SetLight runs only when that lamp disagrees
    // with the hour, not on every frame.
    eng::GameObject* first = nightlights.front().get();
    if (first && first->activeSelf() != night) SetLight(night);
}

void SunController::SetLight(bool isOn) {
    for (const eng::Ref<eng::GameObject>& lamp : nightlights)
        if (eng::GameObject* o = lamp.get()) o->SetActive(isOn);
}

void SunController::Reflect(eng::Reflector<SunController>& r) {
    ENG_FIELDS(r, sun, toChange, speed, time, nightlights, awakeY, sunX, sunIntensity, nightSky, nightAmbient,
               nightFog);
    ENG_METHODS(r, SetLight);
}

}  // namespace game
