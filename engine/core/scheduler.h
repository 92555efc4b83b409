#pragma once
// Runs the world's routines and delayed operations (Invoke). Routines wait in
// one list per kind of wake-up; each list is walked at its fixed point of the frame.
#include <coroutine>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/message.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {

class Log;
struct Time;
struct MethodInfo;

class Scheduler {
public:
    Scheduler(Time& time, Log& log) : time_(time), log_(log) {}
    ~Scheduler();

    RoutineId Start(Component& owner, Routine routine, std::string name = {});
    void Stop(RoutineId id);
    void StopNamed(Component& owner, std::string_view name);
    void StopAll(Component& owner);
    bool IsRunning(RoutineId id) const;
    size_t runningCount() const { return running_; }

    void Invoke(Component& owner, const MethodInfo& method, float delay);
    void CancelInvoke(Component& owner, std::string_view name = {});  // empty: all of owner's
    bool IsInvoking(const Component& owner, std::string_view name) const;

    // Frame points.
    void ResumeAfterPhysicsStep();
    void ResumeTimedAndNextFrame();  // after Update
    void ResumeEndOfFrame();         // after the interface pass

    // Used by the awaitables.
    static Scheduler* current;
    void SuspendOnTime(std::coroutine_handle<> leaf, float seconds);
    void SuspendOnRealtime(std::coroutine_handle<> leaf, float seconds);
    void SuspendOnFrame(std::coroutine_handle<> leaf);
    void SuspendOnPhysics(std::coroutine_handle<> leaf);
    void SuspendOnEndOfFrame(std::coroutine_handle<> leaf);

private:
    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> leaf;  // the innermost awaiting routine
        Component* owner = nullptr;
        std::string name;
        uint32_t generation = 1;
        bool used = false;
        bool running = false;        // inside resume: stopping waits until it returns
        bool stopRequested = false;
    };
    struct Waiting {
        uint32_t slot;
        uint32_t generation;
        double until;
    };
    struct Pending {
        Handle owner;
        const MethodInfo* method;
        double due;
    };
    void Run(uint32_t slot);
    void Finish(uint32_t slot);
    void Register(std::vector<Waiting>& list, std::coroutine_handle<> leaf, double until);
    bool Alive(const Waiting& w) const;
    void ResumeList(std::vector<Waiting>& list, const double* clock);
    double Now() const;
    static RoutineId MakeId(uint32_t slot, uint32_t gen) { return (uint64_t(gen) << 32) | slot; }

    Time& time_;
    Log& log_;
    std::vector<Slot> slots_{1};  // slot 0 unused
    std::vector<uint32_t> free_;
    size_t running_ = 0;
    uint32_t currentSlot_ = 0;
    std::vector<Waiting> onTime_, onRealtime_, onFrame_, onPhysics_, onEndOfFrame_;
    std::vector<Waiting> scratch_;
    std::vector<Pending> invokes_, invokeScratch_;
};

}  // namespace eng
