/*
 * Reads the attribution settings over their defaults and turns the app-open object back into JSON
 * text for AttributionSdk to pass on.
 */
#include "sdk/attribution/AttributionSettings.h"

#include "sdk/events/SettingsReading.h"

namespace sdk::attribution {
AttributionSettings AttributionSettings::FromJson(const engine::JsonReader& json) {
    AttributionSettings s;
    s.developerKey = json.String("developerKey", s.developerKey);
    s.startSeconds = events::ReadSeconds(json, "startSeconds", s.startSeconds, 0.0, 600.0);
    s.conversionDataSeconds =
        events::ReadSeconds(json, "conversionDataSeconds", s.conversionDataSeconds, 0.0, 600.0);
    s.conversionDataError = json.String("conversionDataError", s.conversionDataError);
    // Absent and null both leave the text empty, which means no app-open callback; an empty object
    // becomes "{}", which is not empty and is delivered.
    if (auto open = json.Find("appOpenAttribution"); open && !open->Json().is_null()) {
        if (!open->Json().is_object()) {
            open->Fail("must be an object or null");
        }
        s.appOpenAttribution = open->Json().dump();
    }
    return s;
}

}  // namespace sdk::attribution
