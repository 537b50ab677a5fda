/*
 * Settles each load and show in memory from the settings, without timers or events. Load checks
 * the unit, then the request, then the fill, and hands back an index into the creatives; Describe
 * turns that index into a record, and Impression prices that record. Failure counters and creative
 * turns are kept per format, so rewarded loads don't disturb banner ones.
 */
#include "sdk/ads/AdAuction.h"

namespace adnet {

bool AdAuction::Chance(float rate) {
    if (rate <= 0.0f) {
        return false;
    }
    if (rate >= 1.0f) {
        return true;
    }
    return random_.Value() < rate;
}

AdAuction::LoadOutcome AdAuction::Load(AdFormat format, const std::string& adUnitId) {
    const AdUnitSetup* unit = settings_.FindUnit(adUnitId);
    if (unit == nullptr || unit->format != format) {
        return {AdError{AdErrorCode::InvalidAdUnit,
                        "ad unit '" + adUnitId + "' is not set up as " + AdFormatName(format)}};
    }
    const FormatSettings& f = settings_.For(format);
    // The counter is asked first: a load it fails makes no random draw, so the seeded sequence
    // stays where it was.
    if (loadFailures_[Slot(format)].NextFails(f.loadFailures) || Chance(f.loadFailureRate)) {
        return {AdError{AdErrorCode::NetworkError, "the ad request did not get through"}};
    }
    // A fill rate of 0.8 leaves a 0.2 chance of no fill. The empty check also guards the modulo
    // below against a division by zero.
    if (settings_.creatives.empty() || Chance(1.0f - f.fillRate)) {
        return {AdError{AdErrorCode::NoFill, "no fill"}};
    }
    // The stored turn may equal the list size and wraps on reading: with three creatives, 3 gives
    // index 0 and stores 1. Failed loads don't use up a turn.
    std::size_t& next = nextCreative_[Slot(format)];
    const std::size_t creative = next % settings_.creatives.size();
    next = creative + 1;
    return {std::nullopt, creative};
}

std::optional<AdError> AdAuction::Display(AdFormat format) {
    if (displayFailures_[Slot(format)].NextFails(settings_.For(format).displayFailures)) {
        return AdError{AdErrorCode::RenderFailed, "the creative could not be shown"};
    }
    return std::nullopt;
}

AdInfo AdAuction::Describe(AdFormat format, const std::string& adUnitId,
                           std::size_t creative) const {
    const AdUnitSetup* unit = settings_.FindUnit(adUnitId);
    const Creative& c = settings_.creatives.at(creative);
    return {adUnitId, unit != nullptr ? unit->name : adUnitId, format, c.network, c.id, {}};
}

ImpressionData AdAuction::Impression(const AdInfo& ad, bool userConsent) {
    ImpressionData data;
    data.adUnitId = ad.adUnitId;
    data.adUnitName = ad.adUnitName;
    data.adFormat = AdFormatName(ad.format);
    data.placement = ad.placement;
    data.adNetwork = ad.networkName;
    data.creativeId = ad.creativeId;
    data.countryCode = settings_.countryCode;
    data.currency = settings_.currency;
    data.precision = "estimated";
    data.personalised = userConsent;
    if (!settings_.revenueMissing) {
        double revenue = settings_.For(ad.format).revenue;
        if (!userConsent) {
            revenue *= settings_.nonPersonalisedRevenueFactor;
        }
        if (settings_.revenueJitter > 0.0f) {
            // Maps a draw from 0..1 to -1..1: a draw of 0.75 gives 0.5, which at a jitter of 0.1
            // pays 1.05 times the revenue.
            const double spread = 2.0 * static_cast<double>(random_.Value()) - 1.0;
            revenue *= 1.0 + static_cast<double>(settings_.revenueJitter) * spread;
        }
        data.revenue = revenue;
    }
    return data;
}

}  // namespace adnet
