// MoneyBonusPopup — the popup that starts the money bonus (see BonusPopup).
#pragma once

#include "game/rewards/BonusPopup.h"

namespace game {

class MoneyBonusPopup : public BonusPopup {};

}  // namespace game
