#pragma once
// On the hero: a bar at the top of the screen with the name and remaining hit points
// of the monster the hero last hit. Every hero-side hit refreshes it (GetHP); it
// hides `duration` seconds after the latest one. A killed monster shows an empty bar
// until then, and so does one whose maximum is 0.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class GuiStyle;
class Texture;
}  // namespace eng

namespace game {

class ShowEnemyHealthC : public eng::Component {
public:
    eng::AssetRef<eng::Texture> border;  // frame of the bar
    eng::AssetRef<eng::Texture> hpBar;   // the fill
    std::string enemyName;               // shown over the bar
    float duration = 7;                  // seconds of game time the bar stays after the last hit
    bool show = false;
    int borderWidth = 200;  // pixels
    int borderHeigh = 26;
    int hpBarHeight = 20;
    float hpBarY = 28;         // pixels from the top
    float barMultiply = 1.8f;  // pixels per percent
    float hpBarWidth = 0;      // full width: barMultiply x 100, set on the first frame
    eng::AssetRef<eng::GuiStyle> textStyle;
    int maxHp = 0;                     // of the shown monster
    int hp = 0;                        // its current hit points; 0 once it is gone
    float wait = 0;                    // seconds since the last hit
    eng::Ref<eng::GameObject> target;  // the shown monster

    // Shows monster `mon` (named `monName`, `mhealth` maximum hit points) for `duration` seconds.
    void GetHP(int mhealth, eng::Ref<eng::GameObject> mon, const std::string& monName);

    void Start() override;
    void Update() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<ShowEnemyHealthC>& r);
};

}  // namespace game
