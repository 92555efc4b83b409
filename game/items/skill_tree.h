#pragma once
// The retained-widget skill tree: slots that unlock by level and by prerequisite
// skills, are learned with skill points, and once learned can be put on a shortcut
// through the shortcut panel. Each slot's button (SkillButtonCanvasC) shows the
// locked icon, the icon greyed until learned, or the icon.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class Image;
class Sprite;
class Text;
}  // namespace eng

namespace game {

class SkillWindowC;
class StatusC;

class SkillTreeCanvasC : public eng::Component {
public:
    struct SkillSlot {
        std::string skillName;
        int skillId = 0;                     // skill number in the database
        std::vector<int> unlockConditionId;  // skills that must be learned first
        int unlockLevel = 0;                 // hero level needed
        int skPointUse = 0;                  // skill points the learning costs
        bool learned = false;
        bool locked = false;                 // cleared once unlocked; nothing locks it again
        static void Reflect(eng::Reflector<SkillSlot>& r);
    };

    std::vector<SkillSlot> skillSlots = std::vector<SkillSlot>(5);
    eng::Ref<eng::Text> skillPointText;      // shows the hero's skill points
    eng::Ref<eng::GameObject> shortcutPanel;  // chooses the shortcut for a learned slot
    eng::Ref<eng::GameObject> player;         // the hero (carries StatusC and SkillWindowC)
    int buttonSelect = 0;                     // slot whose shortcut is being chosen

    void Start() override;
    void Update() override;

    void CheckUnlockSkill();
    void CheckLearnedSkill();
    // A locked slot ignores the click; an unlearned one is learned; a learned one opens
    // the shortcut panel at the pointer.
    void ButtonSkillClick(int buttonId);
    // Spends the slot's skill points and learns its skill ("Not enough Skill Point"
    // in the log when they do not suffice).
    void LearnSkill(int buttonId);
    void ShowShortcutSetting();
    // Puts the chosen slot's skill on shortcut `slot` and hides the panel.
    void SetSlot(int slot);
    void UpdateSkillButton();
    // When the interface set opens the tree: unlocks by level again and refreshes the buttons.
    void RefreshWindow();
    // Resumes the game and hides the tree.
    void CloseMenu();

    static void Reflect(eng::Reflector<SkillTreeCanvasC>& r);

private:
    StatusC* HeroStatus() const;
    SkillWindowC* HeroSkills() const;
    bool Valid(int buttonId) const { return buttonId >= 0 && size_t(buttonId) < skillSlots.size(); }
};

class SkillButtonCanvasC : public eng::Component {
public:
    int buttonId = 0;                       // index into the tree's skillSlots
    eng::Ref<eng::Image> iconImageObj;      // the image showing the icon
    eng::AssetRef<eng::Sprite> icon;        // unlocked look
    eng::AssetRef<eng::Sprite> iconLocked;  // locked look
    eng::Ref<SkillTreeCanvasC> skillTree;   // the tree on the root object when unset

    void Start() override;
    void UpdateIcon();
    static void Reflect(eng::Reflector<SkillButtonCanvasC>& r);
};

}  // namespace game
