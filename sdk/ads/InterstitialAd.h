// InterstitialAd — a full-screen ad between two moments of play; its close control appears
// after `interstitial.closeDelay` seconds.
#pragma once

#include "sdk/ads/FullScreenAd.h"

namespace adnet {

class InterstitialAd final : public FullScreenAd {
public:
    InterstitialAd(AdNetwork& network, std::string adUnitId)
        : FullScreenAd(network, AdFormat::Interstitial, std::move(adUnitId)) {}
};

}  // namespace adnet
