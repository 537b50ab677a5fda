// Runtime — the routine scheduler: starting, stepping, nesting and stopping routines.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// Takes the coroutine handle out of `routine` and runs it up to its first suspension before
// returning, so the returned id may already belong to a finished routine. An empty routine or an
// inactive owner gives 0.
RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return 0;
    }
    if (owner.owner_ == nullptr || !owner.owner_->activeInHierarchy_) {
        Log::Warning("StartRoutine: '" + owner.GetGameObject().Path() + "' is not active");
        handle.destroy();
        return 0;
    }
    const RoutineId id = ++nextRoutineId_;
    handle.promise().runtime = this;
    handle.promise().id = id;
    // Parent id 0 marks a top-level routine; FinishRoutine then has nobody to wake.
    routines_.push_back({handle, &owner, id, 0, false, false, false});
    ResumeRoutine(routines_.size() - 1);
    return id;
}

// Runs a child on behalf of a parent that is awaiting it. True means the child is already dead, so
// the parent need not wait; false leaves the parent waiting until FinishRoutine wakes it.
bool Runtime::StartChildRoutine(Routine::promise_type& parent, Routine::Handle child) {
    Component* owner = nullptr;
    // The child takes over the parent's owner, so StopRoutinesOf reaches it too.
    for (auto& r : routines_) {
        if (r.id == parent.id) {
            owner = r.owner;
        }
    }
    const RoutineId id = ++nextRoutineId_;
    child.promise().runtime = this;
    child.promise().id = id;
    routines_.push_back({child, owner, id, parent.id, false, false, false});
    const std::size_t index = routines_.size() - 1;
    ResumeRoutine(index);
    if (routines_[index].dead) {
        return true;
    }
    parent.wait = WaitKind::Child;
    return false;
}

void Runtime::ResumeRoutine(std::size_t index) {
    // The handle is copied out because the record itself may move during the resume.
    Routine::Handle handle = routines_[index].handle;
    routines_[index].running = true;
    handle.resume();
    // `routines_` may have grown (and moved) while the routine ran.
    RoutineRecord& rec = routines_[index];
    // Cleared before the stop below: with `running` still set, StopRoutineAt would only raise the
    // flag again and destroy nothing.
    rec.running = false;
    if (rec.stopRequested) {
        StopRoutineAt(index);
    } else if (handle.done()) {
        FinishRoutine(index);
    }
}

// Destroys the finished coroutine, marks its record dead and hands the result to the parent. A
// waiting parent is resumed from here, and if that ends it too, the same happens one level up, all
// within one call.
void Runtime::FinishRoutine(std::size_t index) {
    RoutineRecord& rec = routines_[index];
    // Read before destroy(), since the promise lives in the coroutine frame.
    const bool failed = rec.handle.promise().failed;
    rec.handle.destroy();
    rec.dead = true;
    routinesDirty_ = true;
    const RoutineId parent = rec.parent;
    if (parent == 0) {
        return;
    }
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& p = routines_[i];
        if (p.id != parent || p.dead) {
            continue;
        }
        // Also when the child ended at once, inside the parent's co_await (the parent runs).
        p.handle.promise().childFailed = failed;
        if (!p.running && p.handle.promise().wait == WaitKind::Child) {
            p.handle.promise().wait = WaitKind::None;
            ResumeRoutine(i);
        }
        return;
    }
}

// Stops a routine and then, recursively, its living children. The record stays in place, marked
// dead, so indexes held by callers remain valid until CompactRoutines.
void Runtime::StopRoutineAt(std::size_t index) {
    RoutineRecord& rec = routines_[index];
    if (rec.dead) {
        return;
    }
    if (rec.running) {
        rec.stopRequested = true;  // destroyed as soon as it suspends
        return;
    }
    const RoutineId id = rec.id;
    rec.handle.destroy();
    rec.dead = true;
    routinesDirty_ = true;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].parent == id && !routines_[i].dead) {
            StopRoutineAt(i);
        }
    }
}

void Runtime::StopRoutine(RoutineId id) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].id == id) {
            StopRoutineAt(i);
            return;
        }
    }
}

void Runtime::StopRoutinesOf(const Component& owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].owner == &owner && !routines_[i].dead) {
            StopRoutineAt(i);
        }
    }
}

std::size_t Runtime::RunningRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const RoutineRecord& r) { return !r.dead; }));
}

// Apart from EndOfFrame, a timed or conditional wait set in frame 10 is not ready before frame 11,
// even if its wake time has passed. Child is never ready here, because FinishRoutine does that
// wake-up.
bool Runtime::RoutineReady(const Routine::promise_type& p, bool endOfFrame) const {
    const std::int64_t frame = clock_.FrameCount();
    switch (p.wait) {
        case WaitKind::EndOfFrame:
            return endOfFrame;
        case WaitKind::NextFrame:
            return !endOfFrame && frame > p.frameSet;
        case WaitKind::Seconds:
            return !endOfFrame && frame > p.frameSet && clock_.TimeAsDouble() >= p.wakeAt;
        case WaitKind::UnscaledSeconds:
            return !endOfFrame && frame > p.frameSet && clock_.UnscaledTimeAsDouble() >= p.wakeAt;
        case WaitKind::Until:
            return !endOfFrame && frame > p.frameSet && p.predicate && p.predicate();
        case WaitKind::None:
        case WaitKind::Child:
            return false;
    }
    return false;
}

void Runtime::StepRoutines(bool endOfFrame) {
    // The count is fixed up front, so routines started during this pass are not stepped by it.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord& rec = routines_[i];
        if (rec.dead || rec.running || !RoutineReady(rec.handle.promise(), endOfFrame)) {
            continue;
        }
        auto& promise = rec.handle.promise();
        // Cleared before resuming: the routine sets its next wait while it runs, and clearing
        // afterwards would wipe that out.
        promise.wait = WaitKind::None;
        promise.predicate = nullptr;
        ResumeRoutine(i);
    }
    CompactRoutines();
}

void Runtime::CompactRoutines() {
    if (!routinesDirty_) {
        return;
    }
    // Erasing shifts later records, while ResumeRoutine calls still on the stack hold indexes. The
    // dirty flag stays set, so a later pass does the removal.
    if (std::any_of(routines_.begin(), routines_.end(),
                    [](const RoutineRecord& r) { return r.running; })) {
        return;
    }
    std::erase_if(routines_, [](const RoutineRecord& r) { return r.dead; });
    routinesDirty_ = false;
}

}  // namespace engine
