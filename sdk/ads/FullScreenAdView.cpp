/*
 * Builds the card of a full-screen ad and runs its countdown. The constructor creates the objects
 * and stores the seconds to wait; after that each Advance call takes time off, and Refresh brings
 * the layout, the countdown text and the close control into line with what remains. Closing is
 * only reported through onClose: the card stays until its owner destroys the view, which removes
 * the root object.
 */
#include "sdk/ads/FullScreenAdView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "sdk/common/OverlayPalette.h"
#include "sdk/common/OverlayUi.h"

namespace adnet {
namespace {

using engine::Color;
using engine::Vector2;
using sdkcommon::RectPlacement;

// [SECTION] layout, canvas units inside the safe area
using P = sdkcommon::OverlayPalette;
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kMargin = 40.0f;
constexpr Vector2 kBadgeSize{300.0f, 72.0f};
constexpr Vector2 kCloseSize{200.0f, 96.0f};
constexpr Vector2 kCountdownSize{560.0f, 96.0f};
constexpr Vector2 kPictureSize{900.0f, 1200.0f};
constexpr float kPictureY = 40.0f;
constexpr Vector2 kHeadlineSize{960.0f, 150.0f};
// Offsets are from the centre of the content, y upwards. The picture, centred at 40 and 1200 high,
// ends at -560; the headline, centred at -680 and 150 high, starts at -605, so 45 units separate
// them. Change these sizes and offsets together.
constexpr float kHeadlineY = -680.0f;

// Rounds up, so 4.2 seconds reads as 5 and the last fraction of a second as 1; 0 is never shown as
// a number. At zero a rewarded ad says the reward is earned, while an interstitial's text becomes
// empty.
std::string CountdownText(AdFormat format, float remaining) {
    const int seconds = static_cast<int>(std::ceil(remaining));
    if (format == AdFormat::Rewarded) {
        return remaining > 0.0f ? "Reward in " + std::to_string(seconds) : "Reward earned";
    }
    return remaining > 0.0f ? "Close in " + std::to_string(seconds) : "";
}

}  // namespace

FullScreenAdView::FullScreenAdView(engine::Runtime& runtime, engine::Canvas& canvas,
                                   AdFormat format, const Creative& creative,
                                   float countdownSeconds, std::function<void()> onClose)
    : rt_(runtime),
      canvas_(&canvas),
      format_(format),
      remaining_(countdownSeconds),
      onClose_(std::move(onClose)) {
    // Build has to come first: Refresh works on the content, label and button it creates, and
    // gives them their first size, text and visibility.
    Build(creative);
    Refresh();
}

FullScreenAdView::~FullScreenAdView() {
    if (engine::GameObject* root = root_.Get()) {
        rt_.Destroy(root);
    }
}

void FullScreenAdView::Build(const Creative& creative) {
    const sdkcommon::OverlayUi ui(rt_);
    engine::GameObject* canvas = &canvas_->GetGameObject();
    engine::Image* backdrop = ui.Panel(canvas, "FullScreenAd", RectPlacement::Stretch(), P::kNight);
    engine::GameObject* root = &backdrop->GetGameObject();
    root_ = engine::Ref<engine::GameObject>(root);

    // Created without a size; Refresh fits it to the safe area. The backdrop is stretched over the
    // canvas instead, so it also covers the margins outside that area.
    engine::RectTransform* content = ui.Rect(root, "Content", RectPlacement::At(kCentre, {}, {}));
    content_ = content;
    engine::GameObject* c = &content->GetGameObject();

    const char* badgeText = format_ == AdFormat::Rewarded ? "Rewarded ad" : "Ad";
    engine::Image* badge =
        ui.Panel(c, "Badge", RectPlacement::At(kTopLeft, {kMargin, -kMargin}, kBadgeSize),
                 P::kBadge, engine::SpriteShape::RoundedRectangle, kBadgeSize.y * 0.5f);
    ui.Text(&badge->GetGameObject(), "Label", RectPlacement::Stretch(), badgeText, 38.0f, P::kInk);
    countdown_ = ui.Text(c, "Countdown", RectPlacement::At(kTop, {0.0f, -kMargin}, kCountdownSize),
                         "", 44.0f, P::kMuted);
    close_ = ui.Button(c, "Close", RectPlacement::At(kTopRight, {-kMargin, -kMargin}, kCloseSize),
                       "Close", 44.0f, P::kLight, P::kInk);
    close_->onClick.AddListener([this] {
        // The handler may destroy this view: run a copy.
        if (std::function<void()> onClose = onClose_) {
            onClose();
        }
    });

    engine::Image* picture =
        ui.Panel(c, "Picture", RectPlacement::At(kCentre, {0.0f, kPictureY}, kPictureSize),
                 Color::White(), engine::SpriteShape::Image);
    picture->image = creative.image;
    picture->raycastTarget = false;
    ui.Text(c, "Headline", RectPlacement::At(kCentre, {0.0f, kHeadlineY}, kHeadlineSize),
            creative.headline, 56.0f, P::kLight);
}

// Returns true only in the call that brings the countdown to zero. With 0.3 seconds left,
// Advance(0.5) stops at 0 and returns true, and the next call returns false. A view created with a
// countdown of 0 never returns true, so its owner can't wait for that signal.
bool FullScreenAdView::Advance(float seconds) {
    const bool wasRunning = remaining_ > 0.0f;
    remaining_ = std::max(0.0f, remaining_ - seconds);
    Refresh();
    return wasRunning && remaining_ <= 0.0f;
}

void FullScreenAdView::Refresh() {
    // The safe area is read anew at each refresh, so the card follows a change of it while the ad
    // is up.
    if (engine::RectTransform* content = content_.Get(); content != nullptr && canvas_) {
        const engine::Rect safe = canvas_->SafeArea();
        content->sizeDelta = {safe.width, safe.height};
        content->SetAnchoredPosition(safe.Center());
    }
    if (engine::TextLabel* label = countdown_.Get()) {
        label->text = CountdownText(format_, remaining_);
    }
    if (engine::Button* close = close_.Get()) {
        // A rewarded ad can be closed from the start, even before the reward is earned; an
        // interstitial hides the control until its countdown is done.
        close->GetGameObject().SetActive(format_ == AdFormat::Rewarded || CountdownDone());
    }
}

}  // namespace adnet
