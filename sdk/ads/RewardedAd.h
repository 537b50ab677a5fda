// RewardedAd — a full-screen ad that pays the player for watching it to the end.
//
// The card counts down `rewarded.duration` seconds; when it reaches zero `rewarded` is raised
// (before `closed`, which follows when the player closes the card). Closing before the end
// raises `closed` alone: the player gets nothing.
#pragma once

#include "sdk/ads/FullScreenAd.h"

namespace adnet {

class RewardedAd final : public FullScreenAd {
public:
    RewardedAd(AdNetwork& network, std::string adUnitId)
        : FullScreenAd(network, AdFormat::Rewarded, std::move(adUnitId)) {}

    engine::Event<const AdInfo&, const Reward&> rewarded;
};

}  // namespace adnet
