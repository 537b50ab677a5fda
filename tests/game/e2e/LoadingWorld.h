// A whole run of the game from its first scene, headless, the way every entry point starts it:
// the outside services of GameServices (our ad network and consent service, the SDK stand-ins
// writing to an event store — memory unless a test hands in another), the game's two scenes,
// and the loading scene loaded first. The platform is online, the audio device silent. The
// player acts only through the screen (scripted taps); the services' behaviour comes from the
// shipped settings with option strings on top, as the command line gives them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ads/AdsManager.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/consent/TermsAndPrivacyPolicyFlow.h"
#include "game/consent/UITermsPanel.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/setup/GameServices.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/events/EventLog.h"
#include "sdk/events/MemoryEventStore.h"
#include "tests/game/shell/ShellFixture.h"

namespace loadingtest {

constexpr const char* kConsent = "ConsentCanvas/ConsentDialog/Card/Consent";
constexpr const char* kDecline = "ConsentCanvas/ConsentDialog/Card/Decline";
constexpr const char* kTermsAccept = "LoadingCanvas/TermsPanel/Card/Accept";
constexpr const char* kAdClose = "AdNetworkCanvas/FullScreenAd/Content/Close";
constexpr const char* kProbeUrl = "https://example.com/";

struct RunOptions {
    std::string adNetwork;  ///< "--ad-network" of the run
    std::string consent;    ///< "--consent"
    std::string installAttributionText;
    std::string collector;  ///< "--events-collector"; empty: none
    bool withAds = true;
    bool tuningPanel = false;
    /// Changes to the shipped TarnwickCustomSettings (the banner's side, the policy).
    std::function<void(Tarnwick::TarnwickCustomSettings&)> tune;
    /// The event store; a memory store when empty.
    std::function<std::unique_ptr<sdk::events::EventStore>()> eventStore;
    engine::HarnessOptions harness;

    RunOptions& Consent(std::string options) {
        consent = std::move(options);
        return *this;
    }
    RunOptions& Ads(std::string options) {
        adNetwork = std::move(options);
        return *this;
    }
    RunOptions& Tune(std::function<void(Tarnwick::TarnwickCustomSettings&)> change) {
        tune = std::move(change);
        return *this;
    }
    RunOptions& Campaign(std::string conversionData) {
        installAttributionText = std::move(conversionData);
        return *this;
    }
};

struct LoadingWorld {
    explicit LoadingWorld(RunOptions options = {}) : w(options.harness) {
        game::TutorialProgress::SetCurrentStep(0);
        game::AdminPanel::SetAutoMoveCamera(true);
        engine::Runtime& rt = w.Rt();
        w.platform->SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        w.platform->SetHeadResponse(kProbeUrl, {engine::HttpResult::Success, 200, false, ""});
        if (options.tune) {
            Tarnwick::TarnwickCustomSettings settings = Tarnwick::TarnwickCustomSettings::Load();
            options.tune(settings);
            Tarnwick::TarnwickCustomSettings::Install(rt, settings);
        }
        game::GameServicesOptions services;
        services.withAds = options.withAds;
        services.sdk.adNetwork = options.adNetwork;
        services.sdk.consent = options.consent;
        services.sdk.installAttributionText = options.installAttributionText;
        if (!options.collector.empty()) {
            services.sdk.collectorAddress = options.collector;
            w.platform->SetPostResponse(options.collector,
                                        {engine::HttpResult::Success, 200, false, ""});
        }
        auto open = options.eventStore;
        sdks = game::GameServices::Install(
            rt,
            [&](const sdk::events::EventsSettings&) -> std::unique_ptr<sdk::events::EventStore> {
                auto events = open ? open() : std::make_unique<sdk::events::MemoryEventStore>();
                store = events.get();
                return events;
            },
            services);
        game::GameScenes::Register(rt, {.tuningPanel = options.tuningPanel});
        rt.LoadScene(game::GameScenes::kFirstScene);
    }

    engine::Runtime& Rt() { return w.Rt(); }
    bool InGame() { return Rt().ActiveSceneName() == game::SampleScene::kName; }
    bool OnScreen(const std::string& path) {
        engine::GameObject* o = w.h.Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    /// Runs frames until `done` holds, at most `seconds`; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / w.h.FrameSeconds()) + 1;
        for (int i = 0; i < frames && !done(); ++i) {
            w.h.RunFrames(1);
        }
        return done();
    }
    /// Waits for `path` and taps it, as a player answers what comes up.
    void Answer(const std::string& path, double seconds = 5.0) {
        ASSERT_TRUE(RunUntil([&] { return OnScreen(path); }, seconds)) << "never shown: " << path;
        ASSERT_TRUE(w.h.TapObject(path)) << path;
    }
    /// Consents in the form of a first run and waits for the map.
    void ConsentAndPlay() {
        Answer(kConsent);
        ASSERT_TRUE(RunUntil([&] { return InGame(); }, 2.0)) << "the game never came";
        w.h.RunSeconds(1.1);  // the game's start-up and its delayed checks
    }
    Tarnwick::TermsAndPrivacyPolicyFlow* Flow() {
        Tarnwick::AdsManager* ads = Tarnwick::AdsManager::Registered();
        return ads != nullptr
                   ? ads->GetGameObject().GetComponent<Tarnwick::TermsAndPrivacyPolicyFlow>()
                   : nullptr;
    }
    adnet::AdNetwork* Network() { return adnet::AdNetwork::Of(Rt()); }

    /// Everything the SDKs wrote (what they still buffer first, as a pause would), in order.
    std::vector<sdk::events::EventRecord> Stored(const std::vector<std::string>& names = {}) {
        sdks.log->WriteBuffered();
        sdk::events::EventFilter filter;
        filter.names = names;
        return store->Query(filter);
    }

    shelltest::LogCapture logs;
    shelltest::ShellWorld w;
    sdk::SdkServices sdks;
    sdk::events::EventStore* store = nullptr;
};

}  // namespace loadingtest
