/*
 * Passes an ad object's load and its destruction to the network, and does nothing for either once
 * the network pointer is null.
 */
#include "sdk/ads/AdObject.h"

#include "sdk/ads/AdNetwork.h"

namespace adnet {

AdObject::AdObject(AdNetwork& network, AdFormat format, std::string adUnitId)
    : network_(&network), format_(format), adUnitId_(std::move(adUnitId)) {}

AdObject::~AdObject() {
    if (network_ != nullptr) {
        network_->Forget(*this);
    }
}

void AdObject::Load() {
    if (network_ != nullptr) {
        network_->StartLoad(*this);
    }
}

}  // namespace adnet
