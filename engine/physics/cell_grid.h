#pragma once
// A uniform grid over x and z for the physics things that move (characters, rigid
// bodies, triggers): finding the boxes that touch a query box costs the same however
// many there are, where a tree's cost grows with its depth and with the cache misses of
// walking it.
//
// Every physics step the grid is filed anew into one table sorted by cell, each box
// grown by a margin, so a cell's boxes lie side by side in memory. A box that moves out
// of the cells it was filed in before the next filing (or that came since, or spans
// many cells) is kept on a short loose list that queries look through. The table has a
// fixed number of slots, so a large world costs no more memory: cells sharing a slot
// share its stretch of the table.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class CellGrid {
public:
    CellGrid();
    // id: a small index (a body's); key: a value handed back with it (its order).
    void Insert(int32_t id, uint64_t key, Vec3 lo, Vec3 hi);
    void Move(int32_t id, Vec3 lo, Vec3 hi);
    void Remove(int32_t id);
    void Rebuild();  // files every box anew, when one has come or moved out of its cells
    int size() const { return int(filed_.size()); }

    // Calls fn(id, key) once for each box touching [lo, hi].
    template <class Fn>
    void Query(Vec3 lo, Vec3 hi, Fn&& fn) const;
    // Calls fn(id, key) once for each box the ray from origin along the unit dir meets within reach.
    template <class Fn>
    void Ray(Vec3 origin, Vec3 dir, float reach, Fn&& fn) const;

private:
    static constexpr float kCell = 1.5f;    // metres
    static constexpr float kMargin = 0.25f;  // a box may move this far before it is loose
    static constexpr int kSlotBits = 13;
    static constexpr int kMaxSpan = 8;  // cells a side; wider boxes stay loose
    static constexpr uint32_t kFirstX = 1u << 30, kFirstZ = 1u << 31, kIdBits = kFirstX - 1;

    enum State : uint8_t { kAbsent, kFiled, kLoose };
    struct Box {
        Vec3 lo, hi;
    };
    struct Cells {
        int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    };
    struct Entry {
        uint32_t id;  // with kFirstX / kFirstZ: the box's first cell along that axis
        int16_t cx, cz;
    };

    static int32_t CellOf(float v);
    static Cells CellsOf(Vec3 lo, Vec3 hi);
    static uint32_t SlotOf(int32_t x, int32_t z) {
        uint32_t h = uint32_t(x) * 0x9E3779B1u + uint32_t(z) * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        return h & ((1u << kSlotBits) - 1);
    }
    static bool Touch(const Box& b, Vec3 lo, Vec3 hi) {
        return !(b.hi.x < lo.x || b.hi.y < lo.y || b.hi.z < lo.z || b.lo.x > hi.x || b.lo.y > hi.y || b.lo.z > hi.z);
    }
    static bool RayMeets(Vec3 origin, Vec3 inverse, float reach, const Box& b);
    void Loosen(int32_t id);

    std::vector<int32_t> slotStart_;  // where each slot's stretch of table_ begins; one more at the end
    std::vector<Entry> table_;
    // By id:
    std::vector<Box> boxes_;
    std::vector<uint64_t> keys_;
    std::vector<Cells> cells_;  // where it was filed (margin included)
    std::vector<uint8_t> state_;
    std::vector<int32_t> filedAt_;  // in filed_

    std::vector<int32_t> filed_;  // every id present
    std::vector<int32_t> loose_;
    bool stale_ = false;  // a box is loose that filing would place
};

template <class Fn>
void CellGrid::Query(Vec3 lo, Vec3 hi, Fn&& fn) const {
    if (filed_.empty()) return;
    for (int32_t id : loose_)
        if (Touch(boxes_[size_t(id)], lo, hi)) fn(id, keys_[size_t(id)]);
    const int32_t qx0 = CellOf(lo.x), qx1 = CellOf(hi.x), qz0 = CellOf(lo.z), qz1 = CellOf(hi.z);
    if (int64_t(qx1 - qx0 + 1) * int64_t(qz1 - qz0 + 1) > int64_t(filed_.size())) {
        // Wider than what is filed: looking at each box is cheaper.
        for (int32_t id : filed_)
            if (state_[size_t(id)] == kFiled && Touch(boxes_[size_t(id)], lo, hi)) fn(id, keys_[size_t(id)]);
        return;
    }
    for (int32_t x = qx0; x <= qx1; ++x)
        for (int32_t z = qz0; z <= qz1; ++z) {
            const uint32_t slot = SlotOf(x, z);
            const Entry* e = table_.data() + slotStart_[slot];
            const Entry* end = table_.data() + slotStart_[slot + 1];
            for (; e != end; ++e) {
                if (e->cx != int16_t(x) || e->cz != int16_t(z)) continue;
                // A box in several cells is reported from the first cell both share.
                if ((!(e->id & kFirstX) && x != qx0) || (!(e->id & kFirstZ) && z != qz0)) continue;
                const auto id = int32_t(e->id & kIdBits);
                if (state_[size_t(id)] != kFiled || !Touch(boxes_[size_t(id)], lo, hi)) continue;
                fn(id, keys_[size_t(id)]);
            }
        }
}

template <class Fn>
void CellGrid::Ray(Vec3 origin, Vec3 dir, float reach, Fn&& fn) const {
    if (filed_.empty()) return;
    const Vec3 end = origin + dir * reach;
    Vec3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == 0 ? 1e30f : 1 / dir[i];
    const Vec3 lo = glm::min(origin, end), hi = glm::max(origin, end);
    const int32_t qx0 = CellOf(lo.x), qx1 = CellOf(hi.x), qz0 = CellOf(lo.z), qz1 = CellOf(hi.z);
    if (int64_t(qx1 - qx0 + 1) * int64_t(qz1 - qz0 + 1) > 16) {
        // A long ray: test each box.
        for (int32_t id : filed_)
            if (RayMeets(origin, inverse, reach, boxes_[size_t(id)])) fn(id, keys_[size_t(id)]);
        return;
    }
    Query(lo, hi, [&](int32_t id, uint64_t key) {
        if (RayMeets(origin, inverse, reach, boxes_[size_t(id)])) fn(id, key);
    });
}

}  // namespace eng
