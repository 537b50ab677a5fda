/*
 * Forwards Show and its placement to the network, if there still is one.
 */
#include "sdk/ads/FullScreenAd.h"

#include "sdk/ads/AdNetwork.h"

namespace adnet {

void FullScreenAd::Show(const std::string& placement) {
    if (AdNetwork* network = Network()) {
        network->Show(*this, placement);
    }
}

}  // namespace adnet
