/*
 * Inspects the network through its public getters and turns what it finds into text, changing
 * nothing. Problems gathers one line per fault from three checks that append to the same list;
 * Report describes the current state, faulty or not. Both read live data, so the answer depends on
 * which ad objects exist at the time of the call. Logging is left to AdNetwork, which calls them.
 */
#include "sdk/ads/AdNetworkDiagnostics.h"

#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdObject.h"

namespace adnet {
namespace {

// There is no default label, so a compiler that checks enum switches can point out a state added
// later; the last return covers values outside the enum.
const char* StateName(AdState state) {
    switch (state) {
        case AdState::Idle:
            return "not loaded";
        case AdState::Loading:
            return "loading";
        case AdState::Ready:
            return "ready";
        case AdState::Showing:
            return "showing";
        case AdState::Destroyed:
            return "destroyed";
    }
    return "unknown";
}

// Image names are asset names with ".png" left out, as sprites name them.
bool PictureExists(const std::string& name) {
    const std::string file = std::filesystem::path(name).has_extension() ? name : name + ".png";
    // A name the asset code rejects with AssetError counts as a missing picture, so one bad name
    // doesn't stop the remaining checks.
    try {
        return std::filesystem::exists(engine::Assets::PathOf(file));
    } catch (const engine::AssetError&) {
        return false;
    }
}

void CheckUnits(const AdNetworkSettings& settings, std::vector<std::string>& problems) {
    if (settings.adUnits.empty()) {
        problems.push_back("no ad units are set up");
    }
    std::set<std::string> ids;
    for (const AdUnitSetup& unit : settings.adUnits) {
        // insert reports false for an id already in the set, so the first use passes and each
        // repeat adds a line: an id listed three times gives two problems.
        if (!ids.insert(unit.id).second) {
            problems.push_back("ad unit '" + unit.id + "' is set up twice");
        }
    }
}

void CheckCreatives(const AdNetworkSettings& settings, std::vector<std::string>& problems) {
    if (settings.creatives.empty()) {
        problems.push_back("no creatives: every request goes unfilled");
    }
    for (const Creative& c : settings.creatives) {
        // Both pictures are checked, so a single creative can add two lines.
        for (const std::string& picture : {c.image, c.bannerImage}) {
            if (!PictureExists(picture)) {
                problems.push_back("creative '" + c.id + "': picture '" + picture + "' is missing");
            }
        }
    }
}

void CheckObjects(const AdNetwork& network, std::vector<std::string>& problems) {
    for (const AdObject* object : network.AdObjects()) {
        const AdUnitSetup* unit = network.Settings().FindUnit(object->AdUnitId());
        // The same test as in AdAuction::Load: an object listed here would have its loads answered
        // with InvalidAdUnit. A known id used with another format fails as well.
        if (unit == nullptr || unit->format != object->Format()) {
            problems.push_back(std::string(AdFormatName(object->Format())) + " ad unit '" +
                               object->AdUnitId() + "' is not set up on the network");
        }
    }
}

}  // namespace

std::vector<std::string> AdNetworkDiagnostics::Problems(const AdNetwork& network) {
    std::vector<std::string> problems;
    CheckUnits(network.Settings(), problems);
    CheckCreatives(network.Settings(), problems);
    CheckObjects(network, problems);
    return problems;
}

std::string AdNetworkDiagnostics::Report(const AdNetwork& network) {
    // Plain string building rather than a string stream: the report is linked into the web
    // build, where a stream would bring the C++ library's locale and iostream code.
    std::string out = "test suite\n";
    out += "  network: " + std::string(network.IsInitialized() ? "started" : "not started") +
           " after " + std::to_string(network.InitializationAttempts()) +
           " attempt(s); user consent: " + (network.HasUserConsent() ? "given" : "not given") +
           "\n";
    out += "  ad units set up: " + std::to_string(network.Settings().adUnits.size()) + "\n";
    for (const AdUnitSetup& unit : network.Settings().adUnits) {
        out += "    " + std::string(AdFormatName(unit.format)) + " '" + unit.id + "' (" +
               unit.name + ")\n";
    }
    out += "  ad objects: " + std::to_string(network.AdObjects().size()) + "\n";
    for (const AdObject* object : network.AdObjects()) {
        out += "    " + std::string(AdFormatName(object->Format())) + " '" + object->AdUnitId() +
               "': " + StateName(object->State());
        // Objects without a loaded ad end after their state; the creative and network names exist
        // only in a loaded record.
        if (object->Loaded()) {
            out += ", creative '" + object->Loaded()->creativeId + "' from " +
                   object->Loaded()->networkName;
        }
        out += "\n";
    }
    // This is the area as of the last banner update. It counts as occupied even while a
    // full-screen ad hides the strip, so a position here doesn't prove the strip is drawn.
    const BannerArea& area = network.CurrentBannerArea();
    out += "  banner: ";
    // The cast drops the fraction: a height of 100.8 is printed as 100 px.
    out += area.occupied
               ? std::to_string(static_cast<int>(area.HeightPixels())) + " px " +
                     (area.position == BannerPosition::TopCenter ? "at the top" : "at the bottom")
               : std::string("none on screen");
    return out;
}

}  // namespace adnet
