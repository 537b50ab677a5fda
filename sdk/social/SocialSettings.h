// SocialSettings — the social stand-in's settings (assets/sdk/social.json).
//
//   {"appId": "…", "initSeconds": 0.3}
//
// Without an application id the SDK cannot initialise. Every member is optional.
#pragma once

#include <string>

#include "engine/assets/JsonReader.h"

namespace sdk::social {

struct SocialSettings {
    std::string appId;
    double initSeconds = 0.3;  ///< unscaled seconds until initialisation completes

    static SocialSettings FromJson(const engine::JsonReader& json);
};

}  // namespace sdk::social
