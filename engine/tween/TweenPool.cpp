/*
 * Owns the tween records and drives them from creation through frame steps to completion, killing
 * and reuse of their slots. Step passes each running top-level tween to Advance, which turns
 * elapsed time into a position and moves either one leaf or, through AdvanceSequence and
 * MoveItems, the children of a sequence. User callbacks run in the middle of this and may kill
 * tweens, so killing only marks a root, and the moving functions return false once that root is
 * dead; the caller must then stop. Flush frees marked records later, when depth_ is back at zero.
 */
#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <cmath>

// [SECTION] records: create, find, release
// [SECTION] stepping: top level, leaves, sequences
// [SECTION] killing

namespace engine::detail {
namespace {

// Calls a callback slot so that the callback may replace or clear that very slot.
template <class Fn>
void Invoke(Fn& slot) {
    if (!slot) {
        return;
    }
    // Held in a local, so a callback that assigns a new function to its own slot does not destroy
    // the one that is running.
    Fn fn = std::move(slot);
    fn();
    if (!slot) {
        slot = std::move(fn);
    }
}

// Whole passes completed at playhead `at`.
int PassesDone(const TweenRecord& r, double at) {
    const double d = r.PassDuration();
    // A pass length of 0 counts as one pass done. With passes of 0.5 and 3 loops, 1.2 gives 2, and
    // 2.0 gives 4, capped to 3.
    double done = d > 0.0 ? std::floor(at / d) : 1.0;
    if (!r.Endless()) {
        done = std::min(done, static_cast<double>(r.loops));
    }
    return static_cast<int>(std::min(done, 1e9));
}

// Where a leaf stops when completed: its last pass, or for an endless one the end of the
// current (or next) forward pass, which shows the end value.
double EndPosition(const TweenRecord& r) {
    if (!r.Endless()) {
        return r.FullDuration();
    }
    const double d = r.PassDuration();
    if (d <= 0.0) {
        return 0.0;
    }
    // For an endless yoyo with passes of 1, position 1.3 lies in backward pass 1, so k moves on to
    // 2 and the result is 3; position 2.3 is already in forward pass 2 and also gives 3. Only the
    // parity of k is passed on, so a huge count cannot overflow the int.
    double k = std::floor(r.pos / d);
    if (!r.PassForward(static_cast<int>(std::fmod(k, 2.0)))) {
        k += 1.0;
    }
    return (k + 1.0) * d;
}

}  // namespace

// [SECTION] records: create, find, release ----------------------------------------------------

TweenPool::~TweenPool() {
    // Callbacks' captures are released with the records; a handle used from one of their
    // destructors finds the pool gone and does nothing.
    ++depth_;
}

std::uint32_t TweenPool::Create(TweenKind kind, std::int64_t firstFrame) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        // Each record has its own allocation, so references to records stay good when a callback
        // creates tweens and records_ grows.
        records_.push_back(std::make_unique<TweenRecord>());
    }
    TweenRecord& r = *records_[index];
    r.state = RecordState::Alive;
    r.kind = kind;
    r.firstFrame = firstFrame;
    active_.push_back(index);
    return index;
}

TweenRecord* TweenPool::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= records_.size()) {
        return nullptr;
    }
    TweenRecord& r = *records_[index];
    // A killed record can still be found until it is released; the generation shuts out handles
    // from an earlier use of the slot.
    return r.state != RecordState::Free && r.generation == generation ? &r : nullptr;
}

std::uint32_t TweenPool::RootOf(std::uint32_t index) const {
    while (records_[index]->parent != kNoRecord) {
        index = records_[index]->parent;
    }
    return index;
}

bool TweenPool::RootAlive(std::uint32_t index) const {
    return records_[RootOf(index)]->state == RecordState::Alive;
}

bool TweenPool::Nest(std::uint32_t sequence, std::uint32_t child, double at) {
    TweenRecord& seq = At(sequence);
    TweenRecord& c = At(child);
    c.parent = sequence;
    activeDirty_ = true;
    SequenceItem item;
    item.at = at;
    item.record = child;
    // Items stay sorted by time, and upper_bound puts a new one after its equals: adding at 1 to
    // 0, 1, 2 gives index 2, behind the older 1.
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](double t, const SequenceItem& i) { return t < i.at; });
    seq.items.insert(pos, std::move(item));
    return true;
}

void TweenPool::AddCallback(std::uint32_t sequence, double at, std::function<void()> callback) {
    TweenRecord& seq = At(sequence);
    SequenceItem item;
    item.at = at;
    item.callback = std::move(callback);
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](double t, const SequenceItem& i) { return t < i.at; });
    seq.items.insert(pos, std::move(item));
}

