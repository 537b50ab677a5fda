/*
 * Backs the coroutine promise with pooled frame memory, wait bookkeeping and exception logging.
 * Awaiting a wait type stores its kind, the current frame number and, where needed, a wake time or
 * predicate; nothing is resumed here. These steps read the runtime's clock, so the promise's
 * runtime pointer must be set before the body reaches its first wait.
 */
#include "engine/core/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Coroutine frames are recycled through per-size free lists (64-byte classes up to 2 KiB):
// a train's stop routine starts many times a minute and should not hit the heap each time.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 32;

// The link is written into the free block itself, so the lists need no memory of their own.
struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClasses>& FreeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}

// Rounds up to whole classes: 100 bytes give (100 + 63) / 64 = 2, a 128-byte block.
std::size_t ClassOf(std::size_t size) {
    return (size + kClassSize - 1) / kClassSize;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    // Sizes above 1984 bytes reach class 32 or more and bypass the lists; delete must make the
    // same test.
    if (cls >= kClasses) {
        return ::operator new(size);
    }
    auto& head = FreeLists()[cls];
    if (head != nullptr) {
        FreeNode* node = head;
        head = node->next;
        return node;
    }
    // Allocates the full class size, not the requested one, so the block can later serve any frame
    // of its class.
    return ::operator new(cls* kClassSize);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* node = static_cast<FreeNode*>(p);
    node->next = FreeLists()[cls];
    FreeLists()[cls] = node;
}

void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        // Rethrows the exception in flight so that the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    frameSet = runtime->Clock().FrameCount();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Seconds;
    frameSet = runtime->Clock().FrameCount();
    wakeAt = runtime->Clock().TimeAsDouble() + static_cast<double>(w.seconds);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUnscaledSeconds w) {
    wait = WaitKind::UnscaledSeconds;
    frameSet = runtime->Clock().FrameCount();
    // Measured on the unscaled clock, so the wait still runs out while the time scale is 0.
    wakeAt = runtime->Clock().UnscaledTimeAsDouble() + static_cast<double>(w.seconds);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    frameSet = runtime->Clock().FrameCount();
    predicate = std::move(w.predicate);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    frameSet = runtime->Clock().FrameCount();
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    // Release empties the Routine, so its destructor no longer destroys the coroutine frame.
    return ChildAwaiter{this, child.Release()};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(coro::coroutine_handle<>) noexcept {
    // Clears the result of an earlier child. It must come before the start, since the new child
    // may end during that call.
    parent->childFailed = false;
    if (!child) {
        // With no child the parent carries on at once, and the await answers true.
        return false;
    }
    const bool finished = parent->runtime->StartChildRoutine(*parent, child);
    return !finished;  // suspend only while the child still runs
}

}  // namespace engine
