/*
 * Shows the hit points of the monster last reported through GetHP. GetHP stores the target and
 * restarts the clock, Update reads the target's hit points again each frame while the bar is
 * shown, and OnGUI draws from those stored values.
 */
#include "game/combat/enemy_health.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/combat/status.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr float kBorderY = 25;
}

void ShowEnemyHealthC::GetHP(int mhealth, eng::Ref<eng::GameObject> mon, const std::string& monName) {
    maxHp = mhealth;
    target = mon;
    enemyName = monName;
    wait = 0;
    show = true;
}

void ShowEnemyHealthC::Start() {
    hpBarWidth = barMultiply * 100;
}

void ShowEnemyHealthC::Update() {
    if (!show) return;
    // Tested before the frame's time is added, so the bar goes away on the update after `wait`
    // reaches `duration`.
    if (wait >= duration) {
        show = false;
        return;
    }
    wait += world().time.deltaTime;
    StatusC* status = target ? target->GetComponent<StatusC>() : nullptr;
    hp = status ? status->health : 0;
}

void ShowEnemyHealthC::OnGUI() {
    if (!show) return;
    // With 30 of 80 hit points this is 3000 / 80 = 37 percent, drawn 66.6 pixels wide at 1.8
    // pixels per percent.
    const int pct = DivWrap(MulWrap(hp, 100), maxHp);  // no maximum: an empty bar
    const float half = eng::gui::ScreenSize().x / 2;
    eng::gui::DrawTexture({half - float(borderWidth / 2), kBorderY, float(borderWidth), float(borderHeigh)},
                          border.get());
    // Centres the full width, not the current fill, so the left edge stays put and the bar shrinks
    // from the right.
    const float x = half - hpBarWidth * 0.5f;
    eng::gui::DrawTexture({x, hpBarY, barMultiply * float(pct), float(hpBarHeight)}, hpBar.get());
    eng::gui::Label({x, hpBarY, hpBarWidth, float(hpBarHeight)}, enemyName, textStyle);
}

void ShowEnemyHealthC::Reflect(eng::Reflector<ShowEnemyHealthC>& r) {
    ENG_FIELDS(r, border, hpBar, enemyName, duration, show, borderWidth, borderHeigh, hpBarHeight, hpBarY, barMultiply,
               hpBarWidth, textStyle, maxHp, hp, wait, target);
}

}  // namespace game
