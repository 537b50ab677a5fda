// SimScreenTaps — the headless player's finger on what comes before and over the game: it
// consents in the consent service's form and accepts our terms when they ask, and closes a
// full-screen ad once its close control shows — a rewarded one once its countdown has run out,
// so it pays.
//
// It taps through the real input path (Input queue → EventSystem hit testing), one tap at a
// time: the finger goes down before one frame and up before the next.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Runtime;
}

namespace sim {

class SimScreenTaps {
public:
    static constexpr const char* kConsentButton = "ConsentCanvas/ConsentDialog/Card/Consent";
    static constexpr const char* kAdClose = "AdNetworkCanvas/FullScreenAd/Content/Close";
    static constexpr const char* kAdCountdown = "AdNetworkCanvas/FullScreenAd/Content/Countdown";
    static constexpr int kFinger = 7;

    explicit SimScreenTaps(engine::Runtime& runtime) : rt_(&runtime) {}

    /// Before a frame: lifts the finger put down before the last one, or puts it down on the
    /// first control waiting for an answer. True when it touched the screen.
    bool Step();
    /// A full-screen ad is on screen (the player waits for it to end).
    bool AdOnScreen() const;
    /// Taps made so far.
    int Taps() const { return taps_; }

private:
    std::optional<engine::Vector2> Waiting() const;

    engine::Runtime* rt_;
    std::optional<engine::Vector2> down_;
    int taps_ = 0;
};

}  // namespace sim
