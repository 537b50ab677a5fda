// SpeedContinueBonusPopup — the offer to extend a running speed bonus (see ContinueBonusPopup).
#pragma once

#include "game/rewards/ContinueBonusPopup.h"

namespace game {

class SpeedContinueBonusPopup : public ContinueBonusPopup {};

}  // namespace game
