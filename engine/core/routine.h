#pragma once
// Timed routines on C++20 coroutines.
//
// A routine is a member function of a component that returns Routine and awaits
// Wait, WaitRealtime, NextFrame, NextPhysicsStep, EndOfFrame or another Routine.
// Start it with Component::StartRoutine: it runs at once up to its first wait.
// It belongs to the component's object and ends with it (or StopAllRoutines).
// Coroutine frames come from a pool: a routine costs no heap allocation once
// the pool has grown to the steady-state number of routines.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace eng {

namespace detail {
void* RoutineAllocate(std::size_t size);
void RoutineFree(void* p, std::size_t size);
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        static void* operator new(std::size_t size) { return detail::RoutineAllocate(size); }
        static void operator delete(void* p, std::size_t size) { detail::RoutineFree(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Awaiting a routine runs it to its end, then the awaiting routine goes on.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

    Handle Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return bool(h_); }

private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// What a routine waits for. Each registers the running routine with the world's scheduler.
struct Wait {  // seconds of game time; stops while the time scale is 0; <= 0 means next frame
    explicit Wait(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitRealtime {  // seconds of unscaled time (the sum of unscaled frame steps)
    explicit WaitRealtime(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {  // resumes after the next frame's Update
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct NextPhysicsStep {  // resumes after the next physics step
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {  // resumes after this frame's interface pass
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
