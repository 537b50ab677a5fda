// BannerAd — the banner ad unit: a strip at the top or bottom of the screen that stays while
// the game plays.
//
// After `loaded` the strip is drawn while it is wanted: from the start when the configuration
// says display-on-load, else after `Show`; `Hide` takes it away and `Show` brings it back. While
// it is shown it loads a new creative every `banner.refreshSeconds`; each answer is reported as
// `loaded` or `loadFailed` (a failed refresh keeps the old creative). `Destroy` removes it for
// good. The network keeps one banner: creating another destroys the earlier one. The room the
// strip takes is the AdNetwork's `CurrentBannerArea`.
//
// Frame phase: reports arrive in the AdNetwork's Update phase; Show and Hide take effect in
// the next one. It never draws itself.
#pragma once

#include "sdk/ads/AdObject.h"

namespace adnet {

class BannerAd final : public AdObject {
public:
    BannerAd(AdNetwork& network, std::string adUnitId, BannerConfiguration configuration)
        : AdObject(network, AdFormat::Banner, std::move(adUnitId)),
          configuration_(configuration),
          visible_(configuration.displayOnLoad) {}

    const BannerConfiguration& Configuration() const { return configuration_; }
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    /// Removes the strip; every later call is ignored.
    void Destroy();
    /// Whether the caller wants it seen (display-on-load at first, then the last Show or Hide).
    bool VisibilityRequested() const { return visible_ && State() != AdState::Destroyed; }

private:
    friend class AdNetwork;
    BannerConfiguration configuration_;
    bool visible_;
    double refreshAt_ = 0.0;          // unscaled seconds of the next refresh while shown
    bool impressionCounted_ = false;  // the loaded creative has been seen
};

}  // namespace adnet
