#pragma once
// Lights. A directional light shines along its object's +Z from infinitely far;
// a point light shines from its position up to `range` metres.
#include <array>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

enum class LightType { Directional, Point };
inline constexpr std::array<EnumEntry<LightType>, 2> EnumEntries(LightType) {
    return {{{"Directional", LightType::Directional}, {"Point", LightType::Point}}};
}

enum class LightShadows { None, Hard, Soft };
inline constexpr std::array<EnumEntry<LightShadows>, 3> EnumEntries(LightShadows) {
    return {{{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}}};
}

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;                        // multiplies the colour; 0 is off
    float range = 10;                           // metres; point lights fade to nothing there
    float bounceIntensity = 1;                  // share of the light that brightens the ambient term
    LightShadows shadows = LightShadows::None;  // only the main directional light casts them
    float shadowStrength = 1;                   // 0: no darkening in shadow, 1: only ambient light in shadow

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<Light>& r);
};

}  // namespace eng
