// AdInfo — the record of one advertisement being shown, handed to the analytics events; and
// EAdType, the three kinds of advertisement.
//
// A record is made for every show ("available"); the connectivity probe may mark it
// "not_available" with what it found about the internet, and a rewarded advertisement ends
// "watched" or "canceled". It is a value: handlers may keep copies.
#pragma once

#include <string>
#include <utility>

namespace Tarnwick {

/// The kinds of advertisement; the values are fixed (they are logged and compared).
enum class EAdType { REWARDED = 0, INTER = 1, BANNER = 2 };

struct AdInfo {
    std::string Placement;  ///< the caller's placement name
    EAdType AdType = EAdType::REWARDED;
    bool HasInternet = true;
    /// "available", "not_available", "watched" or "canceled".
    std::string Availability;

    AdInfo() = default;
    AdInfo(std::string a_placement, EAdType a_adType, bool a_hasInternet,
           std::string a_availability)
        : Placement(std::move(a_placement)),
          AdType(a_adType),
          HasInternet(a_hasInternet),
          Availability(std::move(a_availability)) {}
};

}  // namespace Tarnwick
