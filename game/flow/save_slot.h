#pragma once
// What keeps a save slot sound beyond the single commit it is written in: a format
// number, and the last two saves of the slot kept as backups inside the store.
//
// Each save copies the keys it wrote for slot n (key + n, key + i + n) to one of two
// backup generations, key + n + "b" + g, and seals that generation with a checksum of
// its keys and values ("SaveCheck" + n + "b" + g). Generations alternate, so the two
// hold the newest save and the one before it. Checking a slot compares it with its
// newest good backup; a slot that differs (a key changed, lost or of the wrong type)
// is restored from that backup. Slots saved before backups existed have none and are
// taken as they are.
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Log;
class PrefStore;
}  // namespace eng

namespace game {

// The format of the slot keys this game writes ("SaveFormat" + n); a slot of a newer
// format is not read. Slots without the key are of the first format.
inline constexpr int kSaveFormat = 1;

// Slot numbers are single digits: "Key" + i + n stays unique only then.
inline constexpr int kSlotCount = 10;
inline bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// "Key" + n and "Key" + i + n.
std::string SlotKey(std::string_view key, int slot);
std::string SlotKey(std::string_view key, int index, int slot);

enum class SlotCheck {
    Good,        // the slot matches its newest good backup, or has no backups
    Restored,    // the slot was damaged and now holds its newest good backup
    Damaged,     // damaged, with no good backup
    Newer,       // written by a newer version of the game
};

// Copies `keys` (slot keys written for `slot` by the save in progress) to the next
// backup generation, replacing what that generation held, and seals it. Call inside
// the save's transaction.
void SealSlot(eng::PrefStore& store, int slot, const std::vector<std::string>& keys);

// Checks `slot` as described above, restoring it from a backup when it is damaged;
// says what it found on `log`.
SlotCheck CheckSlot(eng::PrefStore& store, int slot, eng::Log& log);

}  // namespace game
