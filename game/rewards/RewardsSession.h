// RewardsSession — what the rewards remember for one run of the game: whether the offline
// reward was checked, and what it offered and paid (for the headless player's report). The game's
// design keeps it static (once per application run, never saved); here the run is the runtime, so a
// reload of the game scene keeps it and every fresh runtime (a test's restarted game) starts
// unchecked.
//
// Frame phase: none; plain data.
#pragma once

namespace engine {
class Runtime;
}

namespace game {

class RewardsSession {
public:
    /// The runtime's session, created on first use.
    static RewardsSession& Of(engine::Runtime& runtime);

    /// True once the offline reward's check ran in this run.
    bool offlineRewardChecked = false;
    /// What the offline reward offered in this run, and what its claim paid (×1 or ×3).
    double offlineOffered = 0.0;
    double offlineClaimed = 0.0;
};

}  // namespace game
