// FullScreenAd — a rewarded or interstitial ad unit: loaded, then shown over the whole screen.
//
// After `loaded`, `IsReady` is true until the ad is shown. `Show` puts the network's card on
// screen at once; `displayed` follows in the next frame (with the impression record on the
// network), or `displayFailed` when the ad cannot be shown (none loaded, another ad on screen,
// the creative failed). The player ends the ad with its close control: `closed` follows.
// A shown or failed ad is used up: load again for the next one.
//
// Frame phase: reports arrive in the AdNetwork's Update phase. It never draws itself.
#pragma once

#include <string>

#include "sdk/ads/AdObject.h"

namespace adnet {

class FullScreenAd : public AdObject {
public:
    using AdObject::AdObject;

    bool IsReady() const { return State() == AdState::Ready; }
    /// Shows the loaded ad; `placement` only labels the impression.
    void Show(const std::string& placement = {});

    engine::Event<const AdInfo&> displayed;
    engine::Event<const AdInfo&, const AdError&> displayFailed;
    engine::Event<const AdInfo&> closed;
};

}  // namespace adnet
