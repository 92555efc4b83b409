#pragma once
// Scene-wide look: ambient light, fog and sky. Each scene sets them in its
// "settings": { "render": { ... } } section; a scene without one gets the defaults.
// Game code changes them at run time (underwater fog, scripted sky changes).
#include <array>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/material.h"

namespace eng {

enum class FogMode { Linear, Exponential, ExponentialSquared };
inline constexpr std::array<EnumEntry<FogMode>, 3> EnumEntries(FogMode) {
    return {{{"Linear", FogMode::Linear},
             {"Exponential", FogMode::Exponential},
             {"ExponentialSquared", FogMode::ExponentialSquared}}};
}

struct RenderSettings {
    Color ambientLight{0.35f, 0.37f, 0.42f, 1};  // light that reaches every surface
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;    // per metre, for the exponential modes
    float fogStartDistance = 0;  // metres from the camera, linear mode
    float fogEndDistance = 300;
    AssetRef<Material> skybox;  // a Sky material; none: cameras clear to their colour

    static void Reflect(Reflector<RenderSettings>& r);
};

}  // namespace eng
