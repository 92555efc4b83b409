/*
 * Supplies the memory for coroutine frames and connects each wait type to the running world's
 * scheduler. A wait hands over its coroutine handle and returns void, so control goes back to
 * whoever resumed the routine, and the scheduler resumes the handle later.
 */
#include "engine/core/routine.h"

#include <cassert>
#include <new>

#include "engine/core/scheduler.h"

namespace eng {

namespace detail {
namespace {
// Coroutine frames by size class of 64 bytes, kept on free lists once made.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};
}  // namespace

void* RoutineAllocate(std::size_t size) {
    // Rounds up to whole granules: 100 bytes gives (100 + 63) / 64 = 2, so the block has 128 bytes
    // and fits any frame of that class.
    std::size_t c = (size + kGranule - 1) / kGranule;
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = g_free[c]) {
        g_free[c] = b->next;
        return b;
    }
    return ::operator new(c * kGranule);
}

void RoutineFree(void* p, std::size_t size) {
    std::size_t c = (size + kGranule - 1) / kGranule;
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    // The link overwrites the dead frame's first bytes, so a free block needs no extra memory.
    b->next = g_free[c];
    g_free[c] = b;
}
}  // namespace detail

namespace {
Scheduler& Current() {
    assert(Scheduler::current && "a routine waited outside a running world");
    return *Scheduler::current;
}
}  // namespace

void Wait::await_suspend(std::coroutine_handle<> h) const { Current().SuspendOnTime(h, seconds); }
void WaitRealtime::await_suspend(std::coroutine_handle<> h) const { Current().SuspendOnRealtime(h, seconds); }
void NextFrame::await_suspend(std::coroutine_handle<> h) const { Current().SuspendOnFrame(h); }
void NextPhysicsStep::await_suspend(std::coroutine_handle<> h) const { Current().SuspendOnPhysics(h); }
void EndOfFrame::await_suspend(std::coroutine_handle<> h) const { Current().SuspendOnEndOfFrame(h); }

}  // namespace eng
