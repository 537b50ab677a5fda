// MoneyContinueBonusPopup — the offer to extend a running money bonus (see ContinueBonusPopup).
#pragma once

#include "game/rewards/ContinueBonusPopup.h"

namespace game {

class MoneyContinueBonusPopup : public ContinueBonusPopup {};

}  // namespace game
