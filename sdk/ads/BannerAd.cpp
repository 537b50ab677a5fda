/*
 * Passes Destroy to the network unless that is gone or the banner is already destroyed.
 */
#include "sdk/ads/BannerAd.h"

#include "sdk/ads/AdNetwork.h"

namespace adnet {

void BannerAd::Destroy() {
    if (AdNetwork* network = Network(); network != nullptr && State() != AdState::Destroyed) {
        network->DestroyBanner(*this);
    }
}

}  // namespace adnet
