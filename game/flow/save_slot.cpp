/*
 * Builds slot key names, and backs up, checks and repairs save slots inside the preference store.
 * SealSlot copies a save's keys to one of two generations, stores a checksum of them and points
 * the next save at the other generation. CheckSlot recomputes that checksum for both the live keys
 * and the copies, newest generation first, and copies a good backup over a slot that differs. Both
 * rely on the same key naming and on KeySum, so a change to either makes existing seals fail.
 */
#include "game/flow/save_slot.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace game {

namespace {

// Slot 3 and generation 1 give "3b1", so the check key is "SaveCheck3b1".
std::string Suffix(int slot, int generation) { return std::to_string(slot) + "b" + std::to_string(generation); }
std::string CheckKey(int slot, int generation) { return "SaveCheck" + Suffix(slot, generation); }
std::string NextKey(int slot) { return SlotKey("SaveBackupNext", slot); }

// This is the FNV-1a step: xor in a byte, then multiply, wrapping at 64 bits. Taking h as a
// parameter lets calls be chained over name, type and value.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// The checksum of one key: its name (as the slot spells it), type and value. Keys are
// summed, so the order they are visited in does not matter.
uint64_t KeySum(const eng::PrefStore& store, std::string_view name, std::string_view valueKey) {
    uint64_t h = Fnv(0xcbf29ce484222325ull, name.data(), name.size());
    eng::PrefType type = store.TypeOf(valueKey);
    // The type is hashed because an integer 0 and a float 0 have the same bytes and would
    // otherwise look equal.
    h = Fnv(h, &type, sizeof type);
    switch (type) {
        case eng::PrefType::Missing: break;
        case eng::PrefType::Int: {
            int32_t v = store.GetInt(valueKey);
            h = Fnv(h, &v, sizeof v);
            break;
        }
        case eng::PrefType::Float: {
            uint32_t v = std::bit_cast<uint32_t>(store.GetFloat(valueKey));
            h = Fnv(h, &v, sizeof v);
            break;
        }
        case eng::PrefType::String: {
            std::string v = store.GetString(valueKey);
            h = Fnv(h, v.data(), v.size());
            break;
        }
    }
    return h;
}

std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The keys of one backup generation (the check key excluded).
std::vector<std::string> BackupKeys(const eng::PrefStore& store, int slot, int generation) {
    // Matching keys are gathered into a list first, so callers can delete or copy keys without
    // changing the store during its own walk.
    std::string suffix = Suffix(slot, generation), check = CheckKey(slot, generation);
    std::vector<std::string> keys;
    store.ForEachKey([&](std::string_view k) {
        if (k.size() > suffix.size() && k.ends_with(suffix) && k != check) keys.emplace_back(k);
    });
    return keys;
}

// Drops the "b" and the one-digit generation: "Scene3b1" becomes "Scene3". The result is a view
// into the argument, which must outlive it.
std::string_view SlotName(std::string_view backupKey) { return backupKey.substr(0, backupKey.size() - 2); }

}  // namespace

std::string SlotKey(std::string_view key, int slot) { return std::string(key) + std::to_string(slot); }
std::string SlotKey(std::string_view key, int index, int slot) {
    return std::string(key) + std::to_string(index) + std::to_string(slot);
}

void SealSlot(eng::PrefStore& store, int slot, const std::vector<std::string>& keys) {
    const int generation = store.GetInt(NextKey(slot)) == 1 ? 1 : 0;
    // Old copies go first: a key that this save no longer writes would still be found by
    // BackupKeys and spoil the checksum.
    for (const std::string& old : BackupKeys(store, slot, generation)) store.DeleteKey(old);
    const std::string tail = "b" + std::to_string(generation);
    std::vector<std::string> unique = keys;
    // A key written twice in one save must count once, since CheckSlot meets each stored copy only
    // once.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    uint64_t sum = 0;
    for (const std::string& key : unique) {
        store.CopyKey(key, key + tail);
        sum += KeySum(store, key, key);
    }
    store.SetString(CheckKey(slot, generation), Hex(sum));
    store.SetInt(NextKey(slot), 1 - generation);
}

SlotCheck CheckSlot(eng::PrefStore& store, int slot, eng::Log& log) {
    const std::string where = "The save in slot " + std::to_string(slot);
    SlotCheck found = SlotCheck::Good;
    if (store.HasKey(NextKey(slot))) {
        found = SlotCheck::Damaged;
        // The stored number names the generation to be written next, so the newest is the other
        // one: 1 means generation 0 is newest.
        const int newest = store.GetInt(NextKey(slot)) == 1 ? 0 : 1;
        for (int generation : {newest, 1 - newest}) {
            std::string sealed = store.GetString(CheckKey(slot, generation));
            if (sealed.empty()) continue;
            std::vector<std::string> keys = BackupKeys(store, slot, generation);
            uint64_t backup = 0, current = 0;
            for (const std::string& k : keys) {
                // Both sums hash the slot's spelling of the name, so an intact copy and an intact
                // live key give the same result.
                backup += KeySum(store, SlotName(k), k);
                current += KeySum(store, SlotName(k), SlotName(k));
            }
            if (Hex(current) == sealed) {
                found = SlotCheck::Good;  // the slot is this save, whatever became of its copy
            } else if (Hex(backup) != sealed) {
                log.Warning(where + " has a damaged backup");
                continue;
            } else {
                for (const std::string& k : keys) store.CopyKey(k, SlotName(k));
                // The save time is read after the copying, so the message names the time of the
                // restored backup.
                log.Warning(where + " was damaged; its backup of " +
                            store.GetString(SlotKey("SaveTime", slot), "an earlier save") + " was loaded");
                found = SlotCheck::Restored;
            }
            break;
        }
        if (found == SlotCheck::Damaged) {
            log.Error(where + " is damaged and has no good backup");
            return found;
        }
    }
    // The format is tested last, on the slot as it stands after any repair. With kSaveFormat at 1,
    // a stored 2 is refused.
    if (store.GetInt(SlotKey("SaveFormat", slot)) > kSaveFormat) {
        log.Error(where + " was made by a newer version of the game");
        return SlotCheck::Newer;
    }
    return found;
}

}  // namespace game
