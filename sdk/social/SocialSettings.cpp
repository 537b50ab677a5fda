#include "sdk/social/SocialSettings.h"

namespace sdk::social {

SocialSettings SocialSettings::FromJson(const engine::JsonReader& json) {
    SocialSettings s;
    s.appId = json.String("appId", s.appId);
    s.initSeconds = json.Double("initSeconds", s.initSeconds);
    if (!(s.initSeconds >= 0.0 && s.initSeconds <= 600.0)) {
        json["initSeconds"].Fail("must be seconds from 0 to 600");
    }
    return s;
}

}  // namespace sdk::social
