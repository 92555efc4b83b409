/*
 * Draws the skill shortcuts from the AttackTriggerC and StatusC on the same object, without
 * changing either. OnGUI works out the row's place and one waiting share for all slots, then draws
 * each slot from back to front: frame, icon, shade, cost and key.
 */
#include "game/combat/skill_bar.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"

namespace game {

namespace {
constexpr const char* kKeys[3] = {"1", "2", "3"};
}

void SkillBarC::OnGUI() {
    if (world().Get<eng::Input>().touchControlsShown()) return;
    const auto* attack = GetComponent<AttackTriggerC>();
    const auto* status = GetComponent<StatusC>();
    if (!attack || !status) return;
    const eng::Vec2 screen = eng::gui::ScreenSize();
    // With the defaults this is 3 x 64 + 2 x 12 = 216, so on a screen 1280 wide the row starts at
    // x = 532.
    const float total = 3 * slotSize + 2 * spacing;
    float x = (screen.x - total) / 2;
    const float y = screen.y - bottom - slotSize;
    // With nextFire at 10.0, the time at 9.7 and a skillDelay of 0.6, half the wait is left. The
    // floor of 0.01 keeps a delay of 0 from dividing by zero.
    const float now = world().time.time;
    // The share of the wait before the next cast that is still to run.
    const float waiting =
        attack->isCasting ? 1.0f : std::clamp((attack->nextFire - now) / std::max(attack->skillDelay, 0.01f), 0.0f, 1.0f);
    // With fewer than three skills the loop stops early, but the row stays centred as if there
    // were three.
    for (size_t i = 0; i < 3 && i < attack->skill.size(); ++i, x += slotSize + spacing) {
        const AttackTriggerC::SkilAtk& slot = attack->skill[i];
        const eng::Rect r{x, y, slotSize, slotSize};
        if (frame) eng::gui::DrawTexture(r, frame.get());
        if (slot.skillPrefab) {
            const bool affordable = status->mana >= slot.manaCost && !status->silence;
            eng::gui::DrawTexture({r.x + 4, r.y + 4, r.width - 8, r.height - 8}, slot.icon.get(),
                                  affordable ? eng::Color{1, 1, 1, 1} : eng::Color{0.45f, 0.45f, 0.55f, 1});
            if (waiting > 0 && shade) {
                // The shade is anchored to the icon's lower edge: a 56 pixel icon at half the wait
                // gets 28 pixels, starting 32 below the slot's top.
                const float h = (r.height - 8) * waiting;
                eng::gui::DrawTexture({r.x + 4, r.y + r.height - 4 - h, r.width - 8, h}, shade.get(), {0, 0, 0, 0.55f});
            }
            eng::gui::Label({r.x, r.y + r.height - 22, r.width - 4, 20}, std::to_string(slot.manaCost) + " MP",
                            costStyle);
        }
        eng::gui::Label({r.x + 4, r.y + 2, 24, 22}, kKeys[i], keyStyle);
    }
}

void SkillBarC::Reflect(eng::Reflector<SkillBarC>& r) {
    ENG_FIELDS(r, slotSize, spacing, bottom, frame, shade, keyStyle, costStyle);
}

}  // namespace game
