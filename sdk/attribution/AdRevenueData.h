// AdRevenueData — one advertising impression's revenue, as reported to the attribution SDK.
#pragma once

#include <string>

namespace sdk::attribution {

struct AdRevenueData {
    std::string monetizationNetwork;  ///< the ad network that showed the advertisement
    std::string mediationNetwork;     ///< the mediation platform's identifier (a setting)
    std::string currency = "USD";     ///< ISO 4217 code
    double revenue = 0.0;             ///< in `currency`; finite
};

}  // namespace sdk::attribution
