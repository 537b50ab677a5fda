// SocialSdk — our social SDK: initialisation, app activation and the advertiser-tracking flag,
// reported to the local event store (source "social").
//
// What it is for: the game asks whether it is initialised, initialises it with a completion
// callback (called once, `initSeconds` later on the frame loop; calls made while it is still
// initialising each get their callback then, and a call after it is done gets it in the next
// frame), reports app activations and sets the advertiser-tracking flag. Each activation is an
// "app_activate" event carrying the flag as it is at that moment:
// {"advertiser_tracking":false}. Events are written at the end of each frame.
//
// Without an application id in the settings initialisation fails: an error is logged, the
// callbacks never come and activations are refused (warning once), as with a misconfigured
// build. Frame phase: Input (initialisation answer), EndOfFrame (writes). Never: calls back
// inside a call, or throws.
#pragma once

#include <functional>
#include <vector>

#include "sdk/events/SdkService.h"
#include "sdk/social/SocialSettings.h"

namespace sdk::social {

class SocialSdk final : public events::SdkService {
public:
    static constexpr const char* kActivateEvent = "app_activate";

    SocialSdk(engine::Runtime& runtime, events::EventLog& log, SocialSettings settings);

    bool IsInitialized() const { return initialized_; }
    void Init(std::function<void()> done);
    void ActivateApp();
    void SetAdvertiserTrackingEnabled(bool enabled) { tracking_ = enabled; }
    bool AdvertiserTrackingEnabled() const { return tracking_; }

private:
    SocialSettings settings_;
    bool initialized_ = false;
    bool initializing_ = false;
    bool warnedNotReady_ = false;
    std::vector<std::function<void()>> waiting_;
    bool tracking_ = false;
};

}  // namespace sdk::social