std::size_t TweenPool::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [this](auto i) {
        const TweenRecord& r = *records_[i];
        return r.state == RecordState::Alive && r.parent == kNoRecord;
    }));
}

void TweenPool::MarkKilled(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (r.state == RecordState::Alive) {
        r.state = RecordState::Killed;
        killed_.push_back(index);
    }
}

void TweenPool::Release(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (r.state == RecordState::Free) {
        return;
    }
    // Freed and given a new generation before Reset drops the callbacks, so handles used by
    // destructors of their captures find nothing.
    r.state = RecordState::Free;
    ++r.generation;
    for (const SequenceItem& item : r.items) {
        if (item.record != kNoRecord) {
            Release(item.record);
        }
    }
    r.Reset();
    released_.push_back(index);
}

void TweenPool::Flush() {
    if (depth_ > 0 || (killed_.empty() && !activeDirty_)) {
        return;
    }
    ++depth_;
    // Releasing drops callbacks, whose captures' destructors may kill more: the loop sees them.
    for (std::size_t i = 0; i < killed_.size(); ++i) {
        Release(killed_[i]);
    }
    std::erase_if(active_, [this](std::uint32_t i) {
        const TweenRecord& r = *records_[i];
        return r.state != RecordState::Alive || r.parent != kNoRecord;
    });
    // Slots return to free_ only after active_ has dropped them. A destructor that creates a tween
    // during the release could otherwise reuse a slot still listed there, and the new tween would
    // be listed and stepped twice.
    free_.insert(free_.end(), released_.begin(), released_.end());
    released_.clear();
    killed_.clear();
    activeDirty_ = false;
    --depth_;
}

// [SECTION] stepping: top level, leaves, sequences ---------------------------------------------

void TweenPool::Step(float scaledDelta, float unscaledDelta, std::int64_t frame) {
    Busy busy(*this);
    // Tweens created during the step are appended and wait for a later frame.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = active_[i];
        TweenRecord& r = *records_[index];
        if (r.state != RecordState::Alive || r.parent != kNoRecord) {
            continue;
        }
        // Tested before the pause and first-frame checks, so waiting tweens also go when their
        // target does.
        if (!TargetsAlive(r)) {
            MarkKilled(index);
            continue;
        }
        if (r.paused || r.firstFrame > frame) {
            continue;
        }
        Advance(index, r.ignoreTimeScale ? unscaledDelta : scaledDelta);
    }
}

bool TweenPool::RunToEnd(std::uint32_t index) {
    TweenRecord& r = At(index);
    if (r.kind == TweenKind::Sequence) {
        r.started = true;
        // No time is passed in: the end mode alone carries each pass to its end.
        return AdvanceSequence(index, r, 0.0,
                               r.Endless() ? SequenceEnd::NextForwardPass : SequenceEnd::LastPass);
    }
    return MoveLeaf(index, r, EndPosition(r), true);
}

void TweenPool::Advance(std::uint32_t index, double delta) {
    TweenRecord& r = At(index);
    r.elapsed += delta;
    if (r.elapsed < static_cast<double>(r.delay)) {
        return;
    }
    const double full = r.FullDuration();
    // An endless loop of zero length would never end: it plays once.
    const bool ends = !r.Endless() || r.PassDuration() <= 0.0;
    // With a delay of 0.5 and a full length of 2, elapsed 1.2 gives position 0.7, and elapsed 2.6
    // completes at exactly 2.
    bool complete = ends && r.elapsed >= static_cast<double>(r.delay) + full;
    const double to = complete ? full : r.elapsed - static_cast<double>(r.delay);
    // While set, a Kill with completion called from a callback only leaves a request, which is
    // served below once this move has unwound.
    r.advancing = true;
    bool alive;
    if (r.kind == TweenKind::Sequence) {
        r.started = true;
        const double step = std::max(0.0, to - r.pos);
        r.pos = to;
        alive =
            AdvanceSequence(index, r, step, complete ? SequenceEnd::LastPass : SequenceEnd::None);
    } else {
        alive = MoveLeaf(index, r, to, true);
    }
    if (alive && !complete && r.completeRequested) {
        alive = RunToEnd(index);
        complete = true;
    }
    r.advancing = false;
    if (alive && complete) {
        Complete(index);
    }
}

