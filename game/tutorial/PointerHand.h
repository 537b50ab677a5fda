// PointerHand — the tutorial hand's tap: cycles the hand's pictures on its image while shown.
//
// `frames` are image asset names in the order shown, each for `frameSeconds` of unscaled time,
// over and over, starting again at the first each time the hand is shown. The pictures are ours
// (scripts/make-images): the hand lifted, on its way down, pressed with a ripple, the ripple
// spreading; in each of them the pressed fingertip is on the same pixel, the hand's pivot.
//
// Frame phase: Update. Never: moves or scales the hand (the manager and the steps place it).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

class PointerHand : public engine::Component {
public:
    std::vector<std::string> frames;
    float frameSeconds = 0.1f;  ///< unscaled seconds per entry of `frames`
    engine::Image* image = nullptr;

    /// The entry of `frames` shown now.
    int FrameIndex() const { return index_; }

    void OnEnable() override;
    void Update() override;

private:
    void Show(int index);

    double shownAt_ = 0.0;
    int index_ = 0;
};

}  // namespace game
