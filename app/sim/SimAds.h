// SimAds — the rewarded advertisements of a headless run (--ads): our ad network with its
// shipped settings, a consent service of a region that needs no consent, an online headless
// platform, and the ad manager's object as the loading scene holds it (MediationComp,
// TermsAndPrivacyPolicyFlow, AdsManager). Installed before the game scene loads; without it the
// ad manager is missing and every rewarded-ad button stays unready.
//
// The player's side: `AcceptTerms` accepts the game's terms panel (once per install, before any
// advertisement), `CloseFinishedAd` closes an advertisement once it has run the rewarded
// countdown (so a rewarded one has paid; an earlier close would be a cancel) and its close
// control shows.
//
// Frame phase: none of its own; the services run in theirs.
#pragma once

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace sim {

class SimAds {
public:
    /// Installs the services and the ad manager's object on `runtime`.
    explicit SimAds(engine::Runtime& runtime);

    /// Presses the terms panel's accept button when the panel shows; whether it did.
    bool AcceptTerms();
    /// Closes the advertisement on screen when its close control shows; whether one was closed.
    bool CloseFinishedAd();
    /// True while an advertisement covers the screen.
    bool Showing() const;

private:
    engine::Runtime* rt_;
    /// Unscaled seconds a rewarded advertisement must run to pay, with a margin.
    double watchSeconds_ = 0.0;
    /// When the advertisement on screen was first seen; below 0 while none shows.
    double shownSince_ = -1.0;
};

}  // namespace sim
