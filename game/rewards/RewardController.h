// RewardController — the offline reward: money for the time the game was closed, up to a cap,
// taken once or (for a watched rewarded advertisement) three times.
//
// `CheckOfflineReward` runs once per run (the save and load component starts it half a second
// after the game scene starts, when a save exists): the time since the last save
// (`lastSessionDate`, UTC) decides. More than 10 s away: the amount is paid seconds (at most
// `maxOfflineSecCurrent`) × the money-per-second estimate (brought up to date first) ×
// `maxPercentOfflineCurrent`, rounded to a whole number (halves away from zero); then the offline
// reward popup shows it. A stored date that cannot be read, or that lies in the future (a clock
// set back, a date written on a device whose clock ran ahead), pays nothing this run; so does an
// estimate that is not a finite number.
//
// The popup waits for a ready rewarded advertisement at most `kAdWaitSeconds` (unscaled), then
// shows anyway: the single claim always works and the triple one shows that no advertisement is
// ready. (Waiting for ever would lose the earnings: the next save stamps a new date.) An amount
// of 0 opens no popup. A claim pays what is left unclaimed and leaves 0, so no press pays twice.
//
// A plain object owned by the rewards' controllers on the game manager's object (the manager's
// start-up creates it); its routine runs on that component.
//
// Frame phase: a delayed call (the check), the routine phase (the wait), Input (the claims).
#pragma once

#include "engine/core/Routine.h"

namespace engine {
class Component;
}

namespace game {

class GameData;
class GameManager;

class RewardController {
public:
    /// Seconds away that pay nothing (the time of a short switch to another app).
    static constexpr double kMinimumSeconds = 10.0;
    /// Unscaled seconds the popup waits for a rewarded advertisement before it shows anyway.
    static constexpr float kAdWaitSeconds = 3.0f;

    /// `host` runs the calculation routine.
    RewardController(GameManager& manager, engine::Component& host);

    /// At most once per run: measures the time away and starts the calculation.
    void CheckOfflineReward();
    /// Computes the amount for `seconds` away and shows the popup (after the wait).
    void CalculateOfflineReward(double seconds);
    /// Adds the unclaimed amount to money; 0 is left.
    void ClaimOfflineReward();
    /// Adds three times the unclaimed amount; 0 is left.
    void ClaimOfflineTripleReward();
    /// The amount computed and not yet claimed.
    double OfflineMoney() const { return _offlineMoney; }

    /// Seconds from the UTC time written as `lastSessionDate` to `nowTicks`; empty when the
    /// text is not a date.
    static bool SecondsAway(const GameData& data, long long nowTicks, double& seconds);
    /// What `seconds` away pay with `data` as it is (its estimate already up to date).
    static double AmountFor(double seconds, const GameData& data);

private:
    engine::Routine ShowWhenReady();

    GameData* _data;
    GameManager* _manager;
    engine::Component* host_;
    double _offlineMoney = 0.0;
};

}  // namespace game
