#pragma once
// The hero's status: the immediate-mode window (window 0, "Status") that shows the
// statistics and spends status points, the buff icons drawn on screen, and the
// retained-widget status panel (StatusWindowCanvasC) that does the same.
//
// Spending one point: STR atk + 1; DEF def + 1 and maxHealth + 5; MATK matk + 1 and
// maxMana + 3; MDEF mdef + 1. Each spend then recalculates the derived statistics.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/core/menu_window.h"

namespace eng {
class Button;
class GuiStyle;
class Image;
class Text;
class Texture;
}  // namespace eng

namespace game {

class StatusC;

// Spends one status point of `status` on statistic `statusId` (0 STR, 1 DEF, 2 MATK,
// 3 MDEF). Nothing without a point or for another id; true when spent.
bool UpgradeStatusPoint(StatusC& status, int statusId);

class StatusWindowC : public eng::Component {
public:
    bool show = false;                        // the window is open
    eng::AssetRef<eng::GuiStyle> textStyle;   // captions
    eng::AssetRef<eng::GuiStyle> textStyle2;  // values
    eng::AssetRef<eng::Texture> braveIcon, barrierIcon, faithIcon, magicBarrierIcon;  // drawn while the buff runs
    eng::Rect windowRect{250, 220, 550, 450};
    eng::Rect originalRect;                   // where a window dragged off screen returns (taken on the first frame)
    bool useLegacyUi = true;                  // "c" toggles this window; off where the interface set's panel answers "c"

    void Start() override;
    void Update() override;
    void OnGUI() override;

    void OnOffMenu();
    void ResetPosition();
    void StatWindow(int windowID);

    static void Reflect(eng::Reflector<StatusWindowC>& r);

private:
    MenuPause pause_;  // whether this window paused the game
    std::string text_;  // scratch for values drawn each pass
};

class StatusWindowCanvasC : public eng::Component {
public:
    eng::Ref<eng::GameObject> player;  // the hero; the object tagged "Player" when unset on the first frame
    eng::Ref<eng::Image> photo;
    eng::Ref<eng::Text> charName, lv, atk, def, matk, mdef, exp, nextLv, stPoint;
    eng::Ref<eng::Text> totalAtk, totalDef, totalMatk, totalMdef;
    eng::Ref<eng::Button> atkUpButton, defUpButton, matkUpButton, mdefUpButton;  // usable while points remain

    void Start() override;
    void Update() override;

    // Spends a point: 0 STR, 1 DEF, 2 MATK, 3 MDEF.
    void UpgradeStatus(int statusId);
    // Resumes the game and hides the panel.
    void CloseMenu();

    static void Reflect(eng::Reflector<StatusWindowCanvasC>& r);
};

}  // namespace game
