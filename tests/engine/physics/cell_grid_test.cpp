/*
 * Checks the grid that finds boxes by place against answers worked out without it. The first test
 * keeps a plain map of the same boxes, applies each change to both, and compares queries with a
 * search through the whole map. The second lays boxes in a row, so the number a ray should meet
 * can be counted by hand.
 */
#include "engine/physics/cell_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/random.h"

namespace {

using eng::Vec3;

struct Box {
    Vec3 lo, hi;
};

// Boxes are apart if they are apart on any one axis. Faces that just meet count as touching, and
// the grid has to agree on that edge.
bool Touch(const Box& b, Vec3 lo, Vec3 hi) {
    return !(b.hi.x < lo.x || b.hi.y < lo.y || b.hi.z < lo.z || b.lo.x > hi.x || b.lo.y > hi.y || b.lo.z > hi.z);
}

Box RandomBox(eng::Random& r, float field, float largest) {
    Vec3 c{r.Range(-field, field), r.Range(-2.0f, 2.0f), r.Range(-field, field)};
    Vec3 half{r.Range(0.05f, largest), r.Range(0.05f, 1.0f), r.Range(0.05f, largest)};
    return {c - half, c + half};
}

// Random filings, small and large moves, removals and refilings, each followed by
// queries checked against looking at every box: every touching box once, nothing else.
TEST(CellGrid, FindsExactlyTheTouchingBoxesOnceThroughMovesRemovalsAndRefilings) {
    // A fixed seed, so a failing round comes back the same on the next run.
    eng::Random r(11);
    eng::CellGrid grid;
    std::map<int32_t, Box> live;
    int32_t nextId = 0;
    for (int round = 0; round < 400; ++round) {
        // About 35% of the rounds insert, 45% move, 13% remove and 7% rebuild. An empty map forces
        // an insert, because the other branches pick an existing box.
        float pick = r.Range(0.0f, 1.0f);
        if (pick < 0.35f || live.empty()) {
            // Mostly small boxes, some spanning many cells, a few beyond the grid's span.
            float largest = pick < 0.05f ? 30.0f : pick < 0.1f ? 6.0f : 1.0f;
            Box b = RandomBox(r, 20, largest);
            // The key is ten times the id, so the query can tell whether each id came back with
            // its own key.
            grid.Insert(nextId, uint64_t(nextId) * 10, b.lo, b.hi);
            live[nextId++] = b;
        } else if (pick < 0.8f) {
            auto it = std::next(live.begin(), r.Range(0, int(live.size())));
            // A step's worth of motion, or a jump across the field.
            Vec3 d = pick < 0.7f ? Vec3(r.Range(-0.3f, 0.3f), 0, r.Range(-0.3f, 0.3f))
                                 : Vec3(r.Range(-15.0f, 15.0f), 0, r.Range(-15.0f, 15.0f));
            it->second.lo += d;
            it->second.hi += d;
            grid.Move(it->first, it->second.lo, it->second.hi);
        } else if (pick < 0.93f) {
            auto it = std::next(live.begin(), r.Range(0, int(live.size())));
            grid.Remove(it->first);
            live.erase(it);
        } else {
            grid.Rebuild();
        }
        ASSERT_EQ(grid.size(), int(live.size()));
        for (int q = 0; q < 8; ++q) {
            Box query = RandomBox(r, 20, q == 7 ? 40.0f : 3.0f);  // the last one wider than the field
            std::vector<int32_t> found, expected;
            grid.Query(query.lo, query.hi, [&](int32_t id, uint64_t key) {
                EXPECT_EQ(key, uint64_t(id) * 10);
                found.push_back(id);
            });
            for (auto& [id, b] : live)
                if (Touch(b, query.lo, query.hi)) expected.push_back(id);
            // Only the found ids need sorting, as the map already runs in id order. A box reported
            // twice stays in the list twice and fails the comparison.
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "round " << round << " query " << q;
        }
    }
}

TEST(CellGrid, RaysFindTheBoxesAlongThemShortOrLong) {
    eng::CellGrid grid;
    for (int i = 0; i < 20; ++i) grid.Insert(i, uint64_t(i), {float(i) * 3, 0, -0.5f}, {float(i) * 3 + 1, 1, 0.5f});
    grid.Rebuild();
    grid.Insert(20, 20, {0, 5, -0.5f}, {1, 6, 0.5f});  // above the ray, not yet filed
    struct Case {
        float reach;
        int hits;
    };
    // The ray starts at x = -1 and box i covers 3i to 3i + 1. A reach of 4.5 ends at 3.5 and meets
    // boxes 0 and 1, and 7.5 ends at 6.5 and adds box 2.
    for (Case c : {Case{4.5f, 2}, Case{7.5f, 3}, Case{1000, 20}}) {
        std::vector<int32_t> found;
        grid.Ray({-1, 0.5f, 0}, {1, 0, 0}, c.reach, [&](int32_t id, uint64_t) { found.push_back(id); });
        std::sort(found.begin(), found.end());
        ASSERT_EQ(int(found.size()), c.hits) << "reach " << c.reach;
        for (int i = 0; i < c.hits; ++i) EXPECT_EQ(found[size_t(i)], i);
    }
}

}  // namespace
