/*
 * Builds the banner strip once and then only refills and moves it. The constructor creates the
 * objects with no size or headline; SetCreative supplies the picture and text, and Place converts
 * the pixel rectangle to canvas units and lays out the parts from the strip's height. Both are
 * needed before the strip shows an ad. The objects are held through Refs that are checked before
 * use, since they can go before the view does.
 */
#include "sdk/ads/BannerStripView.h"

#include <algorithm>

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

using P = sdkcommon::OverlayPalette;
constexpr float kPictureAspect = 3.0f;   // width over height of the banner pictures
constexpr float kHeadlineShare = 0.28f;  // font size over strip height: two lines fit
constexpr Vector2 kLeft{0.0f, 0.5f};

}  // namespace

BannerStripView::BannerStripView(engine::Runtime& runtime, engine::Canvas& canvas)
    : rt_(runtime), canvas_(&canvas) {
    const sdkcommon::OverlayUi ui(rt_);
    // The all-zero placement ties the strip to the canvas's bottom-left corner, the origin of
    // screenRect, so Place can use the rectangle's x and y directly as the position.
    engine::Image* strip = ui.Panel(&canvas.GetGameObject(), "Banner",
                                    {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {}, {}}, P::kStrip);
    engine::GameObject* o = &strip->GetGameObject();
    o->SetAsFirstSibling();  // full-screen cards are drawn over it
    strip_ = strip->GetRectTransform();

    pictureImage_ = ui.Panel(o, "Picture", RectPlacement::At(kLeft, {}, {}), Color::White(),
                             engine::SpriteShape::Image);
    // Picture and badge ignore touches, leaving them to the strip behind.
    pictureImage_->raycastTarget = false;
    picture_ = pictureImage_->GetRectTransform();
    engine::Image* badge = ui.Panel(&picture_->GetGameObject(), "Badge",
                                    RectPlacement::At({0.0f, 1.0f}, {8.0f, -8.0f}, {64.0f, 36.0f}),
                                    P::kBadge, engine::SpriteShape::RoundedRectangle, 10.0f);
    badge->raycastTarget = false;
    ui.Text(&badge->GetGameObject(), "Label", RectPlacement::Stretch(), "Ad", 26.0f, P::kInk);
    headline_ = ui.Text(o, "Headline", RectPlacement::At(kLeft, {}, {}), "", 36.0f, P::kLight,
                        engine::TextAlignH::Left);
    headlineRect_ = headline_->GetRectTransform();
}

BannerStripView::~BannerStripView() {
    // Nothing is left to destroy if the strip has already gone.
    if (engine::RectTransform* strip = strip_.Get()) {
        rt_.Destroy(&strip->GetGameObject());
    }
}

void BannerStripView::SetCreative(const Creative& creative) {
    if (engine::Image* picture = pictureImage_.Get()) {
        picture->image = creative.bannerImage;
    }
    if (engine::TextLabel* headline = headline_.Get()) {
        headline->text = creative.headline;
    }
}

void BannerStripView::Place(const engine::Rect& screenRect, bool visible) {
    engine::RectTransform* strip = strip_.Get();
    if (strip == nullptr || !canvas_) {
        return;
    }
    strip->GetGameObject().SetActive(visible);
    // A canvas without a usable scale is treated as one unit per pixel, which avoids dividing by
    // zero.
    const float scale = canvas_->ScaleFactor() > 0.0f ? canvas_->ScaleFactor() : 1.0f;
    const Vector2 size{screenRect.width / scale, screenRect.height / scale};
    strip->sizeDelta = size;
    strip->SetAnchoredPosition({screenRect.x / scale, screenRect.y / scale});

    // Everything inside follows the strip's height. A strip of 1080 by 150 pixels at scale 1.5 is
    // 720 by 100 units: the picture takes 300, the gaps 25 on either side of the text, the
    // headline 370, and the font size is 28.
    const Vector2 pictureSize{size.y * kPictureAspect, size.y};
    picture_->sizeDelta = pictureSize;
    picture_->SetAnchoredPosition({0.0f, 0.0f});
    const float gap = size.y * 0.25f;
    // On a strip too narrow for picture and gaps the width stops at 0 rather than going negative.
    const float textWidth = std::max(0.0f, size.x - pictureSize.x - 2.0f * gap);
    headlineRect_->sizeDelta = {textWidth, size.y};
    headlineRect_->SetAnchoredPosition({pictureSize.x + gap, 0.0f});
    headline_->fontSize = size.y * kHeadlineShare;
}

}  // namespace adnet
