/*
 * Keeps the hero's taken quests in slots on the component and their counters in a table shared by
 * the class. AddQuest fills a slot, Progress raises the counter up to the finish value found
 * through Record, and Clear or CancelSlot frees the slot and repacks. Counters are indexed by
 * quest identifier, so Start and CheckLoadedLog grow the table to the database's size.
 * AddRecordRows exposes the same data to the hero record, and OnGUI draws it through QuestWindow.
 */
#include "game/quests/quest_stat.h"

#include <algorithm>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "game/core/checked_id.h"
#include "game/core/hero_record.h"
#include "game/core/sound.h"
#include "game/quests/quest_data.h"

namespace game {

namespace {
constexpr int kWindowId = 5;
constexpr int kClearStep = 10;  // added to the progress when a quest is cleared
}  // namespace

// Overwrites `out` instead of returning a new string, so a caller that draws every pass can reuse
// one buffer. Progress 2 of 5 ends the line with "(2 / 5)".
void QuestTaskLine(std::string& out, const Quest& q, int progress) {
    out.assign(q.description)
        .append(" (")
        .append(std::to_string(progress))
        .append(" / ")
        .append(std::to_string(q.finishProgress))
        .append(")");
}

// Also undoes any growth made by Start. The log pointer is replaced here because SetEventValue is
// static and has no world() to ask.
void QuestStatC::ResetClassValues(eng::Log* log) {
    eventLog = log;
    questProgress.assign(kTableSize, 0);
    eventId.assign(kTableSize, 0);
}

QuestDataC* QuestStatC::Database() const {
    eng::GameObject* db = questDataBase.get();
    return db ? db->GetComponent<QuestDataC>() : nullptr;
}

const Quest* QuestStatC::Record(int id) const {
    QuestDataC* db = Database();
    return db ? db->Find(id) : nullptr;
}

// Index 0 is refused because identifier 0 marks a free slot. The pointer goes stale when the table
// is resized, so use it at once and don't keep it.
int* QuestStatC::ProgressEntry(int id) {
    if (id > 0 && size_t(id) < questProgress.size()) return &questProgress[size_t(id)];
    world().log.Warning("Quest " + std::to_string(id) + " is outside the progress table");
    return nullptr;
}

void QuestStatC::Start() {
    // Grows only: the table outlives the scene, and resize keeps the counters already in it.
    if (QuestDataC* db = Database(); db && questProgress.size() < db->questData.size())
        questProgress.resize(db->questData.size(), 0);
    originalRect = windowRect;
}

void QuestStatC::Update() {
    if (useLegacyUi && world().Get<eng::Input>().GetKeyDown("q")) OnOffMenu();
}

// Stopping at the first free slot is enough to catch duplicates because the slots are kept packed.
// With {3, 7, 0, 0, 0}, quest 7 is met and refused before the free slot, while quest 4 goes into
// index 2.
bool QuestStatC::AddQuest(int id) {
    if (IsCleared(id)) {
        world().log.Info("Quest " + std::to_string(id) + " is already cleared");
        return false;
    }
    for (int& slot : questSlot) {
        if (slot == id) {
            world().log.Info("You Already Accept this Quest");
            return false;
        }
        if (slot == 0) {
            slot = id;
            PlayOneShotOn(gameObject(), acceptSound);
            return false;
        }
    }
    world().log.Info("Full");
    return true;
}

void QuestStatC::Progress(int id) {
    if (id == 0) return;
    for (size_t k = 0; k < questSlot.size(); ++k) {
        if (questSlot[k] != id) continue;
        const Quest* q = Record(id);
        int* progress = ProgressEntry(id);
        // The counter stops at the finish value: with a finish of 3, a fourth call leaves it at 3.
        if (q && progress && *progress < q->finishProgress) ++*progress;
        world().log.Info("Quest Slot =" + std::to_string(k));
    }
}

void QuestStatC::Clear(int id) {
    if (id == 0) return;
    for (size_t k = 0; k < questSlot.size(); ++k) {
        if (questSlot[k] != id) continue;
        // Adds to the counter instead of setting it: a quest at 5 of 5 ends at 15, past the 14
        // that IsCleared asks for.
        if (int* progress = ProgressEntry(id)) *progress += kClearStep;
        questSlot[k] = 0;
        PlayOneShotOn(gameObject(), clearSound);
        // Closes the gap at once, since AddQuest takes the first free slot as the end of the taken
        // quests.
        SortQuest();
        world().log.Info("Quest Slot =" + std::to_string(k));
    }
}

// Tests the bounds itself rather than through ProgressEntry, so asking about an unknown quest logs
// nothing. Without a database or a record the answer is false.
bool QuestStatC::IsCleared(int id) const {
    const Quest* q = Record(id);
    return q && id > 0 && size_t(id) < questProgress.size() &&
           questProgress[size_t(id)] >= q->finishProgress + kClearedMargin;
}

bool QuestStatC::CheckQuestSlot(int id) const {
    if (id == 0) return false;
    for (int slot : questSlot)
        if (slot == id) return true;
    return false;
}

// A result of 0 can mean not taken or just taken; ask CheckQuestSlot first when the difference
// matters.
int QuestStatC::CheckQuestProgress(int id) const {
    if (!CheckQuestSlot(id) || id < 0 || size_t(id) >= questProgress.size()) return 0;
    return questProgress[size_t(id)];
}

void QuestStatC::SetEventValue(int id, int val, int con) {
    // Unlike the progress table, entry 0 is usable here.
    if (id < 0 || size_t(id) >= eventId.size()) {
        if (eventLog) eventLog->Warning("Event value " + std::to_string(id) + " is outside the event table");
        return;
    }
    int& value = eventId[size_t(id)];
    // An enum class has int as its underlying type, so the cast is defined for any con, and a
    // value without a case leaves the entry alone. From 5 with val 3, Equal gives 3, Plus 8 and
    // Subtract 2.
    switch (MathCon(con)) {
        case MathCon::Equal: value = val; break;
        case MathCon::Plus: value += val; break;
        case MathCon::Subtract: value -= val; break;
    }
}

// Each free slot pulls in the nearest taken quest behind it, which preserves the order: {0, 4, 0,
// 7, 0} becomes {4, 0, 0, 7, 0}, then {4, 7, 0, 0, 0}.
void QuestStatC::SortQuest() {
    for (size_t i = 0; i < questSlot.size(); ++i) {
        if (questSlot[i] != 0) continue;
        for (size_t j = i + 1; j < questSlot.size(); ++j) {
            if (questSlot[j] > 0) {
                questSlot[i] = questSlot[j];
                questSlot[j] = 0;
                break;
            }
        }
    }
}

// Takes a slot index, not a quest identifier. The identifier has to be read before the slot is
// freed, as it finds the counter to reset.
void QuestStatC::CancelSlot(int row) {
    if (row < 0 || size_t(row) >= questSlot.size()) return;
    int id = questSlot[size_t(row)];
    if (id > 0 && size_t(id) < questProgress.size()) questProgress[size_t(id)] = 0;
    questSlot[size_t(row)] = 0;
    SortQuest();
}

// Loading can leave the progress table shorter than the database, so it is grown again. Packing
// comes last so that it also closes the gaps left by rejected identifiers.
void QuestStatC::CheckLoadedLog() {
    QuestDataC* db = Database();
    if (db && questProgress.size() < db->questData.size()) questProgress.resize(db->questData.size(), 0);
    for (int& id : questSlot)
        id = CheckedId(world(), "quest", "save data", id, [db](int q) { return db && db->Has(q); });
    SortQuest();
}

void QuestStatC::AddRecordRows(HeroRecord& record) {
    // Captured by value below, so the callbacks hold no reference to this function's local. The
    // slot callbacks use its result unchecked and rely on the size callback having found a quest
    // log.
    auto log = [](eng::GameObject& hero) { return hero.GetComponent<QuestStatC>(); };
    // Setting the length zeroes every counter, so none survive from the game played before the
    // load. A saved length of 5000 is cut to 4096.
    ArrayAccess progress{
        [log](eng::GameObject& hero) -> std::optional<size_t> {
            if (!log(hero)) return std::nullopt;
            return questProgress.size();
        },
        [](eng::GameObject&, size_t i) { return questProgress[i]; },
        [](eng::GameObject&, size_t i, int v) { questProgress[i] = v; },
        [](eng::GameObject&, size_t n) { questProgress.assign(std::min(n, size_t(kMaxTable)), 0); }};
    record.IntArray("Questp", RecordForms::Both, std::move(progress), "QuestSize");
    ArrayAccess slots{
        [log](eng::GameObject& hero) -> std::optional<size_t> {
            if (QuestStatC* q = log(hero)) return q->questSlot.size();
            return std::nullopt;
        },
        [log](eng::GameObject& hero, size_t i) { return log(hero)->questSlot[i]; },
        [log](eng::GameObject& hero, size_t i, int v) {
            QuestStatC* q = log(hero);
            // Needs the length callback to have set savedSlots_ first. With a save of 3 slots and
            // 5 in the game, indexes 3 and 4 become 0 whatever v holds.
            q->questSlot[i] = i < q->savedSlots_ ? v : 0;
        },
        // The configured slots stay; a save holding fewer leaves the rest free.
        [log](eng::GameObject& hero, size_t n) { log(hero)->savedSlots_ = n; }};
    record.IntArray("Questslot", RecordForms::Both, std::move(slots), "QuestSlotSize");
    ArrayAccess events{
        [log](eng::GameObject& hero) -> std::optional<size_t> {
            if (!log(hero)) return std::nullopt;
            return eventId.size();
        },
        [](eng::GameObject&, size_t i) { return eventId[i]; },
        [](eng::GameObject&, size_t i, int v) { eventId[i] = v; },
        {}};
    record.IntArray("EventID", RecordForms::Slot, std::move(events));
    record.AfterRead([log](eng::GameObject& hero, RecordPurpose) {
        if (QuestStatC* q = log(hero)) q->CheckLoadedLog();
    });
}

void QuestStatC::OnOffMenu() {
    if (pause_.Toggle(world(), menu)) ResetPosition();
}

void QuestStatC::ResetPosition() { ResetLostWindow(windowRect, originalRect); }

void QuestStatC::OnGUI() {
    namespace gui = eng::gui;
    if (!menu) return;
    gui::Navigable();
    const eng::GuiSkin& previous = gui::skin();  // the skin is the window's own, not the pass's
    if (skin1) gui::SetSkin(skin1.get());
    windowRect = gui::Window(kWindowId, windowRect, [this](int id) { QuestWindow(id); }, "Quest Log");
    gui::SetSkin(&previous);
}

void QuestStatC::QuestWindow(int) {
    namespace gui = eng::gui;
    // Returns at once so that no rows are drawn for a window just closed.
    if (gui::Button({390, 8, 70, 70}, "X")) {
        OnOffMenu();
        return;
    }
    bool any = false;
    for (size_t k = 0; k < questSlot.size(); ++k) {
        int id = questSlot[k];
        const Quest* q = id > 0 ? Record(id) : nullptr;
        if (!q) continue;
        any = true;
        // Rows are placed by slot index, 80 units apart, so slot 2 has its title at 205.
        float y = 80 * float(k);
        int progress = size_t(id) < questProgress.size() ? questProgress[size_t(id)] : 0;
        gui::Label({15, 45 + y, 280, 40}, q->questName, questNameText);
        QuestTaskLine(text_, *q, progress);
        gui::Label({15, 75 + y, 280, 40}, text_, questDescriptionText);
        // Must stay the last use of this row: CancelSlot repacks questSlot, after which id and q
        // no longer describe slot k.
        if (gui::Button({290, 45 + y, 84, 50}, "Cancel")) CancelSlot(int(k));
    }
    if (!any) gui::Label({15, 45, 360, 60}, "No quests yet. People with work to offer will ask you.", questDescriptionText);
    gui::DragWindow();
}

void QuestStatC::Reflect(eng::Reflector<QuestStatC>& r) {
    ENG_FIELDS(r, questDataBase, questSlot, acceptSound, clearSound, questNameText, questDescriptionText, skin1, windowRect, originalRect, menu,
               useLegacyUi);
    ENG_METHODS(r, Progress, Clear, SortQuest, OnOffMenu, ResetPosition);
}

}  // namespace game
