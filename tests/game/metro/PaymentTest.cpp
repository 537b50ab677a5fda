/*
 * Drives the manager's money calculations and checks what they leave in the shared data: the
 * amount a payment adds, the income estimate per second, the train speed, and the two rounding
 * rules behind the amounts. PaymentWorld builds by hand the station and pop-up that OnPayment
 * touches. A test first sets cost, metro level and starting money through Data(), then calls the
 * manager and reads the same data back. Hooks supply the bonus factors and report the money sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MetroTestTables.h"
#include "game/metro/AddMoneyEffect.h"
#include "game/metro/Level.h"
#include "game/metro/Rounding.h"
#include "game/metro/StationMetro.h"

namespace game {
namespace {

using test::ManagerWorld;

/// A station with a money pop-up, outside any line (enough for the payment formula).
struct PaymentWorld : ManagerWorld {
    PaymentWorld() {
        engine::GameObject* object = rt.CreateObject("Station");
        station = object->AddComponent<StationMetro>();
        engine::GameObject* popup = rt.CreateObject("Coin", object);
        popupText = popup->AddComponent<AddMoneyEffect>();
        popupText->number = rt.CreateObject("Number", popup)->AddComponent<engine::TextLabel>();
        popupText->numberShadow =
            rt.CreateObject("Shadow", popup)->AddComponent<engine::TextLabel>();
        // Starts hidden, so finding it active later proves that the payment switched it on.
        popup->SetActive(false);
        station->coinEffect = popup;
        // The hook keeps a pointer to this world, so the world must stay where it was constructed.
        manager->hooks.playMoney.Connect([this] { ++moneySounds; });
    }

    StationMetro* station = nullptr;
    AddMoneyEffect* popupText = nullptr;
    int moneySounds = 0;
};

TEST(PaymentTest, WorkedExamples) {
    struct Case {
        double costCurrent;
        int people;
        int metroLevel;
        int stationLevel;  // BasicIncomeMultiplier of the test table: 0, 10, 25, 50, 100
        float moneyModifier;
        double paid;
        const char* shown;
    };
    // The paid amount is cost × people × metro factor × modifier, rounded to cents, plus the
    // station's percentage of it rounded half to even. The factor is 13 × (level / 12) in whole
    // stages, or 1 at stage 0: level 12 gives 10 × 3 × 13 = 390, level 24 gives 26.
    const Case cases[] = {
        {10, 3, 0, 0, 1.0f, 30, "30"},
        {10, 3, 12, 0, 1.0f, 390, "390"},
        {10.4, 5, 3, 2, 1.0f, 65, "65"},  // R(52) + E(13)
        {13, 2, 0, 2, 1.0f, 32, "32"},    // 26 + E(6.5) = 26 + 6
        {15, 2, 0, 2, 1.0f, 38, "38"},    // 30 + E(7.5) = 30 + 8
        {11.66, 5, 0, 0, 3.0f, 174.9, "175"},
        {10, 1, 11, 0, 1.0f, 10, "10"},    // factor 1 up to metro level 11
        {10, 1, 24, 0, 1.0f, 260, "260"},  // factor 26 from 24
        {10, 4, 0, 1, 1.0f, 44, "44"},     // 40 + E(4)
        {10, 0, 0, 0, 1.0f, 0, ""},        // nobody boarded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.costCurrent << " x " << c.people << " at metro "
                                        << c.metroLevel << ", station " << c.stationLevel);
        PaymentWorld w;
        w.Data().costCurrent = c.costCurrent;
        w.Data().MetroLevel = c.metroLevel;
        w.Data().SetMoney(1000);
        w.station->SetStationLevel(c.stationLevel);
        w.manager->hooks.moneyModifier.Connect([m = c.moneyModifier] { return m; });
        std::vector<double> raised;
        // Subscribed after the starting money is set, so only the payment is counted. A payment of
        // 0 must raise the event too.
        auto sub = w.Data().MoneyChanged.Subscribe([&](double v) { raised.push_back(v); });

        w.manager->OnPayment(c.people, *w.station);

        EXPECT_DOUBLE_EQ(w.Data().Money(), 1000 + c.paid);
        EXPECT_EQ(raised.size(), 1u);
        EXPECT_EQ(w.popupText->number->text, c.shown);
        EXPECT_EQ(w.popupText->numberShadow->text, c.shown);
        EXPECT_TRUE(w.station->coinEffect->ActiveSelf());
        EXPECT_EQ(w.moneySounds, 1);
    }
}

TEST(PaymentTest, MoneyNearTheLargestDoubleStaysThereInsteadOfBecomingInfinite) {
    PaymentWorld w;
    constexpr double kMax = std::numeric_limits<double>::max();
    w.Data().SetMoney(kMax);
    // Doubles near the maximum lie about 2e292 apart, so adding at least 1.2e301 really overflows
    // instead of being rounded away.
    w.Data().costCurrent = 1e300;
    w.manager->OnPayment(12, *w.station);
    EXPECT_EQ(w.Data().Money(), kMax);
    w.Data().SetMoney(kMax * 0.75);
    w.manager->OnPayment(1, *w.station);  // the sum rounds to exactly the maximum or beyond
    // Three quarters plus at least half of the maximum exceeds it, so this payment must hit the
    // cap.
    w.Data().costCurrent = kMax / 2;
    w.manager->OnPayment(1, *w.station);
    EXPECT_EQ(w.Data().Money(), kMax);
}

TEST(PaymentTest, TheLargestMetroLevelPaysWithoutOverflow) {
    PaymentWorld w;
    // 13 × 178956970 = 2326440610 no longer fits in a 32-bit int, so the factor has to be formed
    // in a wider type.
    w.Data().MetroLevel = std::numeric_limits<int>::max();  // stage 178956970
    w.Data().costCurrent = 10;
    w.Data().SetMoney(0);
    w.manager->OnPayment(2, *w.station);
    EXPECT_DOUBLE_EQ(w.Data().Money(), 10.0 * 13.0 * 178956970.0 * 2.0);
    w.manager->NewCalcMoneyPerSec();
    EXPECT_TRUE(std::isfinite(w.Data().MoneyPerSec()));
}

TEST(PaymentTest, RoundingRules) {
    struct Case {
        double x;
        double cents;  // R(x, 2)
        double even;   // E(x)
    };
    // The halves 0.125 and 6.5 are exact in binary and show the rules apart: 0.125 goes up to 0.13
    // in cents, 6.5 goes down to the even 6. Near 1e17 doubles are 16 apart, so adding 0.5 changes
    // nothing. The comparison treats 0 and -0 as equal.
    const Case cases[] = {
        {174.9, 174.9, 175}, {0.125, 0.13, 0}, {-0.125, -0.13, -0}, {6.5, 6.5, 6},
        {7.5, 7.5, 8},       {-6.5, -6.5, -6}, {2.345, 2.35, 2},    {1e17 + 0.5, 1e17 + 0.5, 1e17},
        {12.994, 12.99, 13},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Rounding::AwayFromZero(c.x, 2), c.cents) << c.x;
        EXPECT_DOUBLE_EQ(Rounding::HalfToEven(c.x), c.even) << c.x;
    }
}

TEST(MoneyPerSecTest, WithoutTrainsOrLevelTheEstimateIsAFifthOfTheBase) {
    ManagerWorld w;
    int raised = 0;
    auto sub = w.Data().MoneyPerSecChanged.Subscribe([&] { ++raised; });
    w.manager->NewCalcMoneyPerSec();  // no current level: no lines
    EXPECT_NEAR(w.Data().MoneyPerSec(), 0.4, 1e-12);
    EXPECT_EQ(raised, 1);

    Level* level = w.rt.CreateObject("Level")->AddComponent<Level>();
    w.manager->SetCurrentLevel(level);
    w.manager->NewCalcMoneyPerSec();  // a level without lines counts the same
    EXPECT_NEAR(w.Data().MoneyPerSec(), 0.4, 1e-12);
}

TEST(MoneyPerSecTest, BrokenBaseSpeedKeepsTheEstimateFinite) {
    ManagerWorld w;
    // A ratio against a speed of 0 would be infinite or NaN; the estimate must equal the one at
    // the default speed.
    w.Data().speedTrainBase = 0.0f;
    w.manager->NewCalcMoneyPerSec();
    EXPECT_NEAR(w.Data().MoneyPerSec(), 0.4, 1e-12);
}

TEST(SpeedTrainTest, FollowsTheCurrentSpeedAndTheSpeedBonus) {
    ManagerWorld w;
    EXPECT_FLOAT_EQ(w.manager->SpeedTrain(), 0.5f);
    w.manager->hooks.speedModifier.Connect([] { return 3.0f; });
    // Changed after the first reading, with no refresh call between: 0.6 × 3 = 1.8 shows that the
    // speed is worked out on each call.
    w.Data().speedTrainCurrent = 0.6f;
    EXPECT_FLOAT_EQ(w.manager->SpeedTrain(), 1.8f);
}

}  // namespace
}  // namespace game
