// AttributionSettings — the attribution stand-in's settings (assets/sdk/attribution.json).
//
//   {"developerKey": "…22 letters and digits…", "startSeconds": 0.3, "conversionDataSeconds": 1.0,
//    "conversionDataError": "", "appOpenAttribution": null}
//
// `developerKey` is the key the game initialises the SDK with. `conversionDataError`, when not
// empty, makes the conversion data fail with that text (the failure callback) instead of
// arriving; `appOpenAttribution`, an object, arrives as app-open attribution data after the
// conversion data. The install's own conversion data (a campaign) is not here: it comes from
// `--install-attribution FILE` (see InstallAttribution). Every member is optional.
#pragma once

#include <string>

#include "engine/assets/JsonReader.h"

namespace sdk::attribution {

struct AttributionSettings {
    std::string developerKey;
    double startSeconds = 0.3;           ///< unscaled seconds from Start until the SDK runs
    double conversionDataSeconds = 1.0;  ///< and from then until the conversion data arrives
    std::string conversionDataError;     ///< not empty: the conversion data fails with this
    std::string appOpenAttribution;      ///< a JSON object's text, or empty for none

    static AttributionSettings FromJson(const engine::JsonReader& json);
};

}  // namespace sdk::attribution
