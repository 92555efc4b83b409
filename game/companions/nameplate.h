#pragma once
// A companion's name and hit point bar, floating over its head in the interface pass
// while it is in front of the main camera. It reads the StatusC beside it.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {
class GuiStyle;
class Texture;
}  // namespace eng

namespace game {

class StatusC;

class AllyNameplateC : public eng::Component {
public:
    float height = 2.1f;                     // metres above the companion's feet
    float width = 70;                        // of the bar, interface units
    float barHeight = 7;
    eng::AssetRef<eng::Texture> bar;         // the fill, tinted; a plain box without
    eng::Color fill{0.35f, 0.85f, 0.4f, 1};  // the bar's tint
    eng::AssetRef<eng::GuiStyle> nameStyle;  // the name over the bar

    void Start() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<AllyNameplateC>& r);

private:
    eng::Ref<StatusC> status_;
};

}  // namespace game
