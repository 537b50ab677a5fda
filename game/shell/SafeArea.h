// SafeArea — makes a UI rectangle shorter by the part of the screen that is not safe (notch,
// rounded corners).
//
// The rectangle's size delta becomes (0, −unsafe height), where the unsafe height is the screen
// height minus the safe area's height. Where the rectangle shrinks from follows its anchors and
// pivot in the scene. The height is taken in screen pixels and converted to the canvas's units
// (divided by the canvas's scale factor), so the rectangle loses exactly the unsafe strip on any
// screen, not only on one of the reference resolution. It is applied when the component starts
// and again whenever the screen's size or safe area changes.
//
// Frame phase: Start, then LateUpdate (a comparison unless the screen changed). Without a
// RectTransform on its object it does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class SafeArea : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    void Apply();

    engine::Rect appliedSafeArea_;
    engine::Vector2 appliedScreen_;
};

}  // namespace game
