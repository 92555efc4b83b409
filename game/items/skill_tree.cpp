/*
 * Keeps the learned and locked state of each tree slot in step with the hero and paints the
 * buttons from it. The skill list in SkillWindowC decides what is learned; the slots hold a copy
 * that CheckUnlockSkill refreshes. A click goes through ButtonSkillClick, which either learns the
 * skill or remembers the slot in buttonSelect for SetSlot to use later. Buttons only read the
 * slots, so UpdateSkillButton has to run after the state has been refreshed.
 */
#include "game/items/skill_tree.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/style.h"
#include "engine/ui/widgets.h"
#include "game/combat/status.h"
#include "game/core/hero.h"
#include "game/core/types.h"
#include "game/items/skill_window.h"

namespace game {

void SkillTreeCanvasC::SkillSlot::Reflect(eng::Reflector<SkillSlot>& r) {
    ENG_FIELDS(r, skillName, skillId, unlockConditionId, unlockLevel, skPointUse, learned, locked);
}

StatusC* SkillTreeCanvasC::HeroStatus() const {
    eng::GameObject* hero = player.get();
    return hero ? hero->GetComponent<StatusC>() : nullptr;
}

SkillWindowC* SkillTreeCanvasC::HeroSkills() const {
    eng::GameObject* hero = player.get();
    return hero ? hero->GetComponent<SkillWindowC>() : nullptr;
}

void SkillTreeCanvasC::Start() {
    if (!player) player = FindHero(world());
    CheckUnlockSkill();
    UpdateSkillButton();
}

// The hero is looked up again while the reference is empty, so a hero that appears after Start is
// still picked up.
void SkillTreeCanvasC::Update() {
    if (!player) player = FindHero(world());
    eng::Text* text = skillPointText.get();
    StatusC* s = HeroStatus();
    if (text && s) text->text = std::to_string(s->skillPoint);
}

void SkillTreeCanvasC::CheckLearnedSkill() {
    SkillWindowC* skills = HeroSkills();
    if (!skills) return;
    // Slots with skill number 0 are skipped, because HaveSkill(0) is true as soon as the skill
    // list has an empty entry.
    for (SkillSlot& slot : skillSlots)
        if (slot.skillId > 0) slot.learned = skills->HaveSkill(slot.skillId);
}

// Learned flags are refreshed first. A slot with unlockLevel 5 is passed over at level 4; at level
// 5 it opens if every skill in unlockConditionId is held, and an empty condition list counts as
// met.
void SkillTreeCanvasC::CheckUnlockSkill() {
    CheckLearnedSkill();
    StatusC* s = HeroStatus();
    SkillWindowC* skills = HeroSkills();
    if (!s || !skills) return;
    for (SkillSlot& slot : skillSlots) {
        if (slot.unlockLevel > s->level) continue;
        bool met = true;
        for (int needed : slot.unlockConditionId) met = met && skills->HaveSkill(needed);
        if (met) slot.locked = false;
    }
}

void SkillTreeCanvasC::ButtonSkillClick(int buttonId) {
    if (!Valid(buttonId)) return;
    SkillSlot& slot = skillSlots[size_t(buttonId)];
    if (slot.locked) return;
    // The click that learns a skill ends here; the shortcut panel needs a further click on the
    // slot.
    if (!slot.learned) {
        LearnSkill(buttonId);
        return;
    }
    buttonSelect = buttonId;
    ShowShortcutSetting();
}

void SkillTreeCanvasC::LearnSkill(int buttonId) {
    StatusC* s = HeroStatus();
    SkillWindowC* skills = HeroSkills();
    if (!Valid(buttonId) || !s || !skills) return;
    const SkillSlot& slot = skillSlots[size_t(buttonId)];
    // A cost equal to the points held is accepted: 2 points and a cost of 2 leave 0.
    if (s->skillPoint < slot.skPointUse) {
        world().log.Info("Not enough Skill Point");
        return;
    }
    s->skillPoint = SubWrap(s->skillPoint, slot.skPointUse);
    skills->AddSkill(slot.skillId);
    // Learning one skill can meet another slot's condition, so all slots are checked again before
    // the buttons are redrawn.
    CheckUnlockSkill();
    UpdateSkillButton();
}

void SkillTreeCanvasC::ShowShortcutSetting() {
    eng::GameObject* panel = shortcutPanel.get();
    if (!panel) return;
    eng::Vec3 pointer = world().Get<eng::Input>().mousePosition();
    panel->SetActive(true);
    // Only x and y follow the pointer; the panel keeps its own z.
    panel->transform().SetPosition({pointer.x, pointer.y, panel->transform().position().z});
}

// Here slot is the shortcut index, while buttonSelect indexes skillSlots. The panel is hidden even
// when nothing can be assigned.
void SkillTreeCanvasC::SetSlot(int slot) {
    if (eng::GameObject* panel = shortcutPanel.get()) panel->SetActive(false);
    SkillWindowC* skills = HeroSkills();
    if (skills && Valid(buttonSelect)) skills->AssignSkillByID(slot, skillSlots[size_t(buttonSelect)].skillId);
}

void SkillTreeCanvasC::UpdateSkillButton() {
    for (SkillButtonCanvasC* button : gameObject().GetComponentsInChildren<SkillButtonCanvasC>(true)) {
        // UpdateIcon does nothing without a tree, so the link is filled in here for buttons whose
        // own Start has not set it.
        if (!button->skillTree) button->skillTree = this;
        button->UpdateIcon();
    }
}

void SkillTreeCanvasC::RefreshWindow() {
    CheckUnlockSkill();
    UpdateSkillButton();
}

void SkillTreeCanvasC::CloseMenu() {
    world().time.timeScale = 1;
    gameObject().SetActive(false);
}

void SkillTreeCanvasC::Reflect(eng::Reflector<SkillTreeCanvasC>& r) {
    ENG_FIELDS(r, skillSlots, skillPointText, shortcutPanel, player, buttonSelect);
    ENG_METHODS(r, CheckUnlockSkill, CheckLearnedSkill, ButtonSkillClick, LearnSkill, ShowShortcutSetting, SetSlot,
                UpdateSkillButton, CloseMenu, RefreshWindow);
}

// ---- SkillButtonCanvasC -------------------------------------------------------------------

void SkillButtonCanvasC::Start() {
    if (!skillTree) skillTree = transform().root().gameObject().GetComponent<SkillTreeCanvasC>();
}

void SkillButtonCanvasC::UpdateIcon() {
    eng::Image* image = iconImageObj.get();
    SkillTreeCanvasC* tree = skillTree.get();
    if (!image || !tree || buttonId < 0 || size_t(buttonId) >= tree->skillSlots.size()) return;
    const SkillTreeCanvasC::SkillSlot& slot = tree->skillSlots[size_t(buttonId)];
    // The tint is reset to white first, so a button greyed on an earlier call shows in full colour
    // once its skill is learned, and the locked icon is not tinted.
    image->color = {1, 1, 1, 1};
    if (slot.locked) {
        image->sprite = iconLocked;
        return;
    }
    image->sprite = icon;
    if (!slot.learned) image->color = {0.5f, 0.5f, 0.5f, 1};
}

void SkillButtonCanvasC::Reflect(eng::Reflector<SkillButtonCanvasC>& r) {
    ENG_FIELDS(r, buttonId, iconImageObj, icon, iconLocked, skillTree);
    ENG_METHODS(r, UpdateIcon);
}

}  // namespace game
