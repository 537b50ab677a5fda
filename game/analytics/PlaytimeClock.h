// PlaytimeClock — the play-time clock of one run: seconds of foreground play, 0 when the run
// starts. PlaytimeDataSaver advances it; the interstitial policy (AdsManager, ICDData) reads it.
//
// The game's design keeps it in a static float; here it is a runtime service, so the run is
// the runtime and a fresh runtime (every test) starts at 0 as a fresh start of the game does.
#pragma once

namespace engine {
class Runtime;
}

namespace Tarnwick {

struct PlaytimeClock {
    float timeUnscaled = 0.0f;

    /// The runtime's clock, created at 0 on first use.
    static PlaytimeClock& Of(engine::Runtime& runtime);
};

}  // namespace Tarnwick
