// PendingCalls — calls an SDK stand-in owes the game later: "initialised", "conversion data",
// "dependencies checked". Each is due at a time on the unscaled clock.
//
// `RunDue` runs, in order of due time (then of scheduling), every call due by `now`; a call
// scheduled while they run waits for the next `RunDue`, even when it is due at once. So an
// answer never arrives inside the call that asked for it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sdk::events {

class PendingCalls {
public:
    /// Runs `call` at the first `RunDue` at or after `now + delaySeconds`.
    void After(double now, double delaySeconds, std::function<void()> call);
    void RunDue(double now);
    bool Empty() const { return calls_.empty(); }
    void Clear() { calls_.clear(); }

private:
    struct Call {
        double due;
        std::uint64_t order;
        std::function<void()> call;
    };
    std::vector<Call> calls_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace sdk::events
