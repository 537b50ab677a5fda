/*
 * Picks the hand's picture from the unscaled time since it was enabled, so slow frames skip
 * pictures instead of slowing the cycle.
 */
#include "game/tutorial/PointerHand.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

namespace game {

void PointerHand::OnEnable() {
    shownAt_ = GetRuntime().Clock().UnscaledTimeAsDouble();
    Show(0);
}

void PointerHand::Update() {
    if (frames.empty() || frameSeconds <= 0.0f) {
        return;
    }
    const double shown = GetRuntime().Clock().UnscaledTimeAsDouble() - shownAt_;
    const auto step = static_cast<long long>(std::floor(shown / frameSeconds));
    // With 4 pictures of 0.1 s, 0.55 s after enabling gives step 5, and 5 % 4 shows picture 1.
    Show(static_cast<int>(step % static_cast<long long>(frames.size())));
}

void PointerHand::Show(int index) {
    index_ = index;
    if (image != nullptr && index >= 0 && index < static_cast<int>(frames.size())) {
        image->image = frames[static_cast<std::size_t>(index)];
    }
}

}  // namespace game
