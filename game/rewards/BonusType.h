// BonusType — the three timed bonuses of the game screen; the values are fixed.
#pragma once

namespace game {

enum class BonusType { Speed = 0, Money = 1, Vip = 2 };

}  // namespace game
