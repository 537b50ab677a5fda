// Routine — a C++20 coroutine that waits and resumes on the frame loop.
//
// Write a routine as a function returning `Routine` and start it with
// `Component::StartRoutine`. It runs at once up to its first `co_await`, then resumes in
// the routine phase of a later frame:
//   co_await NextFrame{};                 the next frame
//   co_await WaitSeconds{0.3f};           the first frame at least 0.3 s of game time later
//   co_await WaitUnscaledSeconds{1.0f};   the same on unscaled time
//   co_await WaitUntil{[&] { ... }};      the first later frame where the predicate holds
//   co_await EndOfFrame{};                the end-of-frame phase of this frame
//   co_await SomeOtherRoutine();          runs the nested routine; resumes when it ends, and
//                                         answers true when it ran to its end, false when an
//                                         exception stopped it (logged by the runtime)
// A routine is stopped (its frame destroyed, locals released) when its component's object
// is deactivated or destroyed, or by StopRoutine.
// GCC 12 destroys a lambda temporary written inside a co_await expression twice when its
// captures have destructors (a shared_ptr, a Ref): capture plain pointers or references, or
// name the wait first (`WaitUntil wait{...}; co_await std::move(wait);`). Frames come from a small
// pool, so starting a routine in steady play does not touch the global heap.
#pragma once

#include <cstdint>
#include <functional>
#include "engine/core/Coroutine.h"

namespace engine {

class Runtime;
class Component;

using RoutineId = std::uint64_t;

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitUnscaledSeconds {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct EndOfFrame {};

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    UnscaledSeconds,
    Until,
    EndOfFrame,
    Child
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        Runtime* runtime = nullptr;
        RoutineId id = 0;
        WaitKind wait = WaitKind::None;
        std::int64_t frameSet = 0;
        double wakeAt = 0.0;
        std::function<bool()> predicate;
        /// An exception ended the body (it is logged, not passed on).
        bool failed = false;
        /// The nested routine this one awaited last ended by an exception.
        bool childFailed = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        struct ChildAwaiter {
            promise_type* parent;
            Handle child;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(coro::coroutine_handle<>) noexcept;
            /// True when the nested routine ran to its end.
            bool await_resume() const noexcept { return !parent->childFailed; }
        };

        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(WaitUnscaledSeconds w);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(EndOfFrame);
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) {
                handle_.destroy();
            }
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    /// Hands the coroutine to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
