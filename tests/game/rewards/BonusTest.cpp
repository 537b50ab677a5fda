// The timed bonuses as a player meets them: the offers' schedule, the speed and money bonuses
// started from their popups (running time, countdown, continue popup, extensions, the modifiers
// the payment and the train speed read) and the vip sum.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/metro/Utils.h"
#include "game/rewards/MoneyBonusController.h"
#include "game/rewards/SpeedBonusController.h"
#include "tests/game/rewards/RewardsWorld.h"

namespace rewardstest {
namespace {

// Both prefixes end in a slash, so a view or popup name is appended directly: kRow + "SpeedBonus"
// is the offer in the row, kPopups + "SpeedBonusPopup" is what a tap on it opens.
const std::string kRow = "RewardsCanvas/SafeArea/OfferRow/";
const std::string kPopups = "ShellCanvas/Popups/";

// The waits return the runtime clock's time, so a test can compare it with an absolute schedule or
// subtract two of them to measure a bonus.
struct BonusWorld : RewardsWorld {
    float Now() { return H().Rt().Clock().Time(); }
    /// Runs until `path` is on screen (at most `seconds`); the time it came.
    float WaitFor(const std::string& path, double seconds) {
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. After
        // a timeout the test goes on with the current time, so a failed wait usually brings a
        // second failure where its result is compared.
        EXPECT_TRUE(RunUntil([&] { return Shown(path); }, seconds)) << path << " never came";
        return Now();
    }
    float WaitUntilGone(const std::string& path, double seconds) {
        EXPECT_TRUE(RunUntil([&] { return !Shown(path); }, seconds)) << path << " stayed";
        return Now();
    }
    engine::Color TimerColor(const std::string& view) {
        return H().Find(kRow + view + "/Active/Timer")->GetComponent<engine::TextLabel>()->color;
    }
};

TEST(BonusTest, TheOffersComeOnTheirScheduleAndTheVipOfferGoesAfterFortyFiveSeconds) {
    BonusWorld world;
    // Two frames of slack, because a change can be noticed a frame or so after its exact second.
    const float frame = static_cast<float>(world.H().FrameSeconds()) * 2.0f;
    // The limits count from where the previous wait ended, while the expected times are absolute:
    // the money offer has to come by about 30 + 30 = 60 s and is expected at 50 s.
    EXPECT_NEAR(world.WaitFor(kRow + "SpeedBonus", 40.0), 30.0f, frame);
    EXPECT_NEAR(world.WaitFor(kRow + "MoneyBonus", 30.0), 50.0f, frame);
    EXPECT_NEAR(world.WaitFor(kRow + "VipBonus", 30.0), 70.0f, frame);
    EXPECT_TRUE(world.Shown(kRow + "SpeedBonus")) << "the speed and money offers wait";
    EXPECT_TRUE(world.Shown(kRow + "MoneyBonus"));
    // The vip offer comes at 70 s and stays 45 s, which gives 115 s. The next one follows 70 s
    // after that, at 185 s.
    EXPECT_NEAR(world.WaitUntilGone(kRow + "VipBonus", 50.0), 115.0f, frame);
    EXPECT_NEAR(world.WaitFor(kRow + "VipBonus", 80.0), 185.0f, frame);
    EXPECT_EQ(game::SpeedBonusController::Modifier(), 1.0f) << "an offer is no bonus";
    EXPECT_EQ(game::MoneyBonusController::Modifier(), 1.0f);
}

TEST(BonusTest, ASpeedBonusRunsAMinuteAndTheContinuePopupExtendsItStepByStep) {
    BonusWorld world;
    const std::string view = kRow + "SpeedBonus";
    const std::string popup = kPopups + "SpeedBonusPopup";
    const std::string more = kPopups + "SpeedContinueBonusPopup";
    world.WaitFor(view, 40.0);
    // Read before the bonus starts: the test expects three times this speed during the bonus and
    // exactly this speed after it.
    const float base = world.Data().speedTrainCurrent;
    world.Tap(view);
    EXPECT_FALSE(world.Shown(view)) << "the press takes the offer away";
    ASSERT_TRUE(world.Shown(popup));

    world.Cancel(popup + "/Panel/Rewarded");
    EXPECT_TRUE(world.Shown(popup)) << "a cancelled advertisement starts nothing";
    EXPECT_EQ(game::SpeedBonusController::Modifier(), 1.0f);

    world.WaitForAd();
    // Taps and polls the modifier itself where the other steps use Watch, so that the start time
    // is taken on the frame the bonus begins, while the advertisement's card is still open. Taking
    // it after closing the card would shorten the measured 180 seconds.
    world.Tap(popup + "/Panel/Rewarded");
    ASSERT_TRUE(world.RunUntil([] { return game::SpeedBonusController::Modifier() == 3.0f; },
                               kAdSeconds + 1.0))
        << "watched to its end";
    const float started = world.Now();
    world.w.CloseCard();
    world.H().RunFrames(2);
    EXPECT_FALSE(world.Shown(popup));
    ASSERT_TRUE(world.Shown(view + "/Active"));
    EXPECT_FALSE(world.Shown(view + "/Offer"));
    EXPECT_EQ(game::SpeedBonusController::Modifier(), 3.0f);
    EXPECT_FLOAT_EQ(world.Manager().SpeedTrain(), 3.0f * base);
    EXPECT_EQ(world.H().TextOf(view + "/Active/NextExtension"), "+120s");

    // The last 15 seconds: the timer pulses and the continue popup opens once.
    const engine::Color calm = world.TimerColor("SpeedBonus");
    // Of the 60 seconds about 45 pass before the popup opens, so 70 is a generous limit. It opens
    // just under 15 s, and a remainder such as 14.98 reads as 00:14 because the fraction is
    // dropped.
    world.WaitFor(more, 70.0);
    EXPECT_EQ(world.H().TextOf(view + "/Active/Timer"), "00:14");
    EXPECT_EQ(world.H().TextOf(more + "/Panel/Amount"), "+120 seconds");
    world.H().RunSeconds(0.5);
    EXPECT_NE(world.TimerColor("SpeedBonus"), calm) << "the timer pulses";
    // The extension adds to what is left: about 14 + 120 = 134 seconds, far above the 15 at which
    // the pulse begins. The next step offered grows from 120 to 150 seconds.
    world.Watch(more + "/Panel/Rewarded");
    EXPECT_FALSE(world.Shown(more));
    world.H().RunFrames(2);
    EXPECT_EQ(world.TimerColor("SpeedBonus"), calm) << "more than 15 s left: the pulse stops";
    EXPECT_EQ(world.H().TextOf(view + "/Active/NextExtension"), "+150s");
    EXPECT_EQ(world.H().TextOf(more + "/Panel/Amount"), "+150 seconds");

    // 60 + 120 seconds in all, then the offer returns 70 s after the end.
    const float ended = world.WaitUntilGone(view, 200.0);
    EXPECT_NEAR(ended - started, 180.0f, 0.5f);
    EXPECT_EQ(game::SpeedBonusController::Modifier(), 1.0f);
    EXPECT_FLOAT_EQ(world.Manager().SpeedTrain(), base);
    // The 70 seconds run from the end of the extended bonus, not from the press that took the
    // offer away.
    EXPECT_NEAR(world.WaitFor(view, 80.0) - ended, 70.0f, 0.1f);
}

TEST(BonusTest, AMoneyBonusTriplesEveryPaymentWhileItRuns) {
    BonusWorld world;
    const std::string view = kRow + "MoneyBonus";
    world.WaitFor(view, 60.0);
    const game::StationMetro* station = nullptr;
    for (const game::LineMetro* line : world.Manager().CurrentLevel()->LinesMetro()) {
        for (const game::Point* p : line->Points()) {
            if (const game::StationMetro* s = p->AsStation(); s != nullptr && s->IsActive) {
                // There is no break, so the last active station found is used. Any active one
                // would do, since the same station is priced before, during and after the bonus.
                station = s;
            }
        }
    }
    ASSERT_NE(station, nullptr);
    const double plain = world.Manager().PaymentFor(4, *station);
    ASSERT_GT(plain, 0.0);
    world.Tap(view);
    world.Watch(kPopups + "MoneyBonusPopup/Panel/Rewarded");
    EXPECT_EQ(game::MoneyBonusController::Modifier(), 3.0f);
    // Compared with a small tolerance, since the tripled payment need not be exactly three times
    // the plain one. After the bonus the payment must be exactly the plain one again.
    EXPECT_NEAR(world.Manager().PaymentFor(4, *station), 3.0 * plain, 0.011);
    EXPECT_EQ(game::SpeedBonusController::Modifier(), 1.0f) << "one bonus, one modifier";
    // Nobody extends it: the continue popup is closed and the bonus ends after its minute.
    world.WaitFor(kPopups + "MoneyContinueBonusPopup", 60.0);
    // Less than 15 seconds are left when this popup opens, so the bonus must be gone within the 20
    // seconds allowed below. An extension would overrun that limit.
    world.Tap(kPopups + "MoneyContinueBonusPopup/Panel/Close");
    world.WaitUntilGone(view, 20.0);
    EXPECT_EQ(game::MoneyBonusController::Modifier(), 1.0f);
    EXPECT_DOUBLE_EQ(world.Manager().PaymentFor(4, *station), plain);
}

TEST(BonusTest, TheVipPopupShowsANewSumEachTimeAndTheAdvertisementPaysTheLastOneShown) {
    BonusWorld world;
    const std::string popup = kPopups + "VipBonusPopup";
    world.WaitFor(kRow + "VipBonus", 80.0);
    world.Manager().SetPause(true);  // no train pays while the test counts
    world.Tap(kRow + "VipBonus");
    const std::string first = world.H().TextOf(popup + "/Panel/Amount");
    world.Tap(popup + "/Panel/Close");
    // The popup may take a moment to close. The second showing has to start from a closed popup,
    // or its text could be the first sum still on screen.
    ASSERT_TRUE(world.RunUntil([&] { return !world.Shown(popup); }, 2.0));

    // The offer is back 70 s after the press; the second showing draws a new sum.
    world.WaitFor(kRow + "VipBonus", 80.0);
    world.Tap(kRow + "VipBonus");
    const std::string second = world.H().TextOf(popup + "/Panel/Amount");
    EXPECT_NE(first, second);
    // The sum is worth 7.5 to 8.5 minutes of income. With 2 per second that is 120 a minute, so
    // between 900 and 1020.
    const double perMinute = world.Data().MoneyPerSec() * 60.0;
    const double before = world.Data().Money();
    world.Watch(popup + "/Panel/Rewarded");
    const double paid = world.Data().Money() - before;
    // The popup gives the sum only as text, so the money received is formatted the same way and
    // compared with the second text. A payment of the first sum would fail here.
    EXPECT_EQ(game::Utils::Format(paid), second);
    EXPECT_GE(paid, perMinute * 7.5 - 1e-6);
    EXPECT_LE(paid, perMinute * 8.5 + 1e-6);
    EXPECT_FALSE(world.Shown(kRow + "VipBonus")) << "the vip bonus ends at once";
}

}  // namespace
}  // namespace rewardstest
