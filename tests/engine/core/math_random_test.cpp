/*
 * Checks the random generator, the conversions between Euler angles and quaternions, parented
 * transforms, and that a whole simulated world repeats from its seed. The first tests call the
 * math directly, and the transform test builds its own world over an in-memory file source. The
 * determinism test makes a fresh world for each run, lets components draw from that world's
 * generator for 300 frames, and reduces the result to one hash to compare.
 */
#include <array>

#include "engine/core/hash.h"
#include "tests/engine/core/core_fixture.h"

namespace coretest {
namespace {

TEST(Random, AWholeRangeIncludesItsStartExcludesItsEndAndGivesTheStartWhenEqual) {
    eng::Random r(7);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        int v = r.Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        // The two ASSERTs above leave the test on a bad draw, so the index stays within 0 to 2; a
        // draw of 4 counts in slot 2.
        ++seen[size_t(v - 2)];
    }
    // 3000 draws over three values average 1000 each, so 800 leaves room for chance but catches a
    // value that is rarely drawn.
    for (int n : seen) EXPECT_GT(n, 800);
    EXPECT_EQ(r.Range(4, 4), 4);
}

TEST(Random, AFloatRangeStaysWithinBothEnds) {
    eng::Random r(3);
    for (int i = 0; i < 1000; ++i) {
        float v = r.Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        // Unlike the whole-number range, the upper end itself is allowed here.
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, OneSeedGivesOneSequence) {
    eng::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // Once a difference is found the short circuit stops drawing from c, while a and b are
        // still compared to the end.
        differs = differs || x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Rotation, EulerAnglesRoundTripAndReadBackInZeroTo360) {
    struct Case {
        eng::Vec3 in, out;
    };
    // Negative angles come back with 360 added, so -10 reads 350, and 370 loses a full turn and
    // reads 10.
    for (Case c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, 0}, {350, 340, 0}}, Case{{0, 370, 0}, {0, 10, 0}},
                   Case{{45, 180, 5}, {45, 180, 5}}}) {
        eng::Vec3 e = eng::EulerAngles(eng::Euler(c.in));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3) << c.in[i];
    }
}

TEST(Rotation, YawTurnsForwardTowardRightAndPitchTowardDown) {
    eng::Vec3 f = eng::Euler(0, 90, 0) * eng::vec3::forward;
    EXPECT_NEAR(f.x, 1, 1e-6);
    eng::Vec3 d = eng::Euler(90, 0, 0) * eng::vec3::forward;
    EXPECT_NEAR(d.y, -1, 1e-6);
    eng::Quat look = eng::LookRotation({1, 0, 1});
    EXPECT_NEAR(eng::EulerAngles(look).y, 45, 1e-3);
}

TEST(Transform, ChildrenFollowTheirParentAndKeepWorldPoseWhenReparented) {
    auto files = std::make_shared<eng::MemoryFileSource>();
    eng::World w({files, 1});
    eng::GameObject& parent = w.CreateObject("Parent");
    eng::GameObject& child = w.CreateObject("Child");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(eng::Euler(0, 90, 0));
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({0, 0, 1});
    eng::Vec3 p = child.transform().position();
    // The parent's 90 degree yaw turns the child's local +z into world +x, so the child stands at
    // 10 + 1 = 11.
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // Without the second argument the world pose is kept: the child takes over the parent's offset
    // and its yaw of 90.
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 11, 1e-5);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90, 1e-3);
}

// Moves by random draws every frame: the world after N frames depends on the seed only.
class Wanderer : public eng::Component {
public:
    void Update() override {
        // A braced list evaluates its items left to right, so the two draws come in a fixed order
        // with any compiler.
        transform().Translate({world().random.Range(-1.f, 1.f), 0, world().random.Range(0, 3)}, eng::Space::World);
        // With 20 wanderers over 300 frames this is tried 6000 times, giving about 120 sparks, so
        // the object count depends on the seed too.
        if (world().random.Range(0, 50) == 0) world().CreateObject("Spark");
    }
};

uint64_t RunWanderers(CoreTest& t, uint64_t seed) {
    t.MakeWorld(seed);
    // The component is registered after MakeWorld because the registry belongs to the world just
    // made.
    ENG_COMPONENT(t.world().registry(), Wanderer);
    for (int i = 0; i < 20; ++i) t.world().CreateObject("W").AddComponent<Wanderer>();
    t.Frames(300);
    return eng::HashWorld(t.world());
}

class Determinism : public CoreTest {};

TEST_F(Determinism, TheSameSeedGivesTheSameWorldHash) {
    uint64_t a = RunWanderers(*this, 5);
    uint64_t b = RunWanderers(*this, 5);
    uint64_t c = RunWanderers(*this, 6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace coretest
