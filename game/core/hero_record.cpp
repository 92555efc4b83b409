/*
 * Saves and restores the hero through one table of rows, each a key, the forms it appears in and a
 * pair of closures that move values between the hero and the PrefStore. Int, Float, Text, IntArray
 * and StoryCounter append rows. Write and Read then run the rows matching the requested form, in
 * insertion order, inside one transaction. Rows have to be registered before the first save or
 * load that should include them.
 */
#include "game/core/hero_record.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/prefs.h"

namespace game {

namespace {

// Tests the form's bit in the row's mask: Both is 3, so it matches Temp (3 & 2 = 2), while a Slot
// row does not (1 & 2 = 0).
bool Has(RecordForms forms, RecordForm form) {
    return (static_cast<uint8_t>(forms) & static_cast<uint8_t>(form.temp() ? RecordForms::Temp : RecordForms::Slot)) != 0;
}

void Set(eng::PrefStore& s, const std::string& k, int32_t v) { s.SetInt(k, v); }
void Set(eng::PrefStore& s, const std::string& k, float v) { s.SetFloat(k, v); }
void Set(eng::PrefStore& s, const std::string& k, const std::string& v) { s.SetString(k, v); }

// V is named by the caller because a return type cannot be deduced, whereas the Set overloads pick
// themselves from the value's type.
template <class V>
V Get(const eng::PrefStore& s, const std::string& k) {
    if constexpr (std::is_same_v<V, int32_t>) return s.GetInt(k);
    else if constexpr (std::is_same_v<V, float>) return s.GetFloat(k);
    else return s.GetString(k);
}

}  // namespace

HeroRecord& HeroRecord::Of(eng::World& world) { return world.Get<HeroRecord>(); }

// "Cash" becomes "Cash3" in slot 3 and "TempCash" in the snapshot.
std::string HeroRecord::Key(const std::string& base, RecordForm form) {
    return form.temp() ? "Temp" + base : base + std::to_string(form.slot);
}

// The index comes before the slot: element 4 of "Item" in slot 3 is "Item43". Changing this order
// would orphan existing saves.
std::string HeroRecord::Key(const std::string& base, size_t i, RecordForm form) {
    return form.temp() ? "Temp" + base + std::to_string(i) : base + std::to_string(i) + std::to_string(form.slot);
}

template <class V>
void HeroRecord::Scalar(std::string key, RecordForms forms, RowAccess<V> access) {
    Row row{key, forms, {}, {}};
    row.write = [key, read = access.read](eng::PrefStore& s, eng::GameObject& hero, RecordForm form) {
        // When the reader returns nothing the store is left untouched, so a value saved earlier
        // under this key stays.
        if (auto v = read(hero)) Set(s, Key(key, form), *v);
    };
    row.read = [key, write = access.write](const eng::PrefStore& s, eng::GameObject& hero, RecordForm form,
                                           RecordPurpose purpose) { write(hero, Get<V>(s, Key(key, form)), purpose); };
    rows_.push_back(std::move(row));
}

void HeroRecord::Int(std::string key, RecordForms forms, RowAccess<int32_t> access) {
    Scalar(std::move(key), forms, std::move(access));
}
void HeroRecord::Float(std::string key, RecordForms forms, RowAccess<float> access) {
    Scalar(std::move(key), forms, std::move(access));
}
void HeroRecord::Text(std::string key, RecordForms forms, RowAccess<std::string> access) {
    Scalar(std::move(key), forms, std::move(access));
}

// Shrinking an array does not delete its old element keys; with a length key, the stored length
// keeps them from being read back.
void HeroRecord::IntArray(std::string key, RecordForms forms, ArrayAccess a, std::string lengthKey) {
    Row row{key, forms, {}, {}};
    row.write = [key, lengthKey, a](eng::PrefStore& s, eng::GameObject& hero, RecordForm form) {
        const auto n = a.size(hero);
        if (!n) return;
        if (!lengthKey.empty()) s.SetInt(Key(lengthKey, form), static_cast<int32_t>(*n));
        for (size_t i = 0; i < *n; ++i) s.SetInt(Key(key, i, form), a.get(hero, i));
    };
    row.read = [key, lengthKey, a](const eng::PrefStore& s, eng::GameObject& hero, RecordForm form, RecordPurpose) {
        // This check comes first because the MemberArray accessors dereference the component
        // without testing it.
        if (!a.size(hero)) return;
        // A negative stored length (damaged data) reads as an empty array.
        if (!lengthKey.empty()) a.resize(hero, static_cast<size_t>(std::max(0, s.GetInt(Key(lengthKey, form)))));
        // The size is asked again after resizing, since a fixed std::array keeps its own length
        // whatever was stored.
        const size_t n = *a.size(hero);
        for (size_t i = 0; i < n; ++i) a.set(hero, i, s.GetInt(Key(key, i, form)));
    };
    rows_.push_back(std::move(row));
}

void HeroRecord::AfterRead(std::function<void(eng::GameObject&, RecordPurpose)> hook) {
    hooks_.push_back(std::move(hook));
}

void HeroRecord::StoryCounter(std::string key) {
    // A second registration of the same key is ignored, so a counter has one row and one entry in
    // counters_.
    if (std::find(counters_.begin(), counters_.end(), key) != counters_.end()) return;
    counters_.push_back(key);
    Row row{key, RecordForms::Slot, {}, {}};
    row.write = [key](eng::PrefStore& s, eng::GameObject&, RecordForm form) { s.SetInt(Key(key, form), s.GetInt(key)); };
    row.read = [key](const eng::PrefStore& s, eng::GameObject& hero, RecordForm form, RecordPurpose) {
        const std::string copy = Key(key, form);
        // The row receives a const store, so the global key is written through the hero's world.
        // The HasKey test separates a missing copy from a saved 0.
        if (s.HasKey(copy)) hero.world().Get<eng::PrefStore>().SetInt(key, s.GetInt(copy));
    };
    rows_.push_back(std::move(row));
}

// Only the global keys are zeroed; the copies in the save slots stay until a Write to that slot.
void HeroRecord::NewGame(eng::World& world) const {
    auto& store = world.Get<eng::PrefStore>();
    eng::PrefStore::Transaction group(store);
    for (const std::string& key : counters_) store.SetInt(key, 0);
}

// The temp form passes whatever its slot number, as its keys never use it.
bool HeroRecord::ValidForm(eng::World& world, RecordForm form) {
    if (form.temp() || (form.slot >= 0 && form.slot <= kMaxSlot)) return true;
    world.log.Warning("Save slot " + std::to_string(form.slot) + " is out of range (0 to 9); nothing was saved or loaded");
    return false;
}

bool HeroRecord::Write(eng::World& world, eng::GameObject& hero, RecordForm form) const {
    if (!ValidForm(world, form)) return false;
    auto& store = world.Get<eng::PrefStore>();
    eng::PrefStore::Transaction group(store);
    for (const Row& row : rows_)
        if (Has(row.forms, form)) row.write(store, hero, form);
    return true;
}

bool HeroRecord::Read(eng::World& world, eng::GameObject& hero, RecordForm form, RecordPurpose purpose,
                      const std::function<bool(const std::string& key)>& only) const {
    if (!ValidForm(world, form)) return false;
    // Rows and hooks that write (a load request cleared, a flag) commit together.
    auto& store = world.Get<eng::PrefStore>();
    eng::PrefStore::Transaction group(store);
    for (const Row& row : rows_)
        if (Has(row.forms, form) && (!only || only(row.key))) row.read(store, hero, form, purpose);
    // Hooks run even when `only` filtered rows out, so they must cope with a hero that was
    // restored in part.
    for (const auto& hook : hooks_) hook(hero, purpose);
    return true;
}

}  // namespace game
