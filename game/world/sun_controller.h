#pragma once
// Day and night: turns the sun once a game day (`speed` game hours per second),
// dims it to half at night, lights the emission of one material and shows the
// night lights. Night runs from 18:00 to 5:30. Optionally it also darkens the
// scene's sky, ambient light and fog at night, following the sun's dimming.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {
class Light;
class Material;
}  // namespace eng

namespace game {

class SunController : public eng::Component {
public:
    eng::Ref<eng::Light> sun;                            // the sun; nothing turns while unset
    eng::AssetRef<eng::Material> toChange;               // its "_EMISSION" is lit at night; optional
    float speed = 5;                                     // game hours per second
    float time = 0;                                      // hour of the day, [0, 24)
    std::vector<eng::Ref<eng::GameObject>> nightlights;  // shown at night, hidden by day
    float awakeY = 0;                                    // the sun's yaw, degrees, kept fixed
    float sunX = 0;                                      // the sun's pitch, degrees
    float sunIntensity = 0;                              // the sun's full intensity, read when created
    eng::AssetRef<eng::Material> nightSky;               // the sky at night; none keeps the scene's
    eng::Color nightAmbient{0, 0, 0, 0};                 // ambient light at night; alpha 0 keeps the scene's
    eng::Color nightFog{0, 0, 0, 0};                     // fog colour at night; alpha 0 keeps the scene's

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Shows or hides every night light.
    void SetLight(bool isOn);
    bool IsNight() const;
    static void Reflect(eng::Reflector<SunController>& r);

private:
    void ShadeScene(bool night);
    float dayFactor_ = 1;           // share of sunIntensity shining now: 1 by day, 0.5 at night
    bool emissionAtStart_ = false;  // toChange's "_EMISSION" as loaded: the material outlives the scene
    // The scene's own look, read on the first frame (scene settings load after the objects).
    eng::Color dayAmbient_, dayFog_;
    eng::AssetRef<eng::Material> daySky_;
};

}  // namespace game
