/*
 * Holds calls unsorted until a pass moves the due ones into a local list, so a running call can
 * add to `pending_` without disturbing the loop.
 */
#include "sdk/common/DeferredCalls.h"

#include <algorithm>

namespace sdkcommon {

void DeferredCalls::Schedule(double dueAt, std::function<void()> call) {
    pending_.push_back({dueAt, nextOrder_++, std::move(call)});
}

void DeferredCalls::RunDue(double now) {
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueAt <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        // Two calls due at 1.5 compare by `order`, since std::sort alone may swap equal elements.
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    for (Pending& p : due) {
        p.call();
    }
}

}  // namespace sdkcommon
