/*
 * Plays by polling: each look reads the game's singletons afresh and stops at the first step that
 * applies, so between looks the bot itself keeps only its running totals. A missing manager or
 * level ends the look first, then a paused game, then the rewards, and purchases come last. Buying
 * repeats one search: gather the offers the money covers, keep the cheapest, carry it out through
 * the game's controllers, then search again.
 */
#include "app/sim/SimGreedyBot.h"

#include "app/sim/SimRewardTaker.h"

#include <algorithm>
#include <vector>

#include "game/economy/EconomyControllers.h"
#include "game/economy/StationsController.h"
#include "game/economy/UpgradeManager.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"
#include "game/progress/LevelCompletion.h"

namespace sim {
namespace {

enum class Item { Station, Speed, Cost, Metro, Offline, Passengers, BuyTrain, UpgradeTrain };

struct Offer {
    Item item;
    double price;
    game::StationMetro* station;
};

}  // namespace

int SimGreedyBot::Look() {
    game::GameManager* manager = game::GameManager::Instance();
    if (manager == nullptr || manager->CurrentLevel() == nullptr) {
        return 0;
    }
    if (manager->Pause()) {
        // Only a complete level pauses the game: move on as the win popup's close would.
        if (game::LevelCompletion* completion = game::LevelCompletion::Instance()) {
            ++levelsFinished_;
            completion->StartNextLevelAndReload();
        }
        // The look ends here with or without a completion instance, so nothing is bought while the
        // game is paused.
        return 0;
    }
    if (rewards_ != nullptr && rewards_->Look()) {
        return 0;
    }
    int bought = 0;
    // Each round reads money and prices again, so a purchase is weighed against what the one
    // before it left. The cap ends the look even when something stays affordable.
    while (bought < kMaxPurchasesPerLook && BuyCheapest(*manager)) {
        ++bought;
    }
    purchases_ += bought;
    return bought;
}

bool SimGreedyBot::BuyCheapest(game::GameManager& manager) {
    game::EconomyControllers* controllers = game::EconomyControllers::Instance();
    if (controllers == nullptr || controllers->UpgradeManager() == nullptr) {
        return false;
    }
    game::GameData& d = manager.GameData();
    const double money = d.Money();
    Offer best{Item::Station, 0.0, nullptr};
    bool found = false;
    // A price equal to the money is affordable, and a tie keeps the earlier offer. With money 100
    // and prices 120, 40 and 40, the first is dropped, the second kept and the third loses. The
    // found flag is needed because best starts at price 0, which no positive price would beat.
    const auto consider = [&](Item item, double price, game::StationMetro* station = nullptr) {
        if (price <= money && (!found || price < best.price)) {
            best = {item, price, station};
            found = true;
        }
    };

    game::StationsController* stations = controllers->StationController();
    if (stations != nullptr && stations->NextToBuyStation() != nullptr) {
        consider(Item::Station, d.openStationCurrentPrice);
    }
    if (d.speedTrainCurrent < d.speedTrainMax) {
        consider(Item::Speed, d.speedUpCurrentPrice);
    }
    // No cap is checked for these two, so they compete in each search.
    consider(Item::Cost, d.costUpCurrentPrice);
    consider(Item::Metro, d.metroUpCurrentPrice);
    if (d.maxPercentOfflineCurrent < 1.0f) {
        consider(Item::Offline, d.offlineUpCurPrice);
    }
    if (d.IsEvolved()) {
        std::vector<game::StationMetro*> seen;
        for (const game::LineMetro* line : manager.CurrentLevel()->LinesMetro()) {
            for (game::Point* point : line->Points()) {
                game::StationMetro* s = point->AsStation();
                // The seen list offers a station once even when several points or lines lead to
                // it.
                if (s == nullptr || !s->IsActive ||
                    std::find(seen.begin(), seen.end(), s) != seen.end()) {
                    continue;
                }
                seen.push_back(s);
                if (s->CanUpgradePassengers()) {
                    consider(Item::Passengers, s->UpgradePassengerPrice(), s);
                }
                if (s->CanBuyTrain()) {
                    consider(Item::BuyTrain, s->BuyTrainPrice(), s);
                }
                if (s->CanUpgradeTrain() && !s->IsTrainMax()) {
                    consider(Item::UpgradeTrain, s->UpgradeTrainPrice(), s);
                }
            }
        }
    }
    if (!found) {
        return false;
    }
    game::UpgradeManager& upgrades = *controllers->UpgradeManager();
    switch (best.item) {
        case Item::Station:
            // Station is chosen only through the offer above, which requires stations to be
            // non-null.
            stations->BuySelectedStation(false);
            break;
        case Item::Speed:
            upgrades.UpgradeSpeed(false);
            break;
        case Item::Cost:
            upgrades.UpgradeCost(false);
            break;
        case Item::Metro:
            upgrades.UpgradeMetro(false);
            break;
        case Item::Offline:
            upgrades.UpgradeOfflineReward(false);
            break;
        // Only the offers of this and the next two items carry a station, so best.station is set
        // here.
        case Item::Passengers:
            best.station->UpgradePassengers();
            break;
        case Item::BuyTrain:
            best.station->BuyTrain();
            break;
        case Item::UpgradeTrain:
            best.station->UpgradeTrain();
            break;
    }
    return true;
}

}  // namespace sim
