#pragma once
// The hero record: one table of rows for everything the game saves about the hero.
// Each subsystem adds its own rows from its Register (combat its statistics, the skill
// window its shortcuts, the inventory its cash, bag and equipment, the quest log its
// tables); the save store, the per-slot save, the death snapshot and the retry all
// write and read the hero through this one table, so no component lists another
// subsystem's keys.
//
// Keys come in two forms:
//   slot form  (a save slot n, 0 to 9): "Key" + n, array elements "Key" + i + n
//   temp form  (the slot-less death snapshot): "TempKey", array elements "TempKey" + i
// A row says in which forms it appears: "PlayerHP" and positions are slot-only.
// Slots outside 0 to 9 are refused: "Item" + 1 + 10 and "Item" + 11 + 0 would be one key.
//
// The save store writes its own keys ("PreviousSave" + n, "Scene" + n, positions) in the
// same transaction around Write, or adds them as rows. Adding rows (from a subsystem's
// Register, after core::Register installed the record):
//   auto& record = HeroRecord::Of(world);
//   record.Int("Cash", RecordForms::Both, Member(&InventoryC::cash));
//   record.IntArray("Equipm", RecordForms::Both, MemberArray(&InventoryC::equipment));
//   record.IntArray("Questp", RecordForms::Both, ArrayAccess{...}, "QuestSize");  // a shared array
//   record.AfterRead([](eng::GameObject& hero, RecordPurpose) { /* recompute bonuses */ });
// Rows are written and read in the order they were added; hooks run after every row.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/system.h"

namespace eng {
class World;
class PrefStore;
}  // namespace eng

namespace game {

// In which key forms a row appears.
enum class RecordForms : uint8_t { Slot = 1, Temp = 2, Both = 3 };

// Why the hero is read back, for rows whose value lands differently: a title load
// restores full hit points, a pause-menu load the saved ones.
enum class RecordPurpose { TitleLoad, MenuLoad, Retry };

// One key form: a save slot, or the death snapshot.
struct RecordForm {
    static RecordForm Slot(int n) { return RecordForm{n, false}; }
    static RecordForm Temp() { return RecordForm{0, true}; }
    bool temp() const { return isTemp; }
    int slot = 0;
    bool isTemp = true;
};

// Reading and writing one int, float or text value of a row on the hero. A reader
// returns nothing when the hero lacks what the row is about (a hero without a skill
// window writes no skill keys); a writer may ignore a value for some purposes.
template <class V>
struct RowAccess {
    std::function<std::optional<V>(eng::GameObject& hero)> read;
    std::function<void(eng::GameObject& hero, const V& value, RecordPurpose purpose)> write;
};

// An array row on the hero: its current length, element get and set, and (for rows
// with a length key) resizing before the elements are read back.
struct ArrayAccess {
    std::function<std::optional<size_t>(eng::GameObject& hero)> size;  // nothing: the hero lacks it
    std::function<int(eng::GameObject& hero, size_t i)> get;
    std::function<void(eng::GameObject& hero, size_t i, int value)> set;
    std::function<void(eng::GameObject& hero, size_t n)> resize;  // needed with a length key
};

// A row reading and writing field `member` of component C on the hero.
template <class C, class V>
RowAccess<V> Member(V C::*member) {
    return {[member](eng::GameObject& hero) -> std::optional<V> {
                if (C* c = hero.GetComponent<C>()) return c->*member;
                return std::nullopt;
            },
            [member](eng::GameObject& hero, const V& v, RecordPurpose) {
                if (C* c = hero.GetComponent<C>()) c->*member = v;
            }};
}

// An array row over field `member` (a std::array or std::vector of int) of C.
template <class C, class A>
ArrayAccess MemberArray(A C::*member) {
    return {[member](eng::GameObject& hero) -> std::optional<size_t> {
                if (C* c = hero.GetComponent<C>()) return (c->*member).size();
                return std::nullopt;
            },
            [member](eng::GameObject& hero, size_t i) { return (hero.GetComponent<C>()->*member)[i]; },
            [member](eng::GameObject& hero, size_t i, int v) { (hero.GetComponent<C>()->*member)[i] = v; },
            [member](eng::GameObject& hero, size_t n) {
                if constexpr (requires(A a) { a.resize(n); }) (hero.GetComponent<C>()->*member).resize(n);
            }};
}

class HeroRecord : public eng::System {
public:
    // The world's record (installed by core::Register).
    static HeroRecord& Of(eng::World& world);

    void Int(std::string key, RecordForms forms, RowAccess<int32_t> access);
    void Float(std::string key, RecordForms forms, RowAccess<float> access);
    void Text(std::string key, RecordForms forms, RowAccess<std::string> access);
    // Elements "Key" + i for the hero's current length. With `lengthKey` the length is
    // written first under it and, when read back, sizes the array before its elements;
    // without, the running array's length decides (missing elements read 0).
    void IntArray(std::string key, RecordForms forms, ArrayAccess access, std::string lengthKey = {});
    // Runs after every row was read (recompute bonuses, reassign shortcuts).
    void AfterRead(std::function<void(eng::GameObject& hero, RecordPurpose purpose)> hook);
    // A story counter: kept under its global key `key` (scene switches and windows read
    // it there: "LoveRose", "School"), with a copy in each save slot ("LoveRose" + n).
    // A save writes the copy; a load puts it back under the global key (a slot saved
    // before the counter had a copy leaves the global value alone); a new game sets it
    // to 0. One slot's story thus never leaks into another's. Slot form only.
    void StoryCounter(std::string key);
    // A new game begins: every story counter is set to 0, in one transaction.
    void NewGame(eng::World& world) const;
    const std::vector<std::string>& storyCounters() const { return counters_; }

    // Writes every row of `form` from `hero` inside one PrefStore transaction. False
    // (and a log line, nothing written) for a slot outside 0 to 9.
    bool Write(eng::World& world, eng::GameObject& hero, RecordForm form) const;
    // Reads every row of `form` into `hero`, then the after-read hooks, inside one
    // transaction (for rows or hooks that write). Missing keys read 0, 0.0 or empty
    // text. False (and a log line, nothing read) for a bad slot.
    // With `only`, just the rows whose key it accepts (a retry that restores part of the hero).
    bool Read(eng::World& world, eng::GameObject& hero, RecordForm form, RecordPurpose purpose,
              const std::function<bool(const std::string& key)>& only = {}) const;

    // The key of a scalar row (or an array length) and of array element i in `form`.
    static std::string Key(const std::string& base, RecordForm form);
    static std::string Key(const std::string& base, size_t i, RecordForm form);
    static constexpr int kMaxSlot = 9;

private:
    struct Row {
        std::string key;
        RecordForms forms;
        std::function<void(eng::PrefStore&, eng::GameObject&, RecordForm)> write;
        std::function<void(const eng::PrefStore&, eng::GameObject&, RecordForm, RecordPurpose)> read;
    };
    template <class V>
    void Scalar(std::string key, RecordForms forms, RowAccess<V> access);
    static bool ValidForm(eng::World& world, RecordForm form);

    std::vector<Row> rows_;
    std::vector<std::function<void(eng::GameObject&, RecordPurpose)>> hooks_;
    std::vector<std::string> counters_;
};

}  // namespace game
