// SafeAreaFilter — fits a UI rectangle's anchors to the screen's safe area, once, at creation.
//
// With the safe area (x, y, width, height) and the screen size (W, H) in pixels: anchor minimum =
// (x / W, y / H), anchor maximum = ((x + width) / W, (y + height) / H). With its size delta and
// anchored position at zero the rectangle then covers exactly the safe area of a full-screen
// parent.
//
// Frame phase: Awake. Without a RectTransform on its object it does nothing.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SafeAreaFilter : public engine::Component {
public:
    void Awake() override;
};

}  // namespace game
