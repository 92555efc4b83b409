#pragma once
// The hero's quest log: which quests the hero has taken (five slots, packed at the
// front in the order taken) and, class-wide, how far every quest has come and the
// event values that quests and scripted events share. The legacy window ("Quest
// Log", window 5) opens on "q" and pauses the game.
//
// For a quest q with record R, the log means:
//   not taken or cancelled   q in no slot, questProgress[q] = 0
//   taken, in progress       q in a slot,  0 .. R.finishProgress - 1
//   complete, not handed in  q in a slot,  R.finishProgress (never more)
//   cleared                  q in no slot, R.finishProgress + 10 (>= finishProgress + 9 counts)
#include <array>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/core/menu_window.h"

namespace eng {
class AudioClip;
class GuiSkin;
class GuiStyle;
class Log;
}  // namespace eng

namespace game {

struct Quest;
class QuestDataC;
class HeroRecord;

// How SetEventValue changes an event value.
enum class MathCon { Equal = 0, Plus = 1, Subtract = 2 };
constexpr std::array<eng::EnumEntry<MathCon>, 3> EnumEntries(MathCon) {
    return {{{"Equal", MathCon::Equal}, {"Plus", MathCon::Plus}, {"Subtract", MathCon::Subtract}}};
}

class QuestStatC : public eng::Component {
public:
    static constexpr int kTableSize = 50;  // entries of both tables at the start of a run
    static constexpr int kClearedMargin = 9;  // progress >= finishProgress + 9 counts as cleared

    // One progress counter per quest identifier, shared by every quest component and
    // kept for the whole run (scene changes included).
    static inline std::vector<int> questProgress = std::vector<int>(kTableSize, 0);
    // The event values, one per event identifier; changed through SetEventValue.
    static inline std::vector<int> eventId = std::vector<int>(kTableSize, 0);

    eng::Ref<eng::GameObject> questDataBase;            // carries the QuestDataC in use
    std::vector<int> questSlot = std::vector<int>(5, 0);  // taken quests by identifier, 0 = free
    eng::AssetRef<eng::AudioClip> acceptSound, clearSound;  // on the hero as a quest is taken / cleared; none: silent
    eng::AssetRef<eng::GuiStyle> questNameText, questDescriptionText;  // title and task lines
    eng::AssetRef<eng::GuiSkin> skin1;                  // skin of the window
    eng::Rect windowRect{360, 140, 480, 490};
    eng::Rect originalRect;   // where a window dragged off screen returns (taken on the first frame)
    bool menu = false;        // the window is open
    bool useLegacyUi = false;  // "q" toggles the window (else the hero's quest panel is used)

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Takes the quest into the first free slot. True means the log was full and
    // nothing was taken ("Full" in the log). A quest already taken ("You Already
    // Accept this Quest") or already cleared is refused with false.
    bool AddQuest(int id);
    // One more step for a taken quest below its finishProgress.
    void Progress(int id);
    // Marks a taken quest cleared (progress + 10) and frees its slot. The rewards are
    // paid separately (QuestDataC::QuestClear, first).
    void Clear(int id);
    bool CheckQuestSlot(int id) const;
    // True once the quest has been handed in (its progress at the cleared threshold).
    bool IsCleared(int id) const;
    // The progress of a taken quest, else 0.
    int CheckQuestProgress(int id) const;
    // Event value `id` set to, raised by or lowered by `val` (con: MathCon); another
    // con does nothing, an identifier outside the table is ignored with a log line.
    static void SetEventValue(int id, int val, int con);
    // Packs the taken quests to the front, keeping their order.
    void SortQuest();
    // Drops the quest in slot `row` (0..4): progress back to 0, slot freed.
    void CancelSlot(int row);
    void OnOffMenu();
    void ResetPosition();

    static constexpr int kMaxTable = 4096;  // longest progress table a save may give

    // The quest log's rows of the hero record: "QuestSize" then "Questp" + i, and
    // "QuestSlotSize" then "Questslot" + i, in both forms; "EventID" + i in slot saves
    // only (no length: the running table's length decides). What loading reads is
    // checked: lengths clamped to what the game holds, unknown quests leave their slot free.
    static void AddRecordRows(HeroRecord& record);

    QuestDataC* Database() const;
    // A new run: both tables back to 50 zeros; `log` takes SetEventValue's complaints.
    static void ResetClassValues(eng::Log* log);
    static void Reflect(eng::Reflector<QuestStatC>& r);

private:
    // The progress entry of quest `id`, or null (with a log line) outside the table.
    int* ProgressEntry(int id);
    const Quest* Record(int id) const;
    void QuestWindow(int windowID);

    // After a load: the progress table grown to the database, the slots checked and packed.
    void CheckLoadedLog();

    static inline eng::Log* eventLog = nullptr;  // the running world's log
    size_t savedSlots_ = 0;  // slots the save being read holds (the rest read as free)
    MenuPause pause_;
    std::string text_;  // scratch for the task lines drawn each pass
};

// The task line of quest `q` as both log windows show it: "description (p / finish)".
void QuestTaskLine(std::string& out, const Quest& q, int progress);

}  // namespace game
