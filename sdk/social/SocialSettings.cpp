/*
 * Reads the social settings from JSON with the struct's defaults as fallbacks and 0 to 600 as
 * initSeconds' limits.
 */
#include "sdk/social/SocialSettings.h"

#include "sdk/events/SettingsReading.h"

namespace sdk::social {

SocialSettings SocialSettings::FromJson(const engine::JsonReader& json) {
    SocialSettings s;
    s.appId = json.String("appId", s.appId);
    s.initSeconds = events::ReadSeconds(json, "initSeconds", s.initSeconds, 0.0, 600.0);
    return s;
}

}  // namespace sdk::social
