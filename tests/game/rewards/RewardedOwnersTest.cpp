// The rewarded alternatives of the economy as a player meets them: each shows exactly while the
// player cannot pay (the station panel's: while the price is 0), and each pays once per
// advertisement watched to the end, never for one closed early.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/economy/EconomyControllers.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/economy/StationsController.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "tests/game/rewards/RewardsWorld.h"

namespace rewardstest {
namespace {

// Scene paths for Shown, Watch and Cancel. The bar and panel paths end in a slash because each
// test appends the rest, as in kBar + "SpeedUpgradeButton" + "/Rewarded".
constexpr const char* kPurchaseAd = "MapCanvas/BuyStationButton/Rewarded";
constexpr const char* kBar = "UpgradeCanvas/SafeArea/UpgradeBar/";
constexpr const char* kPanel = "UpgradeCanvas/StationUpgradeUI/Body/";

/// A world whose trains earn nothing while the test looks (the money stays where it is set).
struct OwnersWorld : RewardsWorld {
    // The base constructor has already loaded the scene and readied an advertisement. The pause
    // comes before the money is zeroed, so no fare can lift it above 0 in the half second that
    // follows.
    OwnersWorld() {
        Manager().SetPause(true);
        Data().SetMoney(0.0);
        H().RunSeconds(0.5);  // the cards look at the money four times a second
    }
};

TEST(RewardedOwnersTest, ThePurchaseAlternativeShowsWhileMoneyIsShortAndOpensTheStationOnce) {
    OwnersWorld world;
    game::StationsController* stations = game::EconomyControllers::Instance()->StationController();
    game::StationMetro* next = stations->NextToBuyStation();
    ASSERT_NE(next, nullptr);
    // With the money at 0, only a price above 0 makes it short; at a price of 0 the next check
    // would prove nothing.
    ASSERT_GT(world.Data().openStationCurrentPrice, 0.0);
    EXPECT_TRUE(world.Shown(kPurchaseAd));

    world.Cancel(kPurchaseAd);
    EXPECT_FALSE(next->IsActive) << "a cancelled advertisement opens nothing";

    // The advertisement just cancelled is used up. This allows up to 10 seconds for the next to
    // load, while Watch gives its card only 5 seconds to appear after the tap.
    world.WaitForAd();
    world.Watch(kPurchaseAd);
    EXPECT_TRUE(next->IsActive);
    EXPECT_EQ(world.Data().Money(), 0.0) << "the rewarded station is free";

    // The new station needs running time before another is offered, and NextToBuyStation may be
    // null until then. The pause returns before the money is set, so the amount stays exactly at
    // the price.
    world.Manager().SetPause(false);
    ASSERT_TRUE(world.RunUntil([&] { return stations->NextToBuyStation() != nullptr; }, 10.0))
        << "the next station is offered once this one has opened";
    world.Manager().SetPause(true);
    // Money equal to the price is the boundary case: exactly enough already counts as being able
    // to pay.
    world.Data().SetMoney(world.Data().openStationCurrentPrice);
    world.H().RunFrames(2);
    EXPECT_FALSE(world.Shown(kPurchaseAd)) << "money enough: only the price button";
}

TEST(RewardedOwnersTest, EachUpgradeCardsAlternativeShowsWhileMoneyIsShortAndAppliesOnce) {
    struct Card {
        const char* name;
        // Reading through functions lets one loop handle fields of different types; the casts turn
        // them into doubles, and a fresh call sees the value of that moment.
        std::function<double(const game::GameData&)> level;
        std::function<double(const game::GameData&)> price;
    };
    const Card cards[] = {
        {"CostUpgradeButton", [](const game::GameData& d) { return d.costCurrent; },
         [](const game::GameData& d) { return d.costUpCurrentPrice; }},
        {"MetroUpgradeButton", [](const game::GameData& d) { return double(d.MetroLevel); },
         [](const game::GameData& d) { return d.metroUpCurrentPrice; }},
        {"OfflineRewardUpgradeButton",
         [](const game::GameData& d) { return double(d.offlineLevel); },
         [](const game::GameData& d) { return d.offlineUpCurPrice; }},
        {"SpeedUpgradeButton", [](const game::GameData& d) { return double(d.speedTrainCurrent); },
         [](const game::GameData& d) { return d.speedUpCurrentPrice; }},
    };
    for (const Card& card : cards) {
        SCOPED_TRACE(card.name);
        // A new world for each card, so the upgrade and the money of one card cannot change what
        // the next one starts from.
        OwnersWorld world;
        const std::string ad = std::string(kBar) + card.name + "/Rewarded";
        EXPECT_TRUE(world.Shown(ad));
        const double before = card.level(world.Data());

        world.Cancel(ad);
        EXPECT_EQ(card.level(world.Data()), before) << "a cancelled advertisement changes nothing";

        world.WaitForAd();
        world.Watch(ad);
        EXPECT_GT(card.level(world.Data()), before);
        // The value is kept and compared again a second later, which catches a reward that is
        // applied a second time with a delay.
        const double once = card.level(world.Data());
        world.H().RunSeconds(1.0);
        EXPECT_EQ(card.level(world.Data()), once) << "one advertisement, one upgrade";
        EXPECT_EQ(world.Data().Money(), 0.0) << "the rewarded upgrade is free";

        // The price is read again after the upgrade, because the amount needed now is that of the
        // next upgrade, not the one just given.
        world.Data().SetMoney(card.price(world.Data()));
        world.H().RunSeconds(0.5);
        EXPECT_FALSE(world.Shown(ad)) << "money equal to the price: only the card";
    }
}

TEST(RewardedOwnersTest, ThePanelsAlternativeShowsOnlyWhereTheUpgradeCostsNothing) {
    OwnersWorld world;
    world.Data().MetroLevel = 11;  // evolved: the panel's upgrades are open
    game::StationMetro* station = nullptr;
    // Points that are not stations give null and are passed over. The loops do not stop at a
    // match, so the last active station found is used.
    for (game::LineMetro* line : world.Manager().CurrentLevel()->LinesMetro()) {
        for (game::Point* p : line->Points()) {
            if (game::StationMetro* s = p->AsStation(); s != nullptr && s->IsActive) {
                station = s;
            }
        }
    }
    ASSERT_NE(station, nullptr);
    const std::string passengerAd = std::string(kPanel) + "PassengerContent/Rewarded";
    // The station's screen position is looked up at each call, just before the tap. A failed
    // ASSERT leaves only this lambda, and the test itself goes on.
    const auto open = [&] {
        const auto at = world.H().ScreenPointOf(station->GetGameObject());
        ASSERT_TRUE(at.has_value());
        world.H().Tap(*at);
        ASSERT_TRUE(game::StationUpgradeUI::IsActive());
        world.H().RunSeconds(0.3);
    };

    station->SetStationLevel(1);
    open();
    ASSERT_GT(station->UpgradePassengerPrice(), 0.0);
    EXPECT_FALSE(world.Shown(passengerAd)) << "a price to pay: no free alternative";
    world.H().Tap({5.0f, 5.0f});

    // Levels count from 0, so the highest is one less than the number of entries: a table of three
    // ends at level 2. Nothing is left to buy there and the price is 0.
    station->SetStationLevel(game::StationMetro::UpgradeStationData().LevelCount() - 1);
    open();
    EXPECT_EQ(station->UpgradePassengerPrice(), 0.0);
    EXPECT_TRUE(world.Shown(passengerAd));
    const int level = station->StationLevel();
    world.Watch(passengerAd);
    EXPECT_EQ(station->StationLevel(), level) << "nothing above the maximum, and no crash";
    EXPECT_EQ(world.Data().Money(), 0.0);
}

}  // namespace
}  // namespace rewardstest
