/*
 * Recognises the SDK options and turns each into a field of SdkOptions, for command line flags and
 * page address parameters alike. The leading dashes are dropped for matching, but their presence
 * still tells Take which source it is serving, and so whether install attribution is a file name
 * or JSON text. Each value is checked before it is stored, so a refused one leaves the options as
 * they were.
 */
#include "sdk/setup/SdkOptions.h"

#include <fstream>

#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/consent/ConsentSettings.h"

namespace sdk {
namespace {

// Drops one leading "--", so "--consent" and "consent" both give "consent". The result is a view
// into the caller's characters and lives no longer than they do.
std::string_view Bare(std::string_view name) {
    return name.starts_with("--") ? name.substr(2) : name;
}

}  // namespace

// These names must stay in step with the branches of Take: one listed only here would be accepted
// and then answered as unknown.
bool SdkOptionsParser::Knows(std::string_view name) {
    const std::string_view bare = Bare(name);
    return bare == "ad-network" || bare == "consent" || bare == "install-attribution" ||
           bare == "events-collector" || bare == "revenue-dependencies" ||
           bare == "conversion-data-error";
}

std::string SdkOptionsParser::Take(std::string_view name, std::string_view value,
                                   SdkOptions& options) {
    const std::string_view bare = Bare(name);
    const bool fromAddress = !name.starts_with("--");
    if (bare == "ad-network" || bare == "consent") {
        // Checked against the keys and ranges now, so a typo is a bad command line; the
        // values are applied over the content file when the service is made.
        std::string text(value);
        // The default-constructed settings are a scratch target: only the error text is kept, and
        // the applied values vanish with the temporary.
        const std::string error = bare == "ad-network"
                                      ? adnet::AdNetworkSettings{}.ApplyOptions(text)
                                      : consentsvc::ConsentSettings{}.ApplyOptions(text);
        if (!error.empty()) {
            return error;
        }
        (bare == "ad-network" ? options.adNetwork : options.consent) = std::move(text);
    } else if (bare == "install-attribution") {
        if (value.empty()) {
            return "install-attribution needs " +
                   std::string(fromAddress ? "a JSON object" : "a file");
        }
        // Opening the stream only proves that the file can be read; its contents are not looked at
        // here.
        if (!fromAddress && !std::ifstream(std::string(value), std::ios::binary)) {
            // A mistyped name would otherwise play as an organic install without a word.
            return "cannot read the file '" + std::string(value) + "'";
        }
        (fromAddress ? options.installAttributionText : options.installAttributionFile) = value;
    } else if (bare == "events-collector") {
        // An empty value passes and is stored, so the optional then holds "" rather than nothing,
        // and SdkSettings::Apply will overwrite the configured address with it.
        if (!value.empty() && !value.starts_with("http://") && !value.starts_with("https://")) {
            return "events-collector needs an http or https address (or empty for none), not '" +
                   std::string(value) + "'";
        }
        options.collectorAddress = std::string(value);
    } else if (bare == "revenue-dependencies") {
        const auto status = revenue::DependencyStatusNamed(value);
        if (!status) {
            return "revenue-dependencies needs available, missing, update_required, disabled, "
                   "invalid or other, not '" +
                   std::string(value) + "'";
        }
        options.revenueDependency = status;
    } else if (bare == "conversion-data-error") {
        if (value.empty()) {
            return "conversion-data-error needs the error text";
        }
        options.conversionDataError = std::string(value);
    } else {
        return "unknown SDK option '" + std::string(name) + "'";
    }
    return {};
}

std::string SdkOptionsParser::Usage() {
    return "  --ad-network KEY=VALUE,...    the ad network's behaviour (delays, failures, fill)\n"
           "  --consent KEY=VALUE,...       the consent service's (region=notRequired, ...)\n"
           "  --install-attribution FILE    the install came from the campaign in FILE (JSON)\n"
           "  --events-collector URL        send events to this collector (with consent)\n"
           "  --revenue-dependencies STATUS the revenue SDK's dependency check answers STATUS\n"
           "  --conversion-data-error TEXT  the install's conversion data fails with TEXT\n";
}

}  // namespace sdk
