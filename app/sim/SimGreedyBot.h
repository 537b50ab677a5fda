// SimGreedyBot — a thrifty player for the headless run: whenever it looks, it buys the cheapest
// thing it can afford among the next station, the four global upgrades and, once the metro has
// evolved, the station and train upgrades of the open stations; and it moves on to the next
// level when one is complete, as closing the win popup does.
//
// With --ads it also takes the rewards (SimRewardTaker) before it buys: a look in which it took
// one, or in which a reward popup waits, buys nothing.
//
// It acts between frames, through the same operations the game's buttons call.
#pragma once

namespace game {
class GameManager;
}

namespace sim {

class SimRewardTaker;

class SimGreedyBot {
public:
    SimGreedyBot() = default;
    /// `rewards`: the hand that takes the rewards, or none (without --ads).
    explicit SimGreedyBot(SimRewardTaker* rewards) : rewards_(rewards) {}

    /// Purchases in one look at most, so a table of free upgrades cannot hold it.
    static constexpr int kMaxPurchasesPerLook = 64;

    /// Buys while something is affordable; moves on from a complete level. Returns the
    /// number of purchases made.
    int Look();
    /// Purchases made so far.
    long Purchases() const { return purchases_; }
    /// Levels the bot has moved on from.
    int LevelsFinished() const { return levelsFinished_; }

private:
    bool BuyCheapest(game::GameManager& manager);

    SimRewardTaker* rewards_ = nullptr;
    long purchases_ = 0;
    int levelsFinished_ = 0;
};

}  // namespace sim
