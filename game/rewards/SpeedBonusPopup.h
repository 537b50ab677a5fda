// SpeedBonusPopup — the popup that starts the speed bonus (see BonusPopup).
#pragma once

#include "game/rewards/BonusPopup.h"

namespace game {

class SpeedBonusPopup : public BonusPopup {};

}  // namespace game
