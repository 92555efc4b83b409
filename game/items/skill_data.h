#pragma once
// The skill database: the records of every skill the hero can learn, indexed by
// skill number. Record 0 is the empty skill that unassigned shortcuts hold.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class AnimationClip;
class Sprite;
class Texture;
}  // namespace eng

namespace game {

struct Skil {
    std::string skillName;                          // shown in the windows and the "learned" banner
    eng::AssetRef<eng::Texture> icon;               // immediate-mode windows and the attack shortcut
    eng::AssetRef<eng::Sprite> iconSprite;          // retained shortcut buttons
    eng::AssetRef<eng::Texture> iconDown;           // pressed look of the attack shortcut
    std::string description;                        // one line under the name
    eng::TemplateRef skillPrefab;                   // attack object the cast spawns
    eng::AssetRef<eng::AnimationClip> skillAnimation;  // played while casting
    int manaCost = 10;                              // mana per cast
    bool cantStack = false;                         // no second cast while its attack object lives

    static void Reflect(eng::Reflector<Skil>& r);
};

class SkillDataC : public eng::Component {
public:
    std::vector<Skil> skill = std::vector<Skil>(3);  // by skill number; 0 is the empty record

    // The record of skill `id`, or null when the database has no such record.
    const Skil* Find(int id) const;

    static void Reflect(eng::Reflector<SkillDataC>& r);
};

}  // namespace game
