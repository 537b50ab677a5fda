// Sequence — a handle to a timeline of tweens and callbacks that plays as one tween.
//
// Build it in the frame it is created (it starts playing in the next one): tweens placed
// in it stop playing on their own and play on the sequence's timeline instead; each one
// reads its start value when the timeline reaches it, so `Append(scale to 1.1)`,
// `Append(scale to 0.8)` chains from wherever the first left off. Callbacks fire in time
// order, in the order added among equal times, whenever the playhead passes them (also on
// the way back of a yoyo loop). A sequence takes the loops, delay, time source and
// callbacks of a Tween; it has no ease of its own. Changes after it started are refused
// with a warning, as is nesting a sequence or a tween that is already playing or nested.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    /// Places `tween` after everything added so far.
    Sequence& Append(Tween tween);
    /// Places `tween` at the same start as the last thing added.
    Sequence& Join(Tween tween);
    /// Places `tween` at `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, Tween tween);
    /// Adds `seconds` of nothing at the end.
    Sequence& AppendInterval(float seconds);
    /// A callback at the current end of the timeline.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

private:
    friend class TweenScheduler;
    using Tween::Tween;

    bool Place(Tween& tween, double slotStart, const char* operation);
};

}  // namespace engine
