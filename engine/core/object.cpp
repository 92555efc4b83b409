/*
 * Hands out slots for live objects and recycles them through a free list, while a generation per
 * slot tells an old handle from the slot's new owner.
 */
#include "engine/core/object.h"

namespace eng {

ObjectTable* ObjectTable::current = nullptr;

ObjectTable::ObjectTable() { slots_.resize(1); }

Handle ObjectTable::Add(Object* obj) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = obj;
    ++live_;
    return {index, slots_[index].generation};
}

void ObjectTable::Remove(Handle h) {
    assert(Resolve(h) && "removing a stale handle");
    Slot& s = slots_[h.index];
    s.object = nullptr;
    // Wraparound skips 0, the generation a default handle carries.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(h.index);
    --live_;
}

}  // namespace eng
