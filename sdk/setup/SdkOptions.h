// SdkOptions — what the command line (or the web page's address) may ask of the SDK stand-ins.
//
//   --ad-network KEY=VALUE,...    the ad network's behaviour (AdNetworkSettings: delays,
//                                 failures, fill rate, the countdown...)
//   --consent KEY=VALUE,...       the consent service's (ConsentSettings: the region, failures)
//   --install-attribution FILE    the install came from this campaign (a JSON object of
//                                 conversion data: "media_source", "campaign", ...); a file
//                                 that cannot be read is an error of the command line, one
//                                 that is not such an object is reported when the SDK starts
//   --events-collector URL        send events to this collector (http or https; "" turns it off)
//   --revenue-dependencies STATUS the revenue SDK's dependency check answers STATUS
//   --conversion-data-error TEXT  the install's conversion data fails with TEXT
//
// On the web the same names are address parameters without the dashes; there the install
// attribution is the JSON text itself (`install-attribution={...}`, address-encoded), since a
// page cannot read a file. `Take` lets an app's own parser hand these names over; it never
// exits or prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/revenue/DependencyStatus.h"

namespace sdk {

struct SdkOptions {
    /// Option strings of the ad network and the consent service, checked against their keys
    /// and ranges when read; applied over the content files when the services are made.
    std::string adNetwork;
    std::string consent;
    std::string installAttributionFile;
    std::string installAttributionText;
    std::optional<std::string> collectorAddress;
    std::optional<revenue::DependencyStatus> revenueDependency;
    std::optional<std::string> conversionDataError;
};

class SdkOptionsParser {
public:
    /// Whether `name` ("--install-attribution", or "install-attribution" from an address) is one
    /// of these options.
    static bool Knows(std::string_view name);
    /// Reads the value of a known option into `options`; an error text when it is not valid,
    /// empty when taken.
    static std::string Take(std::string_view name, std::string_view value, SdkOptions& options);
    /// The usage lines of these options, each ending with a newline.
    static std::string Usage();
};

}  // namespace sdk
