// The offline reward as a returning player meets it: the amount for the time away (a table),
// the popup with its single and triple claims, and the popup without any advertisement.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/metro/Rounding.h"
#include "game/metro/Utils.h"
#include "game/rewards/RewardController.h"
#include "game/rewards/RewardControllers.h"
#include "game/rewards/RewardMoney.h"
#include "tests/game/rewards/RewardsWorld.h"

namespace rewardstest {
namespace {

// These are plain character pointers, so a suffix can be added only after wrapping them in
// std::string, as the tests below do.
constexpr const char* kPopup = "ShellCanvas/Popups/OfflineRewardPopup";
constexpr const char* kClaim = "ShellCanvas/Popups/OfflineRewardPopup/Panel/Claim";
constexpr const char* kTriple = "ShellCanvas/Popups/OfflineRewardPopup/Panel/Rewarded";

// The paid seconds are what is left after the minimum and the cap, not the time away: 50000
// seconds away with a cap of 10800 is a case of 10800.
struct AwayCase {
    const char* what;
    engine::PreferenceTable saved;
    /// The seconds the reward pays for (0: no reward, no popup).
    double paidSeconds;
};

/// What the game's formula gives for `paidSeconds` with the estimate the game computed.
double Expected(const game::GameData& d, double paidSeconds) {
    // Takes the income from the loaded game, so the test does not depend on a level's balance.
    // 3600 seconds at 2 per second and a share of 0.5 give 3600, rounded to a whole sum with
    // halves going away from zero.
    return game::Rounding::AwayFromZero(
        paidSeconds * d.MoneyPerSec() * static_cast<double>(d.maxPercentOfflineCurrent), 0);
}

TEST(OfflineRewardTest, TheTimeAwayPaysUpToTheCapAndNeverForAClockThatWentBack) {
    // A new calendar starts at the same time as the one in each world below, so dates written
    // relative to it are relative to the game's own present.
    const std::int64_t now = engine::ManualCalendar().UtcNowTicks();
    const auto at = [now](double secondsFromNow) {
        return game::SaveFormat::WriteDate(
            now + static_cast<std::int64_t>(secondsFromNow * engine::kTicksPerSecond));
    };
    // The minimum is a threshold and not a deduction: 10 seconds pay nothing, 11 pay for all 11.
    // The cap comes from the saved data, so the raised one pays 20000 of the 50000 seconds. A date
    // ahead of the calendar and an unreadable one both count as no time away.
    const AwayCase cases[] = {
        {"below the minimum", SavedAway(6.0), 0.0},
        {"exactly the minimum", SavedAway(10.0), 0.0},
        {"just past the minimum", SavedAway(11.0), 11.0},
        {"inside the cap", SavedAway(3600.0), 3600.0},
        {"above the cap", SavedAway(50000.0), 10800.0},
        {"cap raised by upgrades", SavedAway(50000.0, {{"maxOfflineSecCurrent", "20000"}}),
         20000.0},
        {"clock moved back", {{"lastSessionDate", at(3600.0)}}, 0.0},
        {"a date that is no date", {{"lastSessionDate", "yesterday at noon"}}, 0.0},
        {"offline upgrade at level 0", SavedAway(3600.0, {{"maxPercentOfflineCurrent", 0.0f}}),
         0.0},
        {"top offline upgrade", SavedAway(3600.0, {{"maxPercentOfflineCurrent", 1.0f}}), 3600.0},
    };
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RewardsWorld world(WorldOptions().Saved(c.saved));
        world.H().RunSeconds(0.5);
        // Computed after loading, because the saved share and the income estimate are both part of
        // the formula. A share of 0 gives 0 even for a valid hour away, and then no popup may
        // come.
        const double expected = Expected(world.Data(), c.paidSeconds);
        const game::RewardController* controller =
            game::RewardControllers::Instance()->RewardController();
        ASSERT_NE(controller, nullptr);
        EXPECT_DOUBLE_EQ(controller->OfflineMoney(), expected);
        EXPECT_EQ(world.Shown(kPopup), expected > 0.0);
        if (expected > 0.0) {
            EXPECT_EQ(world.H().TextOf(std::string(kClaim) + "/Amount"),
                      game::Utils::Format(expected));
            EXPECT_EQ(world.H().TextOf(std::string(kTriple) + "/Amount"),
                      game::Utils::Format(expected * 3.0));
        }
    }
}

TEST(OfflineRewardTest, EachClaimPaysOnceAndACancelledAdLeavesTheSingleClaim) {
    RewardsWorld world(WorldOptions().Saved(SavedAway(3600.0)));
    ASSERT_TRUE(world.RunUntil([&] { return world.Shown(kPopup); }, 1.0));
    world.Manager().SetPause(true);  // no train pays while the advertisement plays
    // Read before the claim, since the controller's sum is back to zero once the triple has been
    // paid. That zero is what keeps the same absence from being paid again.
    const double amount = game::RewardControllers::Instance()->RewardController()->OfflineMoney();
    ASSERT_GT(amount, 0.0);
    const double before = world.Data().Money();

    world.Cancel(kTriple);
    EXPECT_TRUE(world.Shown(kPopup)) << "a cancelled advertisement closes nothing";
    EXPECT_DOUBLE_EQ(world.Data().Money(), before);

    world.WaitForAd();
    world.Watch(kTriple);
    EXPECT_FALSE(world.Shown(kPopup));
    // The triple replaces the single amount and is not added to it: 100 pays 300 in all, not 400.
    EXPECT_DOUBLE_EQ(world.Data().Money(), before + 3.0 * amount);
    EXPECT_DOUBLE_EQ(game::RewardControllers::Instance()->RewardController()->OfflineMoney(), 0.0);
}

TEST(OfflineRewardTest, TheSingleClaimPaysTheAmount) {
    RewardsWorld world(WorldOptions().Saved(SavedAway(600.0)));
    ASSERT_TRUE(world.RunUntil([&] { return world.Shown(kPopup); }, 1.0));
    const double amount = game::RewardControllers::Instance()->RewardController()->OfflineMoney();
    const double before = world.Data().Money();
    world.Tap(kClaim);
    EXPECT_FALSE(world.Shown(kPopup));
    EXPECT_DOUBLE_EQ(world.Data().Money(), before + amount);
}

TEST(OfflineRewardTest, WithoutAnyAdvertisementThePopupStillComesAndTheClaimWorks) {
    // No fill at all: the player must still get the earnings, or the next save's date loses them.
    RewardsWorld world(
        WorldOptions().Ads("rewarded.fillRate=0,interstitial.fillRate=0").Saved(SavedAway(3600.0)),
        false);
    // The popup waits for an advertisement no longer than kAdWaitSeconds. One second more is
    // allowed here, so a popup held back until an advertisement is ready would fail.
    ASSERT_TRUE(world.RunUntil([&] { return world.Shown(kPopup); },
                               game::RewardController::kAdWaitSeconds + 1.0));
    world.H().RunFrames(1);  // the button shows the readiness of its first frame
    world.Manager().SetPause(true);
    EXPECT_TRUE(world.Shown(std::string(kTriple) + "/Loading"))
        << "the triple claim looks unavailable";
    EXPECT_FALSE(world.Shown(std::string(kTriple) + "/Ad"));
    const double before = world.Data().Money();
    world.Tap(kTriple);
    // Gives a late payment time to arrive before the money is compared. The popup has to survive
    // this tap, because the single claim is pressed next.
    world.H().RunSeconds(1.0);
    EXPECT_DOUBLE_EQ(world.Data().Money(), before) << "no advertisement, no triple";
    const double amount = game::RewardControllers::Instance()->RewardController()->OfflineMoney();
    world.Tap(kClaim);
    EXPECT_DOUBLE_EQ(world.Data().Money(), before + amount);
}

TEST(OfflineRewardTest, TheCheckRunsOncePerRunAndAReloadPaysNothingMore) {
    RewardsWorld world(WorldOptions().Saved(SavedAway(3600.0)));
    ASSERT_TRUE(world.RunUntil([&] { return world.Shown(kPopup); }, 1.0));
    world.Tap(kClaim);
    world.H().Rt().LoadScene(game::SampleScene::kName);  // the reload after a level
    // Runs past the longest wait for an advertisement. A check right after the reload could pass
    // merely because a second popup was still being held back.
    world.H().RunSeconds(game::RewardController::kAdWaitSeconds + 1.0);
    EXPECT_FALSE(world.Shown(kPopup));
}

TEST(RewardMoneyTest, OnlyAFinitePositiveSumReachesTheMoney) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double amount;
        double usable;
    } cases[] = {{120.0, 120.0}, {0.0, 0.0}, {-5.0, 0.0}, {nan, 0.0}, {inf, 0.0}, {-inf, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Zero, negative, infinite and undefined amounts become 0, so adding them leaves the 10 as
        // it was. A NaN let through would stay in the money, as no later addition can remove it.
        EXPECT_EQ(game::RewardMoney::Usable(c.amount), c.usable);
        game::GameData data;
        data.SetMoney(10.0);
        game::RewardMoney::Add(data, c.amount);
        EXPECT_EQ(data.Money(), 10.0 + c.usable);
    }
    game::GameData rich;
    rich.SetMoney(std::numeric_limits<double>::max());
    // 1e300 is tiny beside the largest double but far above the spacing of doubles there, so a
    // plain addition would overflow to infinity. An amount like 120 would be rounded away and test
    // nothing.
    game::RewardMoney::Add(rich, 1e300);
    EXPECT_EQ(rich.Money(), std::numeric_limits<double>::max()) << "stops at the largest double";
}

TEST(RewardMoneyTest, AnEstimateThatIsNoNumberPaysNoOfflineReward) {
    // Needs no running game: the amount depends on the seconds and on these three values, and only
    // the estimate changes between the checks.
    game::GameData data;
    data.maxOfflineSecCurrent = 10800.0;
    data.maxPercentOfflineCurrent = 0.5f;
    data.SetMoneyPerSec(std::numeric_limits<double>::quiet_NaN());
    // A NaN compares false with every number, so a test for "not above zero" has to be written
    // with care: amount <= 0 alone would let it pass.
    EXPECT_EQ(game::RewardController::AmountFor(3600.0, data), 0.0);
    data.SetMoneyPerSec(std::numeric_limits<double>::infinity());
    EXPECT_EQ(game::RewardController::AmountFor(3600.0, data), 0.0);
    data.SetMoneyPerSec(2.0);
    // The usable estimate shows that the zeros above come from the bad numbers: 3600 seconds lie
    // under the cap of 10800, and 3600 * 2 * 0.5 is 3600.
    EXPECT_EQ(game::RewardController::AmountFor(3600.0, data), 3600.0);
}

}  // namespace
}  // namespace rewardstest