// Moves one leaf to a position, reading its start value on the first move. Root liveness is tested
// after each point where outside code may have run.
bool TweenPool::MoveLeaf(std::uint32_t root, TweenRecord& leaf, double to, bool callbacks) {
    const bool first = !leaf.started;
    if (first) {
        leaf.started = true;
        leaf.CaptureStart();
    }
    const double from = leaf.pos;
    leaf.pos = to;
    leaf.Apply(leaf.ProgressAt(to));
    if (!RootAlive(root)) {
        return false;
    }
    if (leaf.onUpdate) {
        Invoke(leaf.onUpdate);
        if (!RootAlive(root)) {
            return false;
        }
    }
    if (callbacks && leaf.onStepComplete && (first || to > from)) {
        // On the first move the count starts at 0, because PassesDone already reports 1 at
        // position 0 for a zero-length tween and its callback would be lost. Going from 0.4 to 1.1
        // with two or more passes of 0.5 fires it twice.
        const int before = first ? 0 : PassesDone(leaf, from);
        const int after = PassesDone(leaf, to);
        for (int k = before; k < after; ++k) {
            Invoke(leaf.onStepComplete);
            if (!RootAlive(root)) {
                return false;
            }
        }
    }
    return true;
}

// Each turn of the loop opens a pass if needed, moves within it and closes it when its end is
// reached; time left over flows into the next pass.
bool TweenPool::AdvanceSequence(std::uint32_t root, TweenRecord& seq, double delta,
                                SequenceEnd end) {
    if (seq.finished) {
        return true;
    }
    const double d = seq.sequenceDuration;
    double remaining = delta;
    for (;;) {
        if (seq.passEnded) {
            // The next pass starts only once there is time to spend in it, so the frame in
            // which a pass ends shows that pass's end.
            if (end == SequenceEnd::None && remaining <= 0.0) {
                return true;
            }
            if (end == SequenceEnd::NextForwardPass && seq.PassForward(seq.pass)) {
                seq.finished = true;
                return true;
            }
            ++seq.pass;
            seq.passPos = 0.0;
            seq.passBegun = false;
            seq.passEnded = false;
            // Children must go back to 0 here, or MoveItems would skip them as already past their
            // target.
            if (seq.loopType == LoopType::Restart && !Rewind(root, seq)) {
                return false;
            }
        }
        const bool forward = seq.PassForward(seq.pass);
        if (!seq.passBegun) {
            seq.passBegun = true;
            // Items at the very start fire when a pass starts from scratch; after a yoyo turn
            // they already fired on the way back.
            if (forward && (seq.pass == 0 || seq.loopType == LoopType::Restart) &&
                !MoveItems(root, seq, 0.0, 0.0, true, true)) {
                return false;
            }
        }
        const double avail = d - seq.passPos;
        // With a timeline of 2, passPos at 1.5 and 0.8 remaining, this pass takes 0.5 and leaves
        // 0.3 for the next. An end mode ignores the remaining time, so rounding in the summed
        // steps cannot stop it short.
        const bool toPassEnd = end != SequenceEnd::None || remaining >= avail;
        const double newPos = toPassEnd ? d : seq.passPos + remaining;
        if (newPos > seq.passPos) {
            // A backward pass mirrors its progress: on a timeline of 2, passPos going from 0.5 to
            // 0.8 moves the playhead from 1.5 to 1.2.
            const double s0 = forward ? seq.passPos : d - seq.passPos;
            const double s1 = forward ? newPos : d - newPos;
            remaining -= newPos - seq.passPos;
            seq.passPos = newPos;
            if (!MoveItems(root, seq, s0, s1, forward, false)) {
                return false;
            }
        }
        if (seq.passPos < d) {
            return true;
        }
        seq.passEnded = true;
        if (seq.onStepComplete) {
            Invoke(seq.onStepComplete);
            if (!RootAlive(root)) {
                return false;
            }
        }
        // A zero-length timeline counts as done after one pass; an endless one would otherwise
        // keep this loop turning forever when asked for its last pass.
        const bool last = d <= 0.0 || (!seq.Endless() && seq.pass >= seq.loops - 1);
        if (last || (end == SequenceEnd::NextForwardPass && forward)) {
            seq.finished = true;
            return true;
        }
    }
}

