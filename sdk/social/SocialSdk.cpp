/*
 * Runs initialisation as a delayed answer: Init queues the callbacks and schedules a single timer,
 * whose handler marks the SDK ready and then calls them in order. ActivateApp buffers events only
 * after that handler has run.
 */
#include "sdk/social/SocialSdk.h"

#include "engine/core/Log.h"

namespace sdk::social {

SocialSdk::SocialSdk(engine::Runtime& runtime, events::EventLog& log, SocialSettings settings)
    : SdkService(runtime, log, "social", Writing::EachFrame), settings_(std::move(settings)) {}

void SocialSdk::Init(std::function<void()> done) {
    if (settings_.appId.empty()) {
        engine::Log::Error("[Social] no application id in the settings; the SDK cannot start");
        return;
    }
    // An empty callback is allowed; initialisation still goes ahead.
    if (done) {
        waiting_.push_back(std::move(done));
    }
    if (initializing_) {
        return;
    }
    initializing_ = true;
    Later(initialized_ ? 0.0 : settings_.initSeconds, [this] {
        initializing_ = false;
        initialized_ = true;
        // The list is emptied before the calls, so a callback that calls Init again queues for a
        // new timer without disturbing this loop.
        for (auto& callback : std::exchange(waiting_, {})) {
            callback();
        }
    });
}

void SocialSdk::ActivateApp() {
    if (!initialized_) {
        if (!warnedNotReady_) {
            warnedNotReady_ = true;
            engine::Log::Warning("[Social] app activation before initialisation is not reported");
        }
        return;
    }
    Buffer(kActivateEvent,
           std::string("{\"advertiser_tracking\":") + (tracking_ ? "true" : "false") + "}");
}

}  // namespace sdk::social
