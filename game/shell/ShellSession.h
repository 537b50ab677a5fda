// ShellSession — what the presentation shell remembers for one run of the game: the stack of
// open popups and their close event, whether the rate-us popup was shown, and the vibrator's
// rate limit and device support.
//
// The game's design keeps these in static fields: they outlive the reload of the game scene
// that follows each level, and live as long as the run. Here they are a runtime service, so the
// run is the runtime: a reload keeps them, and a fresh runtime (every test) starts clean instead
// of inheriting a stale stack or an old vibration time from an earlier run in the same process.
//
// Frame phase: none; plain data read and written by the shell's components.
// Never: holds a popup alive (the stack keeps weak handles, and a destroyed popup drops out).
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Runtime;
}

namespace game {

class BasePopup;

class ShellSession {
public:
    /// The runtime's session, created on first use.
    static ShellSession& Of(engine::Runtime& runtime);

    // ---- popups
    // ----------------------------------------------------------------------------------
    /// Raised after any popup closed (BasePopup::Closed).
    engine::Event<> popupClosed;
    /// Drops popups that no longer exist, then returns the open ones, oldest first.
    std::vector<engine::Ref<BasePopup>>& ActivePopups();

    // ---- rate-us
    // ---------------------------------------------------------------------------------
    /// True once the rate-us popup was shown in this run; never saved.
    bool rateUsWasShown = false;
    /// True once the start of this run looked for a damaged store to offer a backup for.
    bool damagedSaveOffered = false;

    // ---- vibrator
    // --------------------------------------------------------------------------------
    /// Game time (seconds since start) of the last vibration that passed the rate limit.
    float lastVibrateTime = 0.0f;
    /// Device support: 1 supported, 0 not, -1 not asked yet.
    int vibratorIsSupported = -1;

private:
    std::vector<engine::Ref<BasePopup>> activePopups_;
};

}  // namespace game
