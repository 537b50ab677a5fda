/*
 * Gives a headless run its advertisements and a player who sits through them. The constructor puts
 * the platform, ad network and consent services in place before the ad manager's object becomes
 * active. From then on the caller drives it by repeated calls: AcceptTerms presses the terms
 * button, and CloseFinishedAd times the advertisement on screen and then closes it. Both invoke
 * the button's click event directly instead of simulating a tap.
 */
#include "app/sim/SimAds.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationComp.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/consent/TermsAndPrivacyPolicyFlow.h"
#include "game/consent/UITermsPanel.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/consent/ConsentService.h"

namespace sim {
namespace {

/// The close control of the ad network's full-screen card.
constexpr const char* kCardClose = "AdNetworkCanvas/FullScreenAd/Content/Close";

}  // namespace

SimAds::SimAds(engine::Runtime& runtime) : rt_(&runtime) {
    // The cast down is valid because the service is the HeadlessPlatform created in this same
    // call.
    auto& platform = static_cast<engine::HeadlessPlatform&>(
        runtime.SetService<engine::Platform>(std::make_unique<engine::HeadlessPlatform>(runtime)));
    platform.SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    const Tarnwick::TarnwickCustomSettings& settings = Tarnwick::TarnwickCustomSettings::Install(
        runtime, Tarnwick::TarnwickCustomSettings::Load());
    // A fixed answer, success with status 200, lets the connectivity probe find the run online.
    platform.SetHeadResponse(settings.connectivityProbeUrl,
                             {engine::HttpResult::Success, 200, false, ""});
    const adnet::AdNetworkSettings network = adnet::AdNetworkSettings::Load();
    // The half second keeps the close from falling just before the countdown ends: a duration of
    // 30 gives a wait of 30.5 seconds.
    watchSeconds_ = static_cast<double>(network.rewardedDuration) + 0.5;
    runtime.EmplaceService<adnet::AdNetwork>(runtime, network);
    consentsvc::ConsentSettings consent = consentsvc::ConsentSettings::Load();
    // Changed in the loaded copy before the service is made, so the other consent settings stay as
    // loaded.
    consent.region = consentsvc::Region::ConsentNotRequired;
    runtime.EmplaceService<consentsvc::ConsentService>(runtime, consent);

    engine::GameObject* ads = runtime.CreateObject("AdsManager");
    ads->SetActive(false);  // the components first, then their creation
    ads->AddComponent<Tarnwick::MediationComp>();
    ads->AddComponent<Tarnwick::TermsAndPrivacyPolicyFlow>();
    // The policy is set while the object is inactive; after SetActive(true) it would come too late
    // for the manager's creation.
    ads->AddComponent<Tarnwick::AdsManager>()->m_icd = settings.interstitialPolicy;
    ads->SetActive(true);
}

bool SimAds::AcceptTerms() {
    for (Tarnwick::UITermsPanel* panel : rt_->FindComponents<Tarnwick::UITermsPanel>()) {
        engine::Button* accept = panel->AcceptButton.Get();
        // Panels that are hidden or have no button are passed over, and one press ends the search.
        if (accept != nullptr && accept->GetGameObject().ActiveInHierarchy()) {
            accept->onClick.Invoke();
            return true;
        }
    }
    return false;
}

bool SimAds::Showing() const {
    const adnet::AdNetwork* network = rt_->GetService<adnet::AdNetwork>();
    return network != nullptr && network->IsFullScreenAdShowing();
}

// Call it regularly, also while nothing shows: the wait counts from the first call that sees the
// advertisement, and a call without one resets it. With a wait of 30.5, an advertisement first
// seen at 100.0 stays open until 130.5. Every kind waits equally long, not just rewarded ones.
bool SimAds::CloseFinishedAd() {
    if (!Showing()) {
        shownSince_ = -1.0;
        return false;
    }
    // Unscaled time runs on when the game's time scale is 0, so a paused game does not hold up the
    // wait.
    const double now = rt_->Clock().UnscaledTimeAsDouble();
    if (shownSince_ < 0.0) {
        shownSince_ = now;
    }
    engine::GameObject* close = rt_->FindPath(kCardClose);
    if (now - shownSince_ < watchSeconds_ || close == nullptr || !close->ActiveInHierarchy()) {
        return false;
    }
    // Reset before the click, so that an advertisement opened before the next call gets a full
    // wait of its own.
    shownSince_ = -1.0;
    if (engine::Button* button = close->GetComponent<engine::Button>()) {
        button->onClick.Invoke();
        return true;
    }
    return false;
}

}  // namespace sim
