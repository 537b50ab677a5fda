/*
 * Keeps calls in a list and takes the due ones out before running them in order.
 */
#include "sdk/events/PendingCalls.h"

#include <algorithm>

namespace sdk::events {

void PendingCalls::After(double now, double delaySeconds, std::function<void()> call) {
    calls_.push_back({now + std::max(delaySeconds, 0.0), nextOrder_++, std::move(call)});
}

void PendingCalls::RunDue(double now) {
    // A running call may use After, which can reallocate calls_, so the loop must run over a
    // separate list.
    std::vector<Call> due;
    std::erase_if(calls_, [&](Call& c) {
        if (c.due > now) {
            return false;
        }
        due.push_back(std::move(c));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Call& c : due) {
        c.call();
    }
}

}  // namespace sdk::events
