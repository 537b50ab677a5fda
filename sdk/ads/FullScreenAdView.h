// FullScreenAdView — the card of a rewarded or interstitial house ad on the network's canvas.
//
// What it is for: an opaque backdrop over the whole screen that takes every touch (nothing of
// the game can be pressed under it), and inside the safe area an "Ad" badge, the creative's
// picture and headline, a countdown and the close control "Close" (object names, for tests:
// FullScreenAd/Content/Close, .../Countdown, .../Picture, .../Headline). A rewarded card counts
// down to its reward and can be closed at any time; an interstitial card shows its close
// control only when its delay has run out. Closing calls `onClose`.
//
// Frame phase: built by the AdNetwork when an ad shows; `Advance` runs in the network's Update
// phase; the close tap arrives in the Input phase. Destroying the view removes the card.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "sdk/ads/AdNetworkSettings.h"

namespace engine {
class Button;
class Canvas;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace adnet {

class FullScreenAdView {
public:
    /// `countdownSeconds`: until the reward (rewarded) or until the close control appears
    /// (interstitial).
    FullScreenAdView(engine::Runtime& runtime, engine::Canvas& canvas, AdFormat format,
                     const Creative& creative, float countdownSeconds,
                     std::function<void()> onClose);
    FullScreenAdView(const FullScreenAdView&) = delete;
    FullScreenAdView& operator=(const FullScreenAdView&) = delete;
    ~FullScreenAdView();

    /// Moves the countdown on by unscaled seconds; true in the call where it runs out.
    bool Advance(float seconds);
    bool CountdownDone() const { return remaining_ <= 0.0f; }
    float Remaining() const { return remaining_; }
    /// The card's objects were destroyed from outside (the canvas went away).
    bool Gone() const { return !root_.Alive(); }

private:
    void Build(const Creative& creative);
    void Refresh();

    engine::Runtime& rt_;
    engine::Ref<engine::Canvas> canvas_;
    AdFormat format_;
    float remaining_;
    std::function<void()> onClose_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::RectTransform> content_;
    engine::Ref<engine::TextLabel> countdown_;
    engine::Ref<engine::Button> close_;
};

}  // namespace adnet
