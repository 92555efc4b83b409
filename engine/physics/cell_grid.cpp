#include "engine/physics/cell_grid.h"

#include <algorithm>
#include <cmath>

namespace eng {

CellGrid::CellGrid() : slotStart_((size_t(1) << kSlotBits) + 1, 0) {}

int32_t CellGrid::CellOf(float v) {
    // Far-away or broken coordinates share the outermost cells.
    constexpr float kLimit = float(1 << 24);
    float c = std::floor(v / kCell);
    return int32_t(std::clamp(std::isnan(c) ? 0.0f : c, -kLimit, kLimit));
}

CellGrid::Cells CellGrid::CellsOf(Vec3 lo, Vec3 hi) {
    return {CellOf(lo.x), CellOf(lo.z), CellOf(hi.x), CellOf(hi.z)};
}

bool CellGrid::RayMeets(Vec3 origin, Vec3 inverse, float reach, const Box& b) {
    float t0 = 0, t1 = reach;
    for (int i = 0; i < 3; ++i) {
        float a = (b.lo[i] - origin[i]) * inverse[i], c = (b.hi[i] - origin[i]) * inverse[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
    }
    return t0 <= t1;
}

void CellGrid::Insert(int32_t id, uint64_t key, Vec3 lo, Vec3 hi) {
    const auto i = size_t(id);
    if (i >= boxes_.size()) {
        boxes_.resize(i + 1);
        keys_.resize(i + 1);
        cells_.resize(i + 1);
        state_.resize(i + 1, kAbsent);
        filedAt_.resize(i + 1, -1);
    }
    boxes_[i] = {lo, hi};
    keys_[i] = key;
    filedAt_[i] = int32_t(filed_.size());
    filed_.push_back(id);
    state_[i] = kFiled;  // not in the table yet: Loosen puts it on the loose list
    Loosen(id);
    // Many newcomers (a scene being loaded): file them rather than look through them all.
    if (loose_.size() > 32 + filed_.size() / 8) Rebuild();
}

void CellGrid::Move(int32_t id, Vec3 lo, Vec3 hi) {
    const auto i = size_t(id);
    boxes_[i] = {lo, hi};
    if (state_[i] != kFiled) return;
    const Cells& c = cells_[i];
    const Cells now = CellsOf(lo, hi);
    if (now.x0 < c.x0 || now.z0 < c.z0 || now.x1 > c.x1 || now.z1 > c.z1) Loosen(id);
}

void CellGrid::Loosen(int32_t id) {
    state_[size_t(id)] = kLoose;
    loose_.push_back(id);
    stale_ = true;
}

void CellGrid::Remove(int32_t id) {
    const auto i = size_t(id);
    if (state_[i] == kLoose) std::erase(loose_, id);
    state_[i] = kAbsent;  // its table entries are skipped until the next filing
    const int32_t last = filed_.back();
    filed_[size_t(filedAt_[i])] = last;
    filedAt_[size_t(last)] = filedAt_[i];
    filed_.pop_back();
    filedAt_[i] = -1;
}

void CellGrid::Rebuild() {
    if (!stale_) return;
    // Count each slot's entries, then place them: a counting sort by slot.
    const size_t slots = size_t(1) << kSlotBits;
    std::fill(slotStart_.begin(), slotStart_.end(), 0);
    loose_.clear();
    size_t total = 0;
    for (int32_t id : filed_) {
        const auto i = size_t(id);
        const Box& b = boxes_[i];
        Cells c = CellsOf(b.lo - Vec3(kMargin), b.hi + Vec3(kMargin));
        cells_[i] = c;
        if (c.x1 - c.x0 >= kMaxSpan || c.z1 - c.z0 >= kMaxSpan) {
            Loosen(id);
            continue;
        }
        state_[i] = kFiled;
        for (int32_t x = c.x0; x <= c.x1; ++x)
            for (int32_t z = c.z0; z <= c.z1; ++z) ++slotStart_[SlotOf(x, z) + 1];
        total += size_t((c.x1 - c.x0 + 1) * (c.z1 - c.z0 + 1));
    }
    for (size_t s = 0; s < slots; ++s) slotStart_[s + 1] += slotStart_[s];
    table_.resize(total);
    // slotStart_[s] is the next free place of slot s while filling; it ends one slot on.
    for (int32_t id : filed_) {
        const auto i = size_t(id);
        if (state_[i] != kFiled) continue;
        const Cells& c = cells_[i];
        for (int32_t x = c.x0; x <= c.x1; ++x)
            for (int32_t z = c.z0; z <= c.z1; ++z) {
                uint32_t flags = (x == c.x0 ? kFirstX : 0) | (z == c.z0 ? kFirstZ : 0);
                table_[size_t(slotStart_[SlotOf(x, z)]++)] = {uint32_t(id) | flags, int16_t(x), int16_t(z)};
            }
    }
    for (size_t s = slots; s > 0; --s) slotStart_[s] = slotStart_[s - 1];
    slotStart_[0] = 0;
    stale_ = false;  // wide boxes stay loose for good
}

}  // namespace eng
