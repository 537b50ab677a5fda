// SimRewardTaker — the greedy bot's hand for rewards (with --ads; the terms and the closing of
// an advertisement are SimScreenTaps' taps): it takes the offline reward (three times when a
// rewarded advertisement is ready, else once), starts every bonus that is on offer and extends one
// whose continue popup opens, each by watching the rewarded advertisement. For the offline reward
// it waits up to `kOfflineAdWaitSeconds` for an advertisement before it takes the single amount. It
// acts between frames through the operations the game's buttons call, one thing per look, as a
// finger would.
#pragma once

namespace engine {
class Runtime;
}

namespace sim {

class SimRewardTaker {
public:
    /// Unscaled seconds the offline popup may wait for a rewarded advertisement.
    static constexpr double kOfflineAdWaitSeconds = 10.0;

    explicit SimRewardTaker(engine::Runtime& runtime) : rt_(&runtime) {}

    /// One look; true when it acted or a reward popup waits (the bot buys nothing in that
    /// look).
    bool Look();
    /// Rewarded advertisements asked for so far.
    int AdsRequested() const { return adsRequested_; }

private:
    bool TakeOfflineReward();
    bool AnswerBonusPopup();
    bool PressBonusOffer();

    engine::Runtime* rt_;
    int adsRequested_ = 0;
    /// When the open offline popup was first seen; below 0 while none is open.
    double offlineSeenAt_ = -1.0;
};

}  // namespace sim
