// InterstitialButton — a sample control: a button that asks for an interstitial under the
// policy and logs what came of it (shown, not loaded, or how long the cooldown still runs).
// Not used by the game's own screens.
#pragma once

#include "game/ads/SampleAdControl.h"

namespace Tarnwick {

class InterstitialButton : public SampleAdControl {
public:
    static constexpr const char* kPlacement = "inter_placement";

    void OnClick() override;
};

}  // namespace Tarnwick
