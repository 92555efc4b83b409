/*
 * Runs component routines and delayed operation calls. Start puts a routine in a slot and Run
 * resumes it; on a wait, Register records the innermost coroutine in that slot and queues the slot
 * in one of the waiting lists. The Resume methods walk those lists at their point of the frame and
 * call Run again, until Finish frees the slot. Queue entries and ids carry the slot's generation,
 * so those left over from an earlier use are recognised and ignored.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace eng {

Scheduler* Scheduler::current = nullptr;

Scheduler::~Scheduler() {
    // Destroying the root is enough: a routine being awaited is held by a Routine object in its
    // parent's frame and goes with it.
    for (auto& s : slots_)
        if (s.used && s.root) s.root.destroy();
}

// Inside a physics step, a new Wait counts from the fixed clock instead of the frame clock.
double Scheduler::Now() const { return time_.inFixedStep ? time_.fixedTimeExact : time_.timeExact; }

RoutineId Scheduler::Start(Component& owner, Routine routine, std::string name) {
    Routine::Handle h = routine.Release();
    // An empty routine gets id 0, which Stop and IsRunning treat as no routine.
    if (!h) return 0;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.root = h;
    s.leaf = h;
    s.owner = &owner;
    s.name = std::move(name);
    s.used = true;
    s.running = false;
    s.stopRequested = false;
    // Read before Run, which may finish the routine and raise the generation. The returned id is
    // then already stale, and IsRunning answers false for it.
    uint32_t gen = s.generation;
    owner.routines_.push_back(slot);
    ++running_;
    Run(slot);
    return MakeId(slot, gen);
}

void Scheduler::Run(uint32_t slot) {
    // Runs nest when a routine starts another one, so the outer slot is put back afterwards for
    // its own next wait to register under.
    uint32_t previous = currentSlot_;
    currentSlot_ = slot;
    slots_[slot].running = true;
    std::coroutine_handle<> leaf = slots_[slot].leaf;
    leaf.resume();
    Slot& s = slots_[slot];  // the vector may have grown while the routine ran
    s.running = false;
    currentSlot_ = previous;
    // An error in an awaited routine is rethrown in its parent, so one that nobody caught ends up
    // in the root's promise. It is logged before Finish, which clears the owner.
    if (s.root.done()) {
        if (auto err = s.root.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                log_.Error("A routine of " + s.owner->gameObject().name + " failed: " + e.what());
            } catch (...) {
                log_.Error("A routine of " + s.owner->gameObject().name + " failed");
            }
        }
        Finish(slot);
    } else if (s.stopRequested) {
        Finish(slot);
    }
}

void Scheduler::Finish(uint32_t slot) {
    Slot& s = slots_[slot];
    assert(s.used);
    Routine::Handle root = s.root;
    auto& owned = s.owner->routines_;
    if (auto it = std::find(owned.begin(), owned.end(), slot); it != owned.end()) {
        *it = owned.back();
        owned.pop_back();
    }
    s.used = false;
    s.root = {};
    s.leaf = {};
    s.owner = nullptr;
    s.name.clear();
    // Makes old ids and queue entries stale. Generation 0 is skipped on wraparound.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(slot);
    --running_;
    root.destroy();  // last: destroying frames may run destructors that start or stop routines
}

void Scheduler::Stop(RoutineId id) {
    uint32_t slot = uint32_t(id), gen = uint32_t(id >> 32);
    if (slot == 0 || slot >= slots_.size()) return;
    Slot& s = slots_[slot];
    if (!s.used || s.generation != gen) return;
    // A coroutine that is executing must not be destroyed, so a routine that stops itself goes on
    // to its next wait or its end, and Run finishes it there.
    if (s.running) s.stopRequested = true;
    else Finish(slot);
}

void Scheduler::StopNamed(Component& owner, std::string_view name) {
    // Finish fills the gap with the last element, which a backward walk has already visited. The
    // bounds check is needed because destroying a frame can stop further routines and shorten the
    // list.
    for (size_t i = owner.routines_.size(); i-- > 0;) {
        if (i >= owner.routines_.size()) continue;
        uint32_t slot = owner.routines_[i];
        if (slots_[slot].name == name) Stop(MakeId(slot, slots_[slot].generation));
    }
}

void Scheduler::StopAll(Component& owner) {
    for (size_t i = owner.routines_.size(); i-- > 0;) {
        if (i >= owner.routines_.size()) continue;
        uint32_t slot = owner.routines_[i];
        Stop(MakeId(slot, slots_[slot].generation));
    }
}

bool Scheduler::IsRunning(RoutineId id) const {
    uint32_t slot = uint32_t(id), gen = uint32_t(id >> 32);
    return slot != 0 && slot < slots_.size() && slots_[slot].used && slots_[slot].generation == gen &&
           !slots_[slot].stopRequested;
}

// ---- Waiting -------------------------------------------------------------------------

void Scheduler::Register(std::vector<Waiting>& list, std::coroutine_handle<> leaf, double until) {
    assert(currentSlot_ != 0 && "a routine must be started with StartRoutine before it waits");
    Slot& s = slots_[currentSlot_];
    // The leaf may be a nested routine, while the slot's root stays the outermost one. Run resumes
    // the leaf, and its end passes control up to the parent.
    s.leaf = leaf;
    list.push_back({currentSlot_, s.generation, until});
}

void Scheduler::SuspendOnTime(std::coroutine_handle<> leaf, float seconds) {
    if (seconds <= 0) Register(onFrame_, leaf, 0);
    else Register(onTime_, leaf, Now() + double(seconds));
}
void Scheduler::SuspendOnRealtime(std::coroutine_handle<> leaf, float seconds) {
    if (seconds <= 0) Register(onFrame_, leaf, 0);
    else Register(onRealtime_, leaf, time_.unscaledTimeExact + double(seconds));
}
void Scheduler::SuspendOnFrame(std::coroutine_handle<> leaf) { Register(onFrame_, leaf, 0); }
void Scheduler::SuspendOnPhysics(std::coroutine_handle<> leaf) { Register(onPhysics_, leaf, 0); }
void Scheduler::SuspendOnEndOfFrame(std::coroutine_handle<> leaf) { Register(onEndOfFrame_, leaf, 0); }

// Stopped routines are not searched for in the waiting lists; their entries fail this test at the
// next walk and are dropped.
bool Scheduler::Alive(const Waiting& w) const {
    const Slot& s = slots_[w.slot];
    return s.used && s.generation == w.generation && !s.stopRequested && !s.owner->gameObject().destroying();
}

void Scheduler::ResumeList(std::vector<Waiting>& list, const double* clock) {
    if (list.empty()) return;
    // Routines that wait again while this list is walked wait for the next walk.
    scratch_.swap(list);
    for (size_t i = 0; i < scratch_.size(); ++i) {
        Waiting w = scratch_[i];
        if (!Alive(w)) continue;
        // A Wait(0.5f) begun at 2.0 has until 2.5 and goes back on the list until the clock plus
        // kTimeSlack reaches 2.5.
        if (clock && *clock + kTimeSlack < w.until) {
            list.push_back(w);
            continue;
        }
        Run(w.slot);
    }
    scratch_.clear();
}

void Scheduler::ResumeAfterPhysicsStep() { ResumeList(onPhysics_, nullptr); }

void Scheduler::ResumeTimedAndNextFrame() {
    double now = time_.timeExact;
    double real = time_.unscaledTimeExact;
    // The frame list goes first, so a routine resumed from a timed list that then awaits NextFrame
    // stays queued until the next call.
    ResumeList(onFrame_, nullptr);
    ResumeList(onTime_, &now);
    ResumeList(onRealtime_, &real);

    if (invokes_.empty()) return;
    // The calls below may invoke again and grow invokes_, so the walk uses the swapped-out list
    // and new entries wait for the next call.
    invokeScratch_.swap(invokes_);
    for (const Pending& p : invokeScratch_) {
        // The owner is kept as a handle, so a pending call whose component no longer resolves is
        // dropped.
        auto* c = static_cast<Component*>(ObjectTable::current->Resolve(p.owner));
        if (!c || c->gameObject().destroying()) continue;
        if (now + kTimeSlack < p.due) {
            invokes_.push_back(p);
            continue;
        }
        Arg arg;
        ConvertArg({}, p.method->param, arg);
        p.method->call(*c, arg);
    }
    invokeScratch_.clear();
}

void Scheduler::ResumeEndOfFrame() { ResumeList(onEndOfFrame_, nullptr); }

// ---- Invoke ----------------------------------------------------------------------------

void Scheduler::Invoke(Component& owner, const MethodInfo& method, float delay) {
    // A negative delay counts as 0. The method is kept by address and must outlive the pending
    // call.
    invokes_.push_back({owner.handle(), &method, time_.timeExact + double(std::max(0.0f, delay))});
}

void Scheduler::CancelInvoke(Component& owner, std::string_view name) {
    // An empty name matches every pending call of the owner.
    std::erase_if(invokes_, [&](const Pending& p) {
        return p.owner == owner.handle() && (name.empty() || p.method->name == name);
    });
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Pending& p) {
        return p.owner == owner.handle() && (name.empty() || p.method->name == name);
    });
}

}  // namespace eng
