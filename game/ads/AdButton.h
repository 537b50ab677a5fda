// AdButton — a sample control: a button that asks for a rewarded advertisement and logs what
// came of it. Not used by the game's own screens.
#pragma once

#include <string>

#include "game/ads/SampleAdControl.h"

namespace Tarnwick {

class AdButton : public SampleAdControl {
public:
    std::string m_placement = "revive_hero";

    void OnClick() override;
};

}  // namespace Tarnwick
