#pragma once
// The hero's skill window: the learned skills, the three skill shortcuts, skills
// learned by level, the "You Learned" banner, and the immediate-mode window that
// assigns learned skills to shortcuts (window 3, "Skill").
//
// Shortcut k holds a skill number (0 = none). Assigning a skill copies its record
// (mana cost, template, clip, icon, stacking rule) into slot k of the hero's attack
// controller and its icon sprite to the shortcut's on-screen button.
#include <array>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/core/menu_window.h"
#include "engine/core/routine.h"

namespace eng {
class GuiSkin;
class GuiStyle;
class Image;
}  // namespace eng

namespace game {

struct Skil;
class HeroRecord;
class SkillDataC;

class SkillWindowC : public eng::Component {
public:
    // A skill learned automatically once the hero reaches `level`.
    struct LearnSkillLV {
        int level = 0;
        int skillId = 0;
        static void Reflect(eng::Reflector<LearnSkillLV>& r);
    };

    eng::Ref<eng::GameObject> player;                  // the hero; its own object when unset
    eng::Ref<eng::GameObject> database;                // object carrying SkillDataC
    std::array<eng::Ref<eng::Image>, 3> skillButton;   // on-screen shortcut buttons showing the skill's sprite
    std::array<int, 3> skill{};                        // skill number per shortcut (0 = none)
    std::vector<int> skillListSlot = std::vector<int>(15, 0);  // learned skills, packed from the front (0 = empty)
    std::vector<LearnSkillLV> learnSkill = std::vector<LearnSkillLV>(2);  // the level table
    bool menu = false;           // the window is open
    bool shortcutPage = true;    // showing the three shortcuts
    bool skillListPage = false;  // showing the learned list
    int skillSelect = 0;         // shortcut being reassigned
    eng::AssetRef<eng::GuiSkin> skin1;
    eng::Rect windowRect{360, 80, 360, 185};
    eng::Rect originalRect;      // where a window dragged off screen returns (taken on the first frame)
    eng::AssetRef<eng::GuiStyle> skillNameText, skillDescriptionText, showLearnSkillText;
    bool showSkillLearned = false;  // the banner is up
    std::string showSkillName;      // skill named in the banner
    int pageMultiply = 5;           // rows per page of the learned list
    int page = 0;                   // first learned entry shown
    bool useLegacyUi = false;       // the key "k" toggles the window

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Copies each shortcut's skill record again (on the first frame and after loading).
    void AssignAllSkill();
    // Shortcut `id` gets learned entry `sk` (an empty or missing entry gives record 0).
    void AssignSkill(int id, int sk);
    // Shortcut `slot` gets skill number `skillId`.
    void AssignSkillByID(int slot, int skillId);
    // Learns skill `id` into the first empty entry and announces it; nothing when it
    // is already learned or the list is full.
    void AddSkill(int id);
    // Learns every level-table skill whose level is at most `lv`.
    void LearnSkillByLevel(int lv);
    bool HaveSkill(int id) const;
    // Shows the banner for 10.5 s of game time.
    eng::Routine ShowLearnedSkill(int id);
    void OnOffMenu();
    void ResetPosition();
    // Window contents of the two pages.
    void SkillShortcut(int windowID);
    void AllSkill(int windowID);

    static void Reflect(eng::Reflector<SkillWindowC>& r);
    // The hero record's rows: "Skill" + i (the shortcuts) and "SkillList" + i (the
    // learned list); after a read, unknown skill numbers become 0 and the shortcuts
    // are assigned again.
    static void AddRecordRows(HeroRecord& record);

private:
    MenuPause pause_;  // whether this window paused the game
    SkillDataC* Database() const;
    const Skil* Record(int id) const;
    void CheckLoadedSkills();
    void CopyToShortcut(int k, int skillId);

    std::string banner_;  // "You Learned  " + name, built when a skill is learned
    std::string text_;    // scratch for captions drawn each pass
};

}  // namespace game
