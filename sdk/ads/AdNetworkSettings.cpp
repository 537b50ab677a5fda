/*
 * Binds the ad network's settings to their text keys and reads them from the content asset. Load
 * parses the asset and passes it to Read, which starts from the in-class defaults and has
 * sdkcommon::ReadJsonInto fill them. Bind is the single table of keys and permitted ranges, so a
 * new setting needs an entry there to be reachable by name. For and FindUnit look up the settings
 * of one format or one ad unit.
 */
#include "sdk/ads/AdNetworkSettings.h"

#include <limits>

#include "engine/assets/Assets.h"

namespace adnet {
namespace {

constexpr int kMaxCount = 1'000'000;
constexpr float kMaxSeconds = 3600.0f;

AdFormat ReadFormat(const engine::JsonReader& value) {
    const std::string name = value.String();
    // Matches the exact, case-sensitive spelling AdFormatName gives, so settings and records use
    // the same words. A format missing from this list would be rejected by its own name.
    for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner}) {
        if (name == AdFormatName(f)) {
            return f;
        }
    }
    // Fail must not return: no value follows it for the caller.
    value.Fail("expected rewarded, interstitial or banner");
}

// Keeps the file's order and refuses an empty id, but lets duplicate ids through; FindUnit then
// returns the earliest.
std::vector<AdUnitSetup> ReadUnits(const engine::JsonReader& list) {
    std::vector<AdUnitSetup> units;
    for (const engine::JsonReader& u : list.Elements()) {
        AdUnitSetup unit{u.String("id"), u.String("name"), ReadFormat(u["format"])};
        if (unit.id.empty()) {
            u["id"].Fail("expected a non-empty id");
        }
        units.push_back(std::move(unit));
    }
    return units;
}

std::vector<Creative> ReadCreatives(const engine::JsonReader& list) {
    std::vector<Creative> creatives;
    for (const engine::JsonReader& c : list.Elements()) {
        creatives.push_back({c.String("id"), c.String("network"), c.String("headline"),
                             c.String("image"), c.String("bannerImage")});
    }
    return creatives;
}

// The prefix carries its own dot, so "banner." gives "banner.fillRate". Formats bound with shows
// false get no displayFailures key. Failure counts start at -1, the value for failing every time.
void BindFormat(sdkcommon::SettingFields& fields, const std::string& prefix, FormatSettings& f,
                bool shows) {
    fields.Add(prefix + "loadDelay", f.loadDelay, 0.0f, kMaxSeconds);
    fields.Add(prefix + "loadFailures", f.loadFailures, -1, kMaxCount);
    fields.Add(prefix + "loadFailureRate", f.loadFailureRate, 0.0f, 1.0f);
    fields.Add(prefix + "fillRate", f.fillRate, 0.0f, 1.0f);
    if (shows) {
        fields.Add(prefix + "displayFailures", f.displayFailures, -1, kMaxCount);
    }
    fields.Add(prefix + "revenue", f.revenue, 0.0, 1000.0);
}

}  // namespace

void AdNetworkSettings::Bind(sdkcommon::SettingFields& fields) {
    fields.Add("appKey", appKey);
    fields.Add("initDelay", initDelay, 0.0f, kMaxSeconds);
    fields.Add("initFailures", initFailures, -1, kMaxCount);
    fields.Add("countryCode", countryCode);
    fields.Add("currency", currency);
    fields.Add("revenueJitter", revenueJitter, 0.0f, 1.0f);
    fields.Add("nonPersonalisedRevenueFactor", nonPersonalisedRevenueFactor, 0.0f, 1.0f);
    fields.Add("revenueMissing", revenueMissing);
    BindFormat(fields, "rewarded.", rewarded, true);
    fields.Add("rewarded.duration", rewardedDuration, 0.0f, kMaxSeconds);
    fields.Add("rewarded.rewardName", rewardName);
    fields.Add("rewarded.rewardAmount", rewardAmount, 0, kMaxCount);
    BindFormat(fields, "interstitial.", interstitial, true);
    fields.Add("interstitial.closeDelay", interstitialCloseDelay, 0.0f, kMaxSeconds);
    BindFormat(fields, "banner.", banner, false);
    fields.Add("banner.refreshSeconds", bannerRefreshSeconds, 0.0f, kMaxSeconds);
    // Both lists are read completely before the assignment, so an entry that throws leaves the old
    // list in place. The callbacks hold this, so they must run while the settings object is alive.
    fields.AddJsonOnly("adUnits", [this](const engine::JsonReader& v) { adUnits = ReadUnits(v); });
    fields.AddJsonOnly("creatives",
                       [this](const engine::JsonReader& v) { creatives = ReadCreatives(v); });
}

const FormatSettings& AdNetworkSettings::For(AdFormat format) const {
    switch (format) {
        case AdFormat::Rewarded:
            return rewarded;
        case AdFormat::Interstitial:
            return interstitial;
        case AdFormat::Banner:
            return banner;
    }
    // Reached only by a value outside the enumerators.
    return banner;
}

// Compares ids exactly. The pointer leads into adUnits and dangles once that vector is changed or
// the settings object goes.
const AdUnitSetup* AdNetworkSettings::FindUnit(std::string_view id) const {
    for (const AdUnitSetup& unit : adUnits) {
        if (unit.id == id) {
            return &unit;
        }
    }
    return nullptr;
}

AdNetworkSettings AdNetworkSettings::Load(std::string_view assetName) {
    return Read(engine::Assets::ReadJson(assetName));
}

AdNetworkSettings AdNetworkSettings::Read(const engine::JsonReader& asset) {
    AdNetworkSettings settings;
    sdkcommon::ReadJsonInto(settings, asset);
    return settings;
}

}  // namespace adnet
