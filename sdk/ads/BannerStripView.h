// BannerStripView — the banner house ad: a strip on the network's canvas with the creative's
// picture at its left, its headline beside it and an "Ad" badge.
//
// What it is for: the strip sits exactly on the screen rectangle the AdNetwork computed (pixels)
// and takes the touches that land on it. Object names, for tests: Banner, Banner/Picture,
// Banner/Headline, Banner/Badge.
//
// Frame phase: placed by the AdNetwork in its Update phase. Destroying the view removes the strip.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "sdk/ads/AdNetworkSettings.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace adnet {

class BannerStripView {
public:
    BannerStripView(engine::Runtime& runtime, engine::Canvas& canvas);
    BannerStripView(const BannerStripView&) = delete;
    BannerStripView& operator=(const BannerStripView&) = delete;
    ~BannerStripView();

    void SetCreative(const Creative& creative);
    /// Puts the strip on `screenRect` (pixels, origin bottom-left) and shows or hides it.
    void Place(const engine::Rect& screenRect, bool visible);

private:
    engine::Runtime& rt_;
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::RectTransform> strip_;
    engine::Ref<engine::RectTransform> picture_;
    engine::Ref<engine::RectTransform> headlineRect_;
    engine::Ref<engine::TextLabel> headline_;
    engine::Ref<engine::Image> pictureImage_;
};

}  // namespace adnet
