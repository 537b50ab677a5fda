// DeferredCalls — the reports a service owes its caller, each due at a time on the unscaled clock.
//
// What it is for: a stand-in for an outside service answers later, on the frame loop, never
// inside the call that asked. The service schedules each answer here and runs the due ones once
// per frame in its own phase. Calls run in the order of their due time, then of scheduling. A
// call scheduled while others run waits for the next `RunDue`, even when it is already due, so
// an answer never arrives inside the handler of another answer of the same pass.
//
// Frame phase: whichever phase the owning service calls `RunDue` in. It never reads a clock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sdkcommon {

class DeferredCalls {
public:
    /// Runs `call` at the first `RunDue` with a time of at least `dueAt` (unscaled seconds).
    void Schedule(double dueAt, std::function<void()> call);
    /// Runs every call due at `now`.
    void RunDue(double now);
    /// Forgets every call not yet run.
    void Clear() { pending_.clear(); }
    std::size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        double dueAt;
        std::uint64_t order;
        std::function<void()> call;
    };
    std::vector<Pending> pending_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace sdkcommon
