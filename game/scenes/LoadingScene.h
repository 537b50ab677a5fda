// LoadingScene — the builder of the scene every run starts in: the loading screen (the game's
// name and the "Loading" caption, LoadingTextAnimation), LoadingGameMode, which waits for the ad
// manager and then loads "SampleScene" in the background, and, once per run, the two objects of
// the advertising side that live for the whole run (kept across scene loads):
//   "AdsManager"  MediationComp, TermsAndPrivacyPolicyFlow (its terms panel built with the UI kit,
//                 shown over the loading screen), AdsManager (its interstitial policy from
//                 TarnwickCustomSettings)
//   "Analytics"   EventAnalyticsComp, PlaytimeDataSaver, AttributionComp, RevenueAnalyticsComp,
//                 SocialSdkManager, AnalyticsManager
// The services they talk to (GameServices) are the app's to install first; without them the
// objects still work and the game still starts (advertising off).
//
// Object names (for scripted taps): "LoadingCanvas/Caption"; the terms panel
// "LoadingCanvas/TermsPanel/Card/<Accept|Privacy|Terms>".
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class LoadingScene {
public:
    static constexpr const char* kName = "LoadingScene";
    static constexpr const char* kCanvas = "LoadingCanvas";
    static constexpr const char* kAdsObject = "AdsManager";
    static constexpr const char* kAnalyticsObject = "Analytics";

    /// Registers the builder under kName.
    static void Register(engine::Runtime& rt);
    /// Builds the loading screen and, unless they already exist, the run's advertising objects.
    static void Build(engine::Runtime& rt);
};

}  // namespace game
