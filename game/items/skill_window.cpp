/*
 * Holds the hero's learned skills and shortcut assignments, and draws the window that edits them.
 * Skill numbers live in skillListSlot (learned) and skill (shortcuts), with 0 marking an empty
 * entry. Assignments end in CopyToShortcut, which looks the number up in the database and copies
 * the record into the hero's AttackTriggerC and the shortcut button. After a record is read, the
 * numbers are checked first and then copied out again. The window switches between a shortcut page
 * and a list page, with skillSelect carrying the chosen shortcut from one to the other.
 */
#include "game/items/skill_window.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "engine/ui/widgets.h"
#include "game/combat/attack_trigger.h"
#include "game/core/checked_id.h"
#include "game/core/hero_record.h"
#include "game/items/skill_data.h"

namespace game {

namespace {
constexpr int kWindowId = 3;
constexpr float kBannerSeconds = 10.5f;
// Rectangles, label positions and captions share one index, the shortcut number 0 to 2. The
// captions also serve the three page buttons of the list.
constexpr eng::Rect kShortcutRects[3] = {{40, 85, 120, 120}, {190, 85, 120, 120}, {340, 85, 120, 120}};
constexpr float kShortcutLabelX[3] = {90, 245, 400};
constexpr const char* kNumbers[3] = {"1", "2", "3"};
constexpr int kRows = 5;
}  // namespace

void SkillWindowC::LearnSkillLV::Reflect(eng::Reflector<LearnSkillLV>& r) {
    ENG_FIELDS(r, level, skillId);
}

void SkillWindowC::Start() {
    if (!player) player = &gameObject();
    // The starting rectangle is saved before the window can be dragged, since ResetPosition hands
    // it to ResetLostWindow.
    originalRect = windowRect;
    AssignAllSkill();
}

void SkillWindowC::Update() {
    if (useLegacyUi && world().Get<eng::Input>().GetKeyDown("k")) OnOffMenu();
}

SkillDataC* SkillWindowC::Database() const {
    eng::GameObject* db = database.get();
    return db ? db->GetComponent<SkillDataC>() : nullptr;
}

// A failed lookup is logged here. The page drawing code calls Find directly instead, so an absent
// record does not add a warning on each pass.
const Skil* SkillWindowC::Record(int id) const {
    SkillDataC* data = Database();
    if (!data) {
        world().log.Warning("The skill window has no skill database");
        return nullptr;
    }
    const Skil* s = data->Find(id);
    if (!s) world().log.Warning("Skill " + std::to_string(id) + " is not in the skill database");
    return s;
}

// Passes each number just read through CheckedId, with the database lookup as the test for a known
// skill. Without a database the numbers stay as they were read.
void SkillWindowC::CheckLoadedSkills() {
    const SkillDataC* data = Database();
    if (!data) return;
    const auto known = [data](int id) { return data->Find(id) != nullptr; };
    for (int& id : skill) id = CheckedId(world(), "skill", "save data", id, known);
    for (int& id : skillListSlot) id = CheckedId(world(), "skill", "save data", id, known);
}

void SkillWindowC::AddRecordRows(HeroRecord& record) {
    record.IntArray("Skill", RecordForms::Both, MemberArray(&SkillWindowC::skill));
    record.IntArray("SkillList", RecordForms::Both, MemberArray(&SkillWindowC::skillListSlot));
    // The callback finds the window on the hero it is given. Checking comes before assigning, so
    // the shortcuts are filled from the checked numbers.
    record.AfterRead([](eng::GameObject& hero, RecordPurpose) {
        if (SkillWindowC* w = hero.GetComponent<SkillWindowC>()) {
            w->CheckLoadedSkills();
            w->AssignAllSkill();
        }
    });
}

// The record is looked up before anything is written, so an unknown number leaves the shortcut as
// it was. AttackTriggerC receives copies of the record's fields, so a record changed later reaches
// the shortcut only when it is assigned again.
void SkillWindowC::CopyToShortcut(int k, int skillId) {
    if (k < 0 || k >= int(skill.size())) return;
    const Skil* s = Record(skillId);
    if (!s) return;
    skill[size_t(k)] = skillId;
    if (eng::Image* button = skillButton[size_t(k)].get()) button->sprite = s->iconSprite;
    eng::GameObject* hero = player.get();
    if (AttackTriggerC* attack = hero ? hero->GetComponent<AttackTriggerC>() : nullptr) {
        AttackTriggerC::SkilAtk& slot = attack->skill[size_t(k)];
        slot.manaCost = s->manaCost;
        slot.skillPrefab = s->skillPrefab;
        slot.skillAnimation = s->skillAnimation;
        slot.icon = s->icon;
        slot.cantStack = s->cantStack;
    }
}

void SkillWindowC::AssignAllSkill() {
    // Set here as well as in Start, because this also runs after a record is read and must find
    // the AttackTriggerC without relying on Start.
    if (!player) player = &gameObject();
    for (int k = 0; k < int(skill.size()); ++k) CopyToShortcut(k, skill[size_t(k)]);
}

// Here id is the shortcut and sk an index into skillListSlot, not a skill number. An index outside
// the list assigns record 0, the empty skill.
void SkillWindowC::AssignSkill(int id, int sk) {
    int skillId = sk >= 0 && size_t(sk) < skillListSlot.size() ? skillListSlot[size_t(sk)] : 0;
    CopyToShortcut(id, skillId);
}

// Unlike AssignSkill, this takes the skill number itself; the skill tree uses it because its slots
// store numbers.
void SkillWindowC::AssignSkillByID(int slot, int skillId) { CopyToShortcut(slot, skillId); }

// Entries fill from the front, so the first 0 ends the search: a match before it means the skill
// is already held, otherwise the skill goes there. With 4, 7, 0, 0, adding 7 changes nothing and
// adding 9 gives 4, 7, 9, 0. A full list is left unchanged, and the banner starts only for a skill
// that was stored.
void SkillWindowC::AddSkill(int id) {
    for (int& entry : skillListSlot) {
        if (entry == id) return;
        if (entry == 0) {
            entry = id;
            StartRoutine(ShowLearnedSkill(id));
            return;
        }
    }
}

// Grants the skills of all levels up to lv, not just those of lv itself, so a jump of several
// levels misses none. Repeated calls are harmless because AddSkill ignores skills already held.
void SkillWindowC::LearnSkillByLevel(int lv) {
    for (const LearnSkillLV& l : learnSkill)
        if (l.level <= lv) AddSkill(l.skillId);
}

bool SkillWindowC::HaveSkill(int id) const {
    for (int entry : skillListSlot)
        if (entry == id) return true;
    return false;
}

// Runs as a routine: it raises the flag that OnGUI tests, waits, and lowers it again. The text is
// built once here, not on each drawing pass.
eng::Routine SkillWindowC::ShowLearnedSkill(int id) {
    const Skil* s = Record(id);
    showSkillName = s ? s->skillName : std::string();
    banner_ = "You Learned " + showSkillName;
    showSkillLearned = true;
    co_await eng::Wait(kBannerSeconds);
    showSkillLearned = false;
}

void SkillWindowC::OnOffMenu() {
    // When the toggle is refused, the page and position stay untouched. Otherwise the window
    // starts from the shortcut page, whichever page was showing before.
    if (!pause_.Toggle(world(), menu)) return;
    shortcutPage = true;
    skillListPage = false;
    ResetPosition();
}

void SkillWindowC::ResetPosition() { ResetLostWindow(windowRect, originalRect); }

void SkillWindowC::OnGUI() {
    namespace gui = eng::gui;
    if (!showSkillLearned && !menu) return;
    gui::Navigable(menu);
    const eng::GuiSkin& previous = gui::skin();  // the skin is the window's own, not the pass's
    if (skin1) gui::SetSkin(skin1.get());
    if (showSkillLearned) {
        // Half the banner's width of 400 is taken off the screen centre: on a 1280 wide screen x
        // is 640 - 200 = 440.
        const float x = gui::ScreenSize().x / 2 - 200;
        gui::Label({x, 85, 400, 50}, banner_, showLearnSkillText);
    }
    if (menu) {
        windowRect = gui::Window(kWindowId, windowRect, [this](int id) {
            if (skillListPage) AllSkill(id);
            else SkillShortcut(id);
        }, "Skill");
    }
    // The skin found on entry is put back so that later drawing in the pass does not inherit this
    // window's skin.
    gui::SetSkin(&previous);
}

void SkillWindowC::SkillShortcut(int windowID) {
    namespace gui = eng::gui;
    gui::SetWindowSize(490, 275);
    if (gui::Button({400, 8, 65, 65}, "X")) {
        OnOffMenu();
        // Returns at once so that no shortcut button is handled after the window has been closed.
        return;
    }
    SkillDataC* data = Database();
    for (int k = 0; k < 3; ++k) {
        const Skil* s = data ? data->Find(skill[size_t(k)]) : nullptr;
        if (gui::Button(kShortcutRects[k], s ? s->icon.get() : nullptr)) {
            // Remembers which shortcut the list page will fill; AllSkill passes it to AssignSkill.
            skillSelect = k;
            shortcutPage = false;
            skillListPage = true;
        }
        gui::Label({kShortcutLabelX[k], 210, 30, 30}, kNumbers[k]);
    }
    gui::DragWindow();
}

void SkillWindowC::AllSkill(int windowID) {
    namespace gui = eng::gui;
    gui::SetWindowSize(400, 575);
    if (gui::Button({325, 8, 65, 65}, "X")) {
        OnOffMenu();
        return;
    }
    SkillDataC* data = Database();
    for (int row = 0; row < kRows && data; ++row) {
        // The field page holds the index of the first entry shown, not a page number. Entries past
        // the end count as skill 0 and draw the empty record, which can be chosen to empty a
        // shortcut.
        int entry = page + row;
        int skillId = entry >= 0 && size_t(entry) < skillListSlot.size() ? skillListSlot[size_t(entry)] : 0;
        const Skil* s = data->Find(skillId);
        if (!s) continue;
        // Rows are 90 apart: the first starts at 80 and the fifth at 440, ending at 520, just
        // above the page buttons at 530.
        float y = 80 + float(row) * 90;
        bool chosen = gui::Button({15, y, 80, 80}, s->icon.get());
        gui::Label({105, y, 280, 30}, s->skillName, skillNameText);
        gui::Label({105, y + 28, 280, 30}, s->description, skillDescriptionText);
        if (skillId != 0) {  // an empty entry has no cost to show
            text_.assign("MP : ").append(std::to_string(s->manaCost));
            gui::Label({105, y + 56, 280, 26}, text_, skillDescriptionText);
        }
        if (chosen) {
            AssignSkill(skillSelect, entry);
            shortcutPage = true;
            skillListPage = false;
        }
    }
    // With pageMultiply at 5, button "3" sets page to 2 * 5 = 10, and the rows then show entries
    // 10 to 14.
    for (int p = 0; p < 3; ++p)
        if (gui::Button({110 + float(p) * 70, 530, 50, 35}, kNumbers[p])) page = p * pageMultiply;
    gui::DragWindow();
}

void SkillWindowC::Reflect(eng::Reflector<SkillWindowC>& r) {
    ENG_FIELDS(r, player, database, skillButton, skill, skillListSlot, learnSkill, menu, shortcutPage, skillListPage,
               skillSelect, skin1, windowRect, originalRect, skillNameText, skillDescriptionText, showLearnSkillText,
               showSkillLearned, showSkillName, pageMultiply, page, useLegacyUi);
    ENG_METHODS(r, AssignAllSkill, AddSkill, LearnSkillByLevel, ShowLearnedSkill, OnOffMenu, ResetPosition);
}

}  // namespace game
