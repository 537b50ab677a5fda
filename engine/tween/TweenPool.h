// TweenPool — internal: the storage and the stepping of every tween of one scheduler.
//
// Records live in stable slots (a record never moves while a callback runs) and are reused
// through a free list; a slot's generation changes each time it is freed, so old handles
// go quiet instead of reaching a new tween. Kills during a step are only marked; the slots
// are released when the outermost step or kill returns. The game never includes this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenRecord.h"

namespace engine::detail {

class TweenPool {
public:
    TweenPool() = default;
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;
    ~TweenPool();

    /// A new live top-level record whose time counts from frame `firstFrame` on.
    std::uint32_t Create(TweenKind kind, std::int64_t firstFrame);
    /// The record behind a handle, or nullptr when it has been completed, killed or freed.
    TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
    TweenRecord& At(std::uint32_t index) { return *records_[index]; }
    /// The top-level record that plays `index` (itself, or its sequence).
    std::uint32_t RootOf(std::uint32_t index) const;
    bool RootAlive(std::uint32_t index) const;

    /// Advances every playing top-level record by one frame.
    void Step(float scaledDelta, float unscaledDelta, std::int64_t frame);
    /// Stops a top-level record; with `complete` it first jumps to its end.
    void Kill(std::uint32_t index, bool complete);
    /// Kills (without completing) every top-level record for which `match` holds on it or
    /// on one of its nested tweens. Returns how many were killed.
    int KillMatching(const std::function<bool(const TweenTarget&)>& match);
    void KillAll();

    /// Moves `child` (a fresh top-level tween) into `sequence` at `at` seconds of a pass.
    bool Nest(std::uint32_t sequence, std::uint32_t child, double at);
    void AddCallback(std::uint32_t sequence, double at, std::function<void()> callback);

    /// Top-level records alive (playing, paused or waiting for their delay).
    std::size_t ActiveCount() const;

private:
    enum class SequenceEnd { None, LastPass, NextForwardPass };

    void Advance(std::uint32_t index, double delta);
    bool RunToEnd(std::uint32_t index);
    bool MoveLeaf(std::uint32_t root, TweenRecord& leaf, double to, bool callbacks);
    bool AdvanceSequence(std::uint32_t root, TweenRecord& seq, double delta, SequenceEnd end);
    bool MoveItems(std::uint32_t root, TweenRecord& seq, double s0, double s1, bool forward,
                   bool inclusiveStart);
    bool Rewind(std::uint32_t root, TweenRecord& seq);
    void Complete(std::uint32_t index);
    bool TargetsAlive(const TweenRecord& record) const;
    bool Matches(const TweenRecord& record,
                 const std::function<bool(const TweenTarget&)>& match) const;
    void MarkKilled(std::uint32_t index);
    void Release(std::uint32_t index);
    void Flush();

    /// RAII guard: while any is alive, freed slots wait for Flush.
    struct Busy {
        explicit Busy(TweenPool& p) : pool(p) { ++pool.depth_; }
        ~Busy() {
            if (--pool.depth_ == 0) {
                pool.Flush();
            }
        }
        TweenPool& pool;
    };

    std::vector<std::unique_ptr<TweenRecord>> records_;
    std::vector<std::uint32_t> active_;  ///< top-level records in creation order
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> killed_;
    std::vector<std::uint32_t> released_;
    bool activeDirty_ = false;
    int depth_ = 0;
};

}  // namespace engine::detail
