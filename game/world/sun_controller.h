#pragma once
// Day and night: turns the sun once a game day (`speed` game hours per second),
// dims it to half at night, lights the emission of one material and shows the
// night lights. Night runs from 18:00 to 5:30.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class Light;
class Material;
}  // namespace eng

namespace game {

class SunController : public eng::Component {
public:
    eng::Ref<eng::Light> sun;                          // the sun; nothing turns while unset
    eng::AssetRef<eng::Material> toChange;             // its "_EMISSION" is lit at night; optional
    float speed = 5;                                   // game hours per second
    float time = 0;                                    // hour of the day, [0, 24)
    std::vector<eng::Ref<eng::GameObject>> nightlights;  // shown at night, hidden by day
    float awakeY = 0;                                  // the sun's yaw, degrees, kept fixed
    float sunX = 0;                                    // the sun's pitch, degrees
    float sunIntensity = 0;                            // the sun's full intensity, read when created

    void Awake() override;
    void Update() override;
    // Shows or hides every night light.
    void SetLight(bool isOn);
    bool IsNight() const;
    static void Reflect(eng::Reflector<SunController>& r);

private:
    float dayFactor_ = 1;  // share of sunIntensity shining now: 1 by day, 0.5 at night
};

}  // namespace game
