// The world counts transform changes and lists the changed transforms, each once, for
// the physics world to sync only what moved.
#include "tests/engine/core/core_fixture.h"

namespace coretest {
namespace {

class TransformChangesTest : public CoreTest {
protected:
    // Taking the list also empties it, so a second call right after returns nothing.
    std::vector<eng::Transform*> Take() {
        std::vector<eng::Transform*> out;
        world().TakeChangedTransforms(out);
        return out;
    }
};

TEST_F(TransformChangesTest, EveryChangeCountsAndEachChangedTransformIsListedOnce) {
    eng::GameObject& a = world().CreateObject("A");
    eng::GameObject& b = world().CreateObject("B");
    // Drops whatever creating the objects put on the list, so that only the changes below are
    // seen.
    Take();
    const uint64_t before = world().transformChanges();
    b.transform().SetLocalPosition({1, 0, 0});
    a.transform().SetLocalRotation(eng::Euler({0, 90, 0}));
    b.transform().SetLocalScale({2, 2, 2});
    a.transform().SetParent(&b.transform());
    // Four calls must add at least four; the bound is open above, so a call may count more than
    // once.
    EXPECT_GT(world().transformChanges(), before + 3);
    // The order is that of each transform's first change: b moved first, and its later scale
    // change adds no second entry.
    EXPECT_EQ(Take(), (std::vector<eng::Transform*>{&b.transform(), &a.transform()}));
    EXPECT_TRUE(Take().empty());

    // Reading changes nothing.
    const uint64_t now = world().transformChanges();
    (void)a.transform().position();
    EXPECT_EQ(world().transformChanges(), now);
}

TEST_F(TransformChangesTest, AFreedObjectLeavesAGapInTheList) {
    eng::GameObject& a = world().CreateObject("A");
    eng::GameObject& b = world().CreateObject("B");
    Take();
    a.transform().SetLocalPosition({1, 0, 0});
    b.transform().SetLocalPosition({2, 0, 0});
    world().Destroy(a);
    world().Step(0.02f);
    // The freed transform's entry turns to null instead of being removed, so whoever walks the
    // list must check for null.
    EXPECT_EQ(Take(), (std::vector<eng::Transform*>{nullptr, &b.transform()}));
}

}  // namespace
}  // namespace coretest
