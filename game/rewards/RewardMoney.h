// RewardMoney — how a reward reaches the player's money: a sum that is not a finite, positive
// number counts as nothing (an estimate gone wrong must never put NaN or infinity into the
// save), and a sum that would pass the largest finite double stops there, as a payment does.
//
// Frame phase: whichever pays. No state.
#pragma once

namespace game {

class GameData;

class RewardMoney {
public:
    /// `amount` when it is finite and above 0, else 0.
    static double Usable(double amount);
    /// Adds Usable(amount) to Money (raising MoneyChanged), capped at the largest double.
    static void Add(GameData& data, double amount);
};

}  // namespace game
