// SafeAreaFilter — fits a UI rectangle's anchors to the screen's layout area: its safe area, less
// the strip the ad banner keeps (Screen::LayoutArea).
//
// With that area (x, y, width, height) and the screen size (W, H) in pixels: anchor minimum =
// (x / W, y / H), anchor maximum = ((x + width) / W, (y + height) / H). With its size delta and
// anchored position at zero the rectangle then covers exactly the safe area of a full-screen
// parent. The fit is made at creation and made again whenever the screen's size or safe area
// (or the banner's strip) changes: the platform reports them in its first frame (after a scene
// built before it), and a window can be resized or a phone turned.
//
// Frame phase: Awake, then LateUpdate (a comparison of two rectangles unless they changed).
// Without a RectTransform on its object it does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class SafeAreaFilter : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    void Fit();

    engine::Rect fittedSafeArea_;
    engine::Vector2 fittedScreen_;
};

}  // namespace game
