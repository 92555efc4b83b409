/*
 * Copies the quest log to and from a preference store, one integer per key. Writing and reading
 * build their keys through the same Key helpers, so a value is found again only while name, index
 * and save slot are joined in the same order. The two tables with a stored length are read through
 * ReadTable, which bounds that length before QuestStatC receives the values.
 */
#include "game/quests/quest_rows.h"

#include <algorithm>
#include <string>

#include "game/quests/quest_stat.h"

namespace game {

namespace {
std::string Key(std::string_view name, int slot) { return std::string(name) + std::to_string(slot); }
// The index comes before the save slot: entry 3 of "Questp" in slot 1 is "Questp31".
std::string Key(std::string_view name, size_t i, int slot) {
    return std::string(name) + std::to_string(i) + std::to_string(slot);
}

std::vector<int> ReadTable(const eng::PrefStore& store, std::string_view sizeKey, std::string_view key, int slot,
                           int limit) {
    // A negative length would turn into a huge size_t below. With a limit of 5, a stored 9 gives 5
    // and a stored -1 gives 0.
    int size = std::clamp(store.GetInt(Key(sizeKey, slot)), 0, limit);
    std::vector<int> table(size_t(size), 0);
    for (size_t i = 0; i < table.size(); ++i) table[i] = store.GetInt(Key(key, i, slot));
    return table;
}
}  // namespace

void WriteQuestRows(eng::PrefStore& store, const QuestStatC& log, int slot) {
    const auto& progress = QuestStatC::questProgress;
    store.SetInt(Key("QuestSize", slot), int(progress.size()));
    for (size_t i = 0; i < progress.size(); ++i) store.SetInt(Key("Questp", i, slot), progress[i]);
    store.SetInt(Key("QuestSlotSize", slot), int(log.questSlot.size()));
    for (size_t i = 0; i < log.questSlot.size(); ++i) store.SetInt(Key("Questslot", i, slot), log.questSlot[i]);
    for (size_t i = 0; i < QuestStatC::eventId.size(); ++i)
        store.SetInt(Key("EventID", i, slot), QuestStatC::eventId[i]);
}

void ReadQuestRows(const eng::PrefStore& store, QuestStatC& log, int slot) {
    log.RestoreProgress(ReadTable(store, "QuestSize", "Questp", slot, QuestStatC::kMaxTable));
    log.RestoreSlots(ReadTable(store, "QuestSlotSize", "Questslot", slot, int(log.questSlot.size())));
    for (size_t i = 0; i < QuestStatC::eventId.size(); ++i)
        QuestStatC::eventId[i] = store.GetInt(Key("EventID", i, slot));
}

}  // namespace game
