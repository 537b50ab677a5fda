#include "sdk/attribution/AttributionSettings.h"

namespace sdk::attribution {
namespace {

double Seconds(const engine::JsonReader& json, std::string_view key, double fallback) {
    const double value = json.Double(key, fallback);
    if (!(value >= 0.0 && value <= 600.0)) {
        json[key].Fail("must be seconds from 0 to 600");
    }
    return value;
}

}  // namespace

AttributionSettings AttributionSettings::FromJson(const engine::JsonReader& json) {
    AttributionSettings s;
    s.developerKey = json.String("developerKey", s.developerKey);
    s.startSeconds = Seconds(json, "startSeconds", s.startSeconds);
    s.conversionDataSeconds = Seconds(json, "conversionDataSeconds", s.conversionDataSeconds);
    s.conversionDataError = json.String("conversionDataError", s.conversionDataError);
    if (auto open = json.Find("appOpenAttribution"); open && !open->Json().is_null()) {
        if (!open->Json().is_object()) {
            open->Fail("must be an object or null");
        }
        s.appOpenAttribution = open->Json().dump();
    }
    return s;
}

}  // namespace sdk::attribution
