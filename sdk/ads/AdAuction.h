// AdAuction — decides what the network answers: whether a load fills and with which creative,
// whether a show renders, and what an impression pays.
//
// What it is for: the behaviour the settings describe, in one place and without the frame loop:
// the first N loads (or shows) of a format fail, then failures and no-fills come at their rates,
// drawn from the runtime's seeded random source, and the creatives take turns. Revenue is the
// format's figure, scaled down without the user's consent and spread by the jitter.
//
// Frame phase: none; the AdNetwork asks it when a load or a show comes due. It never draws.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/common/FailureCounter.h"

namespace adnet {

class AdAuction {
public:
    struct LoadOutcome {
        std::optional<AdError> error;  ///< empty: filled
        std::size_t creative = 0;      ///< index into the settings' creatives when filled
    };

    AdAuction(const AdNetworkSettings& settings, engine::Random& random)
        : settings_(settings), random_(random) {}

    /// The answer to one load of the unit `adUnitId` as `format`.
    LoadOutcome Load(AdFormat format, const std::string& adUnitId);
    /// The error one show fails with, if it fails.
    std::optional<AdError> Display(AdFormat format);
    /// The record of a loaded ad.
    AdInfo Describe(AdFormat format, const std::string& adUnitId, std::size_t creative) const;
    /// The impression record of a displayed ad.
    ImpressionData Impression(const AdInfo& ad, bool userConsent);

private:
    static std::size_t Slot(AdFormat format) { return static_cast<std::size_t>(format); }
    /// True with probability `rate`; draws only for a rate strictly between 0 and 1.
    bool Chance(float rate);

    const AdNetworkSettings& settings_;
    engine::Random& random_;
    std::array<sdkcommon::FailureCounter, 3> loadFailures_{};
    std::array<sdkcommon::FailureCounter, 3> displayFailures_{};
    std::array<std::size_t, 3> nextCreative_{};
};

}  // namespace adnet
