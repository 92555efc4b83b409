// Queued moves: made together when the Update phase ends (or at the next physics step),
// each from the world as it stood, applied in the order they were queued, with no
// allocation in steady frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/alloc_counter.h"

namespace phys_test {
namespace {

// Queues a move for each of its movers, in its order, in every Update while `queueing`;
// notes where the first one stood right after queueing and at LateUpdate.
class Director : public eng::Component {
public:
    std::vector<eng::Ref<eng::CharacterController>> movers;
    std::vector<Vec3> speeds;
    bool queueing = true;
    Vec3 afterQueue{0, 0, 0}, late{0, 0, 0};
    void Update() override {
        if (!queueing) return;
        for (size_t i = 0; i < movers.size(); ++i) movers[i]->QueueSimpleMove(speeds[i]);
        afterQueue = movers[0]->transform().position();
    }
    void LateUpdate() override { late = movers[0]->transform().position(); }
};

// Adds "frame name" to a shared list for each hit its controller reports.
class HitOrder : public eng::Component {
public:
    std::vector<std::string>* heard = nullptr;
    void OnControllerColliderHit(eng::ControllerColliderHit&) override {
        heard->push_back(std::to_string(world().time.frameCount) + " " + gameObject().name);
    }
};

// Counts hits without allocating.
class HitCounter : public eng::Component {
public:
    int hits = 0;
    void OnControllerColliderHit(eng::ControllerColliderHit&) override { ++hits; }
};

// What Leaver does to its object's controller in its Update, after the Director queued.
enum class Leave { Disable, Deactivate, Destroy };

class Leaver : public eng::Component {
public:
    eng::Ref<eng::CharacterController> target;
    Leave how = Leave::Disable;
    void Update() override {
        eng::CharacterController* cc = target.get();
        if (!cc) return;
        switch (how) {
            case Leave::Disable: cc->SetEnabled(false); break;
            case Leave::Deactivate: cc->gameObject().SetActive(false); break;
            case Leave::Destroy: world().Destroy(cc->gameObject()); break;
        }
        target = nullptr;
    }
};

constexpr float kDt = 1.0f / 60;

class QueuedMoveTest : public PhysicsTest {
protected:
    QueuedMoveTest() {
        ENG_COMPONENT(world().registry(), Director);
        ENG_COMPONENT(world().registry(), HitOrder);
        ENG_COMPONENT(world().registry(), HitCounter);
        ENG_COMPONENT(world().registry(), Leaver);
    }
    // A hero standing on a floor; `start` is where.
    eng::CharacterController& StandingHero(Vec3& start) {
        Floor();
        auto& cc = Character("Hero", {0, 0, 0});
        Settle(cc);
        start = cc.transform().position();
        return cc;
    }
    Director& Direct(std::vector<eng::CharacterController*> movers, std::vector<Vec3> speeds) {
        auto& d = Object("Director", {0, 0, 0}).AddComponent<Director>();
        for (auto* cc : movers) d.movers.emplace_back(cc);
        d.speeds = std::move(speeds);
        return d;
    }
};

TEST_F(QueuedMoveTest, AQueuedMoveIsMadeWhenTheUpdatePhaseEnds) {
    Vec3 start;
    auto& cc = StandingHero(start);
    Director& d = Direct({&cc}, {{0, 0, 3}});
    Frames(1, kDt);
    EXPECT_EQ(d.afterQueue, start);
    EXPECT_NEAR(d.late.z - start.z, 3 * kDt, 1e-5f);
    EXPECT_NEAR(d.late.y, start.y, 1e-4f);
    EXPECT_TRUE(cc.isGrounded);
    EXPECT_NEAR(cc.velocity.z, 3, 1e-3f);
}

// Alone, a queued move (queued in FixedUpdate, made at that physics step) goes where
// SimpleMove goes and hears the same, at the same steps.
struct Walk {
    std::vector<Vec3> path;
    std::vector<std::string> heard;
};

Walk WalkIntoAZoneAndAWall(Walker::Way way) {
    auto world = test::MakeWorld(5);
    world->registry().Add<Walker>("TestWalker");
    world->registry().Add<Recorder>("TestRecorder");
    auto object = [&](const std::string& name, Vec3 at) -> eng::GameObject& {
        eng::GameObject& o = world->CreateObject(name);
        o.transform().SetPosition(at);
        return o;
    };
    object("Floor", {0, -0.5f, 0}).AddComponent<eng::BoxCollider>().size = {20, 1, 20};
    object("Wall", {0, 1, 3}).AddComponent<eng::BoxCollider>().size = {4, 2, 0.2f};
    auto& zone = object("Zone", {0, 1, 1.2f}).AddComponent<eng::SphereCollider>();
    zone.isTrigger = true;
    zone.radius = 0.4f;
    eng::GameObject& hero = object("Hero", {0, 0.6f, 0});
    auto& cc = hero.AddComponent<eng::CharacterController>();
    cc.center = {0, 1, 0};
    auto& walker = hero.AddComponent<Walker>();
    walker.velocity = {0.3f, 0, 3};
    walker.way = way;
    auto& rec = hero.AddComponent<Recorder>();
    Walk walk;
    for (int f = 0; f < 90; ++f) {
        world->Step(0.02f);
        walk.path.push_back(hero.transform().position());
        for (const auto& e : rec.log) walk.heard.push_back(std::to_string(f) + " " + e.what + " " + e.other);
        rec.log.clear();
    }
    return walk;
}

TEST(QueuedMoveAlone, GoesWhereSimpleMoveGoesAndHearsTheSameAtTheSameSteps) {
    const Walk simple = WalkIntoAZoneAndAWall(Walker::Way::Simple);
    const Walk queued = WalkIntoAZoneAndAWall(Walker::Way::Queued);
    ASSERT_EQ(queued.path.size(), simple.path.size());
    EXPECT_EQ(std::memcmp(queued.path.data(), simple.path.data(), simple.path.size() * sizeof(Vec3)), 0);
    EXPECT_EQ(queued.heard, simple.heard);
    auto heard = [&](const std::string& what) {
        for (const auto& h : simple.heard)
            if (h.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(heard("enter Zone") && heard("exit Zone") && heard("hit Wall") && heard("hit Floor"));
}

// Three characters meeting head-on and from the side, queued in one order and then in
// the reverse: each move sees the others where they stood, so the positions are the
// same; the hits of each frame come in the order the moves were queued.
TEST(QueuedMoveBatch, TheResultsDoNotDependOnTheOrderOfQueueingAndTheHitsFollowIt) {
    struct Run {
        std::vector<Vec3> positions;
        std::vector<std::string> heard;
    };
    auto run = [](bool reversed) {
        auto world = test::MakeWorld(5);
        ENG_COMPONENT(world->registry(), Director);
        ENG_COMPONENT(world->registry(), HitOrder);
        Run r;
        auto& floor = world->CreateObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<eng::BoxCollider>().size = {20, 1, 20};
        const std::pair<const char*, Vec3> cast[] = {{"A", {0, 0, 0}}, {"B", {0, 0, 1.6f}}, {"C", {1.6f, 0, 0.8f}}};
        const Vec3 speeds[] = {{0, 0, 3}, {0, 0, -3}, {-3, 0, 0}};
        std::vector<eng::CharacterController*> ccs;
        for (const auto& [name, at] : cast) {
            auto& o = world->CreateObject(name);
            o.transform().SetPosition(at + Vec3(0, 0.02f, 0));
            auto& cc = o.AddComponent<eng::CharacterController>();
            cc.center = {0, 1, 0};
            cc.isGrounded = true;
            o.AddComponent<HitOrder>().heard = &r.heard;
            ccs.push_back(&cc);
        }
        auto& d = world->CreateObject("Director").AddComponent<Director>();
        for (int k = 0; k < 3; ++k) {
            const int i = reversed ? 2 - k : k;
            d.movers.emplace_back(ccs[size_t(i)]);
            d.speeds.push_back(speeds[i]);
        }
        for (int f = 0; f < 30; ++f) world->Step(kDt);
        for (auto* cc : ccs) r.positions.push_back(cc->transform().position());
        return r;
    };
    const Run forward = run(false), backward = run(true);
    ASSERT_EQ(forward.positions.size(), 3u);
    EXPECT_EQ(std::memcmp(forward.positions.data(), backward.positions.data(), 3 * sizeof(Vec3)), 0);
    EXPECT_LT(forward.positions[1].z - forward.positions[0].z, 1.2f) << "A and B met";

    // Within each frame, names in queue order: A B C forward, C B A backward.
    auto inQueueOrder = [](const std::vector<std::string>& heard, bool reversed, int& framesWithSeveral) {
        framesWithSeveral = 0;
        std::string frame, last, first;
        for (const std::string& h : heard) {
            const std::string f = h.substr(0, h.find(' ')), name = h.substr(h.find(' ') + 1);
            if (f != frame) {
                frame = f, last = name, first = name;
                continue;
            }
            if (reversed ? name > last : name < last) return false;
            if (name != first && last == first) ++framesWithSeveral;
            last = name;
        }
        return true;
    };
    int several = 0;
    EXPECT_TRUE(inQueueOrder(forward.heard, false, several));
    EXPECT_GT(several, 0) << "some frame has hits of two characters";
    EXPECT_TRUE(inQueueOrder(backward.heard, true, several));
    EXPECT_GT(several, 0);
}

TEST_F(QueuedMoveTest, QueuedTwiceBeforeItsTurnTheMotionsAddUp) {
    Vec3 start;
    auto& cc = StandingHero(start);
    Director& d = Direct({&cc, &cc}, {{0, 0, 2}, {0, 0, 1}});
    Frames(1, kDt);
    EXPECT_NEAR(d.late.z - start.z, 3 * kDt, 1e-5f);
    EXPECT_NEAR(cc.velocity.z, 3, 1e-3f);
}

class QueuedMoveLeaveTest : public QueuedMoveTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(QueuedMoveLeaveTest, AMoveWhoseControllerLeftBeforeItsTurnIsDropped) {
    Vec3 start;
    auto& cc = StandingHero(start);
    Director& d = Direct({&cc}, {{0, 0, 3}});
    auto& leaver = Object("Leaver", {0, 0, 0}).AddComponent<Leaver>();
    leaver.target = &cc;
    leaver.how = GetParam();
    Frames(1, kDt);
    EXPECT_EQ(d.late, start);
    if (GetParam() == Leave::Destroy) return;
    // Back in the world, it is not moved by what was queued before it left.
    d.queueing = false;
    cc.gameObject().SetActive(true);
    cc.SetEnabled(true);
    Frames(2, kDt);
    EXPECT_EQ(cc.transform().position(), start);
}

INSTANTIATE_TEST_SUITE_P(Ways, QueuedMoveLeaveTest, ::testing::Values(Leave::Disable, Leave::Deactivate, Leave::Destroy),
                         [](const auto& tp) {
                             return tp.param == Leave::Disable      ? std::string("Disabled")
                                    : tp.param == Leave::Deactivate ? std::string("Deactivated")
                                                                    : std::string("Destroyed");
                         });

TEST_F(QueuedMoveTest, SteadyFramesOfAQueuedCrowdOnSeveralThreadsAllocateNothing) {
    physics().SetThreads(4);
    Floor();
    Box("Wall", {0, 1, 6}, {30, 2, 0.4f});
    std::vector<HitCounter*> counters;
    for (int i = 0; i < 96; ++i) {
        auto& cc = Character("C" + std::to_string(i), {float(i % 12) * 1.2f - 7, 0.05f, float(i / 12) * 1.2f - 6});
        auto& w = cc.gameObject().AddComponent<Walker>();
        w.velocity = {0.5f * float(i % 3 - 1), 0, 3};
        w.way = Walker::Way::Queued;
        counters.push_back(&cc.gameObject().AddComponent<HitCounter>());
    }
    Frames(300, kDt);  // the crowd reaches the wall and presses on it
    const int hitsBefore = counters.front()->hits;
    const long before = test::AllocationCount();
    Frames(60, kDt);
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_GT(counters.front()->hits, hitsBefore) << "still pressing";
}

}  // namespace
}  // namespace phys_test
