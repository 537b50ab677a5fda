// SocialSdkManager — activates the social service when the game starts and whenever it comes
// back from a pause: an app activation with advertiser tracking enabled, after initialising the
// service first when needed.
//
// Frame phase: Awake and the pause event.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SocialSdkManager : public engine::Component {
public:
    void Activate();

    void Awake() override { Activate(); }
    void OnApplicationPause(bool paused) override;
};

}  // namespace game