bool TweenPool::MoveItems(std::uint32_t root, TweenRecord& seq, double s0, double s1, bool forward,
                          bool inclusiveStart) {
    // A started sequence takes no new items, so indexes stay valid through callbacks.
    const std::size_t n = seq.items.size();
    if (forward) {
        for (std::size_t i = 0; i < n; ++i) {
            SequenceItem& item = seq.items[i];
            if (item.at > s1) {
                break;
            }
            if (item.record == kNoRecord) {
                // The window leaves out its start and takes in its end, so a callback at 1.0 fires
                // in the move 0.6 to 1.0 and not again in 1.0 to 1.4.
                if (inclusiveStart ? item.at >= s0 : item.at > s0) {
                    Invoke(item.callback);
                    if (!RootAlive(root)) {
                        return false;
                    }
                }
                continue;
            }
            TweenRecord& child = At(item.record);
            const double full = child.FullDuration();
            const double target = std::min(s1 - item.at, full);
            // A finished child is left alone, so it does not write its end value over a later
            // tween of the same property.
            if (child.started && target <= child.pos) {
                continue;
            }
            if (!MoveLeaf(root, child, target, true)) {
                return false;
            }
            if (target >= full && child.onComplete) {
                Invoke(child.onComplete);
                if (!RootAlive(root)) {
                    return false;
                }
            }
        }
        return true;
    }
    // Later items are undone first, so where two children animate the same value, the earlier one
    // has the last word.
    for (std::size_t i = n; i-- > 0;) {
        SequenceItem& item = seq.items[i];
        if (item.record == kNoRecord) {
            // The window is turned round: a callback at the very end, fired by the forward pass,
            // is not repeated at the turn.
            if (item.at >= s1 && item.at < s0) {
                Invoke(item.callback);
                if (!RootAlive(root)) {
                    return false;
                }
            }
            continue;
        }
        TweenRecord& child = At(item.record);
        if (!child.started) {
            continue;
        }
        const double target = std::clamp(s1 - item.at, 0.0, child.FullDuration());
        if (target < child.pos && !MoveLeaf(root, child, target, false)) {
            return false;
        }
    }
    return true;
}

bool TweenPool::Rewind(std::uint32_t root, TweenRecord& seq) {
    for (std::size_t i = seq.items.size(); i-- > 0;) {
        const SequenceItem& item = seq.items[i];
        if (item.record == kNoRecord) {
            continue;
        }
        TweenRecord& child = At(item.record);
        if (child.started && child.pos > 0.0 && !MoveLeaf(root, child, 0.0, false)) {
            return false;
        }
    }
    return true;
}

void TweenPool::Complete(std::uint32_t index) {
    // Marked first, so the tween reads as finished inside its own OnComplete.
    MarkKilled(index);
    TweenRecord& r = At(index);
    // A target destroyed on the way (outside a frame destruction is immediate) means the
    // callback may reach a dead object: stop silently instead.
    if (TargetsAlive(r)) {
        Invoke(r.onComplete);
    }
}

// One dead target among the children stops the whole sequence. A single level is enough, since
// Place refuses to nest sequences.
bool TweenPool::TargetsAlive(const TweenRecord& r) const {
    if (!r.target.Alive()) {
        return false;
    }
    for (const SequenceItem& item : r.items) {
        if (item.record != kNoRecord && !records_[item.record]->target.Alive()) {
            return false;
        }
    }
    return true;
}

// [SECTION] killing -------------------------------------------------------------------------

void TweenPool::Kill(std::uint32_t index, bool complete) {
    TweenRecord& r = At(index);
    if (r.state != RecordState::Alive || r.parent != kNoRecord) {
        return;
    }
    Busy busy(*this);
    if (!complete) {
        MarkKilled(index);
        return;
    }
    if (!TargetsAlive(r)) {
        MarkKilled(index);  // its target is gone: stop silently, as a step would
        return;
    }
    if (r.advancing) {
        r.completeRequested = true;
        return;
    }
    // Set here too, so a callback that asks for completion again does not start a second run.
    r.advancing = true;
    const bool alive = RunToEnd(index);
    r.advancing = false;
    if (alive) {
        Complete(index);
    }
}

bool TweenPool::Matches(const TweenRecord& r,
                        const std::function<bool(const TweenTarget&)>& match) const {
    if (match(r.target)) {
        return true;
    }
    for (const SequenceItem& item : r.items) {
        if (item.record != kNoRecord && match(records_[item.record]->target)) {
            return true;
        }
    }
    return false;
}

int TweenPool::KillMatching(const std::function<bool(const TweenTarget&)>& match) {
    Busy busy(*this);
    int killed = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const std::uint32_t index = active_[i];
        const TweenRecord& r = *records_[index];
        // Nothing is completed, so OnComplete does not run. A sequence with one matching child is
        // marked whole and counted once.
        if (r.state == RecordState::Alive && r.parent == kNoRecord && Matches(r, match)) {
            MarkKilled(index);
            ++killed;
        }
    }
    return killed;
}

void TweenPool::KillAll() {
    Busy busy(*this);
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const std::uint32_t index = active_[i];
        // Children need no mark: Release takes them along with their sequence.
        if (records_[index]->parent == kNoRecord) {
            MarkKilled(index);
        }
    }
}

}  // namespace engine::detail
