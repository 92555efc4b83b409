/*
 * Checks when routines resume and what ends them. Waiter's coroutines note the time, the frame or
 * a text when they pass a wait, and the tests start them, run a known number of frames and read
 * those notes. RoutineTest registers Waiter and puts one on an object, so each test begins with a
 * single idle component. The last test uses the fixture's Probe and its trace instead, to check
 * delayed calls by name.
 */
#include "tests/engine/core/core_fixture.h"

#include <algorithm>

namespace coretest {
namespace {

class Waiter : public eng::Component {
public:
    // The value -1 means "not resumed yet", which no real resume time or frame number here can
    // equal.
    float resumedAt = -1;
    int resumedFrame = -1;
    float realResumedAt = -1;
    int steps = 0;
    std::vector<std::string> order;

    eng::Routine WaitGame(float seconds) {
        co_await eng::Wait(seconds);
        resumedAt = world().time.time;
        resumedFrame = world().time.frameCount;
    }
    eng::Routine WaitReal(float seconds) {
        co_await eng::WaitRealtime(seconds);
        realResumedAt = world().time.unscaledTime;
    }
    // This never returns by itself, so a step count that stops growing proves that something else
    // ended the routine.
    eng::Routine CountFrames() {
        for (;;) {
            ++steps;
            co_await eng::NextFrame();
        }
    }
    eng::Routine Inner() {
        order.push_back("inner start");
        co_await eng::Wait(0.05f);
        order.push_back("inner end");
    }
    eng::Routine Outer() {
        order.push_back("outer start");
        co_await Inner();
        order.push_back("outer end");
    }
    eng::Routine Blink() {
        order.push_back("blink");
        co_await eng::Wait(1.0f);
        order.push_back("blink end");
    }
    // Blink is the one routine listed here, and the test by name starts it through this entry; the
    // others are started from the routine object they return.
    static void Reflect(eng::Reflector<Waiter>& r) { ENG_METHODS(r, Blink); }
};

class RoutineTest : public CoreTest {
protected:
    RoutineTest() {
        ENG_COMPONENT(world().registry(), Waiter);
        obj = &world().CreateObject("W");
        w = &obj->AddComponent<Waiter>();
    }
    // Both are plain pointers to things the world holds, so they are not to be used once the
    // object is destroyed.
    eng::GameObject* obj;
    Waiter* w;
};

TEST_F(RoutineTest, AWaitResumesAtTheFirstFrameAtOrAfterItsGameTime) {
    w->StartRoutine(w->WaitGame(0.1f));
    // Five frames are 0.083 s, still short of the wait.
    Frames(5);
    EXPECT_EQ(w->resumedAt, -1);
    Frames(1);  // 6 frames of 1/60 s = 0.1 s
    EXPECT_EQ(w->resumedFrame, 6);
    EXPECT_NEAR(w->resumedAt, 0.1f, 1e-4);
}

TEST_F(RoutineTest, StartingARoutineRunsItToItsFirstWaitAtOnce) {
    w->StartRoutine(w->Outer());
    EXPECT_EQ(w->order, (std::vector<std::string>{"outer start", "inner start"}));
    // Three frames are the inner wait of 0.05 s, and the outer routine goes on in the same frame
    // in which the inner one ends.
    Frames(3);
    EXPECT_EQ(w->order, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, GameTimeWaitsStopWhileTheTimeScaleIsZeroAndRealtimeWaitsDoNot) {
    w->StartRoutine(w->WaitGame(0.1f));
    w->StartRoutine(w->WaitReal(0.1f));
    world().time.timeScale = 0;
    Frames(30);
    EXPECT_EQ(w->resumedAt, -1);
    // The 30 frames are 0.5 s of real time, but the routine must have resumed at 0.1 s, not at the
    // end.
    EXPECT_NEAR(w->realResumedAt, 0.1f, 1e-4);
    world().time.timeScale = 1;
    Frames(6);
    // Game time stood still during the pause, so six more frames bring it to 0.1 s and the full
    // wait is still served.
    EXPECT_NEAR(w->resumedAt, 0.1f, 1e-4);
}

TEST_F(RoutineTest, AZeroWaitResumesAtTheNextFrame) {
    w->StartRoutine(w->WaitGame(0));
    // Even a wait of zero suspends the routine; it does not run on within StartRoutine.
    EXPECT_EQ(w->resumedFrame, -1);
    Frames(1);
    EXPECT_EQ(w->resumedFrame, 1);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObjectAndWhenItIsDeactivated) {
    w->StartRoutine(w->CountFrames());
    Frames(3);
    EXPECT_EQ(w->steps, 4);  // once at start, then once per frame
    obj->SetActive(false);
    // Activating the object again does not bring its routines back, so the count stays at 4.
    obj->SetActive(true);
    Frames(3);
    EXPECT_EQ(w->steps, 4);
    eng::RoutineId id = w->StartRoutine(w->CountFrames());
    EXPECT_TRUE(w->IsRunning(id));
    world().Destroy(*obj);
    Frames(1);
    // Zero also shows that the routine ended by the deactivation above is gone from the scheduler,
    // not just paused.
    EXPECT_EQ(world().scheduler().runningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    w->StartRoutine(w->CountFrames());
    w->SetEnabled(false);
    Frames(2);
    // One step at the start and one in each of the two frames, although the component is disabled.
    EXPECT_EQ(w->steps, 3);
}

TEST_F(RoutineTest, RoutinesStartAndStopByName) {
    EXPECT_TRUE(w->StartRoutine("Blink"));
    EXPECT_EQ(w->order, (std::vector<std::string>{"blink"}));
    w->StopRoutine("Blink");
    // 70 frames are about 1.17 s, past Blink's one-second wait, so a routine still alive would
    // have added "blink end".
    Frames(70);
    EXPECT_EQ(w->order, (std::vector<std::string>{"blink"}));
    EXPECT_FALSE(w->StartRoutine("NoSuchRoutine"));
}

TEST_F(RoutineTest, InvokeCallsTheOperationAfterItsDelay) {
    eng::GameObject& o = world().CreateObject("I");
    Probe& p = o.AddComponent<Probe>();
    p.Invoke("Activate", 0.25f);
    EXPECT_TRUE(p.IsInvoking("Activate"));
    // 14 frames are 0.233 s and 16 are 0.267 s. The frame at exactly 0.25 s is not checked, as
    // rounding could put it on either side.
    Frames(14);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "I:Activate"), 0);
    Frames(2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "I:Activate"), 1);
    EXPECT_FALSE(p.IsInvoking("Activate"));
}

}  // namespace
}  // namespace coretest
