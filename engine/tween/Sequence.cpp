/*
 * Builds a sequence's timeline before it starts, by writing to its record in the shared pool.
 * Place checks and nests a tween; the other calls choose where things go from two marks on the
 * record: sequenceDuration, the end so far, and lastAddedAt, the start of the latest addition. A
 * refused call leaves the timeline as it was.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenPool.h"

namespace engine {
namespace {

void Warn(const char* operation, const char* why) {
    Log::Warning(std::string("Sequence: ") + operation + " ignored: " + why);
}

double NonNegative(float seconds) {
    return seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

}  // namespace

// The checks all come before the first write, so a refused tween is left untouched.
bool Sequence::Place(Tween& tween, double slotStart, const char* operation) {
    Access self = ResolveUnstarted(operation);
    if (self.record == nullptr) {
        return false;
    }
    Access child = tween.Resolve();
    if (child.record == nullptr || child.pool != self.pool ||
        child.record->state != detail::RecordState::Alive) {
        Warn(operation, "the tween is not active in this scheduler");
        return false;
    }
    if (child.record->kind == detail::TweenKind::Sequence) {
        Warn(operation, "a sequence cannot hold a sequence");
        return false;
    }
    if (child.record->parent != detail::kNoRecord) {
        Warn(operation, "the tween is already in a sequence");
        return false;
    }
    if (child.record->started) {
        Warn(operation, "the tween has already started");
        return false;
    }
    // An endless child would give the timeline no end, so it is cut to one pass before its length
    // is used.
    if (child.record->Endless()) {
        child.record->loops = 1;
    }
    // The delay moves the tween inside its slot: appended at 2 with a delay of 0.5 it sits at 2.5,
    // while lastAddedAt stays 2, so a following Join starts from 2.
    const double at = slotStart + static_cast<double>(child.record->delay);
    self.pool->Nest(Index(), tween.Index(), at);
    self.record->sequenceDuration =
        std::max(self.record->sequenceDuration, at + child.record->FullDuration());
    self.record->lastAddedAt = slotStart;
    return true;
}

Sequence& Sequence::Append(Tween tween) {
    if (Access self = Resolve(); self.record != nullptr) {
        Place(tween, self.record->sequenceDuration, "Append");
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (Access self = Resolve(); self.record != nullptr) {
        Place(tween, self.record->lastAddedAt, "Join");
    }
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    Place(tween, NonNegative(seconds), "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Access self = ResolveUnstarted("AppendInterval"); self.record != nullptr) {
        // With an end of 2 and an interval of 1, a Join now starts at 2 and an Append at 3.
        self.record->lastAddedAt = self.record->sequenceDuration;
        self.record->sequenceDuration += NonNegative(seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (Access self = ResolveUnstarted("AppendCallback"); self.record != nullptr) {
        const double at = self.record->sequenceDuration;
        self.pool->AddCallback(Index(), at, std::move(callback));
        self.record->lastAddedAt = at;
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (Access self = ResolveUnstarted("InsertCallback"); self.record != nullptr) {
        const double at = NonNegative(seconds);
        self.pool->AddCallback(Index(), at, std::move(callback));
        // A callback beyond the end stretches the timeline, or the playhead would never reach it.
        self.record->sequenceDuration = std::max(self.record->sequenceDuration, at);
        self.record->lastAddedAt = at;
    }
    return *this;
}

}  // namespace engine
