// The free station-upgrade trial as a player meets it: the card over a station two minutes in,
// the trial's clock, the keep-it advertisement (kept, or the fall-back when nobody watches), a
// save in the middle of a trial that a restart reads, and a keep-it advertisement that ends
// after the trial ran out.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/rewards/FreeUpgradeController.h"

#include "tests/game/rewards/RewardsWorld.h"

namespace rewardstest {
namespace {

using game::FreeUpgradeController;

const std::string kCard = "OffersCanvas/FreeUpgrade/Content";
const std::string kApply = kCard + "/Offer/Apply";
const std::string kKeep = kCard + "/Keep";
const std::string kTimer = kCard + "/Trial/TimerBox/Timer";

struct TrialWorld : RewardsWorld {
    explicit TrialWorld(WorldOptions options = {}) : RewardsWorld(std::move(options)) {}

    FreeUpgradeController& Controller() { return *FreeUpgradeController::Instance(); }
    /// The level the trial raises on the station on offer.
    int Level() {
        game::StationMetro& s = *Controller().Station();
        return Controller().IsTrainUpgrade() ? s.TrainLevel() : s.StationLevel();
    }
    bool AtMax() {
        game::StationMetro& s = *Controller().Station();
        return Controller().IsTrainUpgrade() ? s.IsTrainMax() : s.IsPassengersMax();
    }
    /// Waits for the card (two minutes in) and for the camera to bring it on screen.
    void WaitForOffer() {
        ASSERT_TRUE(RunUntil([&] { return Shown(kCard); }, 130.0)) << "no offer";
        EXPECT_GE(H().Rt().Clock().Time(), 120.0f);
        H().RunSeconds(1.0);
        ASSERT_NE(Controller().Station(), nullptr);
    }
    struct Trial {
        game::StationMetro* station;
        bool trains;
    };
    /// Takes the offer's free trial and runs it until the keep-it button shows.
    Trial TrialUntilKeep() {
        WaitForOffer();
        const Trial trial{Controller().Station(), Controller().IsTrainUpgrade()};
        Tap(kApply);
        WaitForKeep();
        return trial;
    }
    /// Runs the trial until the keep-it button shows.
    void WaitForKeep() {
        ASSERT_TRUE(RunUntil([&] { return Shown(kKeep); }, 100.0)) << "no keep-it button";
        H().RunSeconds(1.0);  // the camera brings the station back into view
    }
};

TEST(FreeUpgradeTest, ATrialNobodyKeepsFallsBackAfterTwoMinutes) {
    TrialWorld world;
    world.WaitForOffer();
    game::StationMetro* station = world.Controller().Station();
    const bool trains = world.Controller().IsTrainUpgrade();
    const int before = world.Level();
    ASSERT_FALSE(world.AtMax());

    world.Tap(kApply);
    EXPECT_TRUE(world.AtMax());
    EXPECT_EQ(world.H().TextOf(kTimer), "02:00");
    world.H().RunSeconds(0.5);
    EXPECT_EQ(world.H().TextOf(kTimer), "01:59");

    ASSERT_TRUE(world.RunUntil([&] { return world.Shown(kKeep); }, 100.0));
    EXPECT_NEAR(world.Controller().ActiveOfferTime(), 30.0f, 0.05f);
    ASSERT_TRUE(world.RunUntil([&] { return !world.Shown(kCard); }, 31.0));
    EXPECT_EQ(trains ? station->TrainLevel() : station->StationLevel(), before);
    EXPECT_NEAR(world.Controller().NextShowOfferTime() - world.H().Rt().Clock().Time(), 120.0f,
                0.05f);
}

TEST(FreeUpgradeTest, TheWatchedKeepItAdvertisementKeepsTheMaximumForGood) {
    TrialWorld world;
    const auto [station, trains] = world.TrialUntilKeep();

    world.Cancel(kKeep);
    EXPECT_TRUE(world.Shown(kKeep)) << "a cancelled advertisement keeps nothing";
    world.WaitForAd();
    world.Watch(kKeep);
    EXPECT_FALSE(world.Shown(kCard));
    EXPECT_EQ(world.Controller().Station(), nullptr);
    world.H().RunSeconds(40.0);  // past the trial's end
    EXPECT_TRUE(trains ? station->IsTrainMax() : station->IsPassengersMax());
}

TEST(FreeUpgradeTest, ASaveDuringTheTrialStoresTheLevelFromBeforeIt) {
    // A phone may stop the game in the background after a pause's save: no quit, no drop.
    auto world = std::make_unique<TrialWorld>();
    world->WaitForOffer();
    const int before = world->Level();
    const bool trains = world->Controller().IsTrainUpgrade();
    const std::string name = world->Controller().Station()->GetGameObject().Name();
    world->Tap(kApply);
    world->H().RunSeconds(5.0);
    world->H().Rt().SendApplicationPause(true);
    world->H().Rt().SendApplicationPause(false);
    EXPECT_TRUE(world->AtMax()) << "the running game keeps its trial";
    const engine::PreferenceTable saved = world->H().SavedPreferences();
    world.reset();  // the phone stops the game

    TrialWorld restarted(WorldOptions().Saved(saved));
    restarted.H().RunSeconds(1.0);
    const game::StationMetro* again = nullptr;
    for (game::LineMetro* line : restarted.Manager().CurrentLevel()->LinesMetro()) {
        for (game::Point* p : line->Points()) {
            game::StationMetro* s = p->AsStation();
            if (s != nullptr && s->GetGameObject().Name() == name) {
                again = s;
            }
        }
    }
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(trains ? again->TrainLevel() : again->StationLevel(), before);
}

TEST(FreeUpgradeTest, AKeepItAdvertisementThatEndsAfterTheTrialStillUpgradesItsStation) {
    TrialWorld world;
    const auto [station, trains] = world.TrialUntilKeep();
    ASSERT_TRUE(world.RunUntil([&] { return world.Controller().ActiveOfferTime() < 1.0f; }, 31.0));
    world.Watch(kKeep);  // the trial runs out while it plays
    EXPECT_EQ(world.Controller().Station(), nullptr);
    EXPECT_TRUE(trains ? station->IsTrainMax() : station->IsPassengersMax())
        << "the advertisement was watched for this station";
}

}  // namespace
}  // namespace rewardstest
