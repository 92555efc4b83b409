#pragma once
// On the hero: the three skill shortcuts at the bottom centre of the screen, each with
// its icon, its key, its mana cost and a shade while it cannot be cast (too little mana,
// or another swing or cast still running; the shade shrinks as the wait runs out). An
// empty slot shows only its key. Hidden while touch controls are shown (their skill
// buttons take the place).
#include "engine/core/assets.h"
#include "engine/core/registry.h"

namespace eng {
class GuiStyle;
class Texture;
}  // namespace eng

namespace game {

class SkillBarC : public eng::Component {
public:
    float slotSize = 64;   // pixels
    float spacing = 12;    // pixels between slots
    float bottom = 20;     // pixels from the bottom edge to the slots
    eng::AssetRef<eng::Texture> frame;  // drawn behind each slot
    eng::AssetRef<eng::Texture> shade;  // a white texture, drawn dark over a slot that waits
    eng::AssetRef<eng::GuiStyle> keyStyle;   // the key, top left of a slot
    eng::AssetRef<eng::GuiStyle> costStyle;  // the mana cost, bottom right

    void OnGUI() override;
    static void Reflect(eng::Reflector<SkillBarC>& r);
};

}  // namespace game
