// The four global upgrade buttons on the game scene: captions by state, the rewarded-ad slot's
// rule and its timing, the affordability tint, and presses through the harness.
#include "game/economy/UpgradeButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/headless/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CostUpgradeButton.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/MetroUpgradeButton.h"
#include "game/economy/OfflineRewardUpgradeButton.h"
#include "game/economy/SpeedUpgradeButton.h"
#include "game/economy/UpgradeScene.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/scenes/SampleScene.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

// Path prefix of the button bar; a test appends the button's name and "/Button" to get the object
// to tap.
constexpr const char* kBar = "UpgradeCanvas/SafeArea/UpgradeBar/";

// Loads the real scene with its economy and upgrade parts, then looks up the four buttons in it.
// The scene must be registered before it is loaded, and the lookups follow the load because the
// components do not exist earlier.
class UpgradeButtonTest : public ::testing::Test {
protected:
    UpgradeButtonTest() {
        SampleScene::Register(h.Rt(), [](engine::Runtime& rt, const MetroParts& metro) {
            const UiKit kit = UiKit::Create(rt);
            EconomyScene::Install(kit, metro);
            UpgradeScene::Install(kit, metro);
        });
        h.Rt().LoadScene(SampleScene::kName);
        h.RunFrames(2);
        cost = h.Rt().FindComponent<CostUpgradeButton>();
        metro = h.Rt().FindComponent<MetroUpgradeButton>();
        offline = h.Rt().FindComponent<OfflineRewardUpgradeButton>();
        speed = h.Rt().FindComponent<SpeedUpgradeButton>();
        // A level's start, as the save's defaults make it.
        GameData& d = Data();
        // Written after the scene has run its frames, so these values replace whatever loading put
        // there. Current equals base for income and speed, which makes both captions start at
        // 100%.
        d.costBase = d.costCurrent = 10.0;
        d.speedTrainBase = d.speedTrainCurrent = 0.5f;
        d.speedTrainMax = 2.0f;
        d.MetroLevel = 0;
        d.offlineLevel = 1;
        d.maxPercentOfflineCurrent = 0.1f;
        d.costUpCurrentPrice = d.speedUpCurrentPrice = d.metroUpCurrentPrice = d.offlineUpCurPrice =
            100.0;
        d.SetMoney(0.0);
    }
    GameData& Data() { return GameContext::Of(h.Rt())->gameData; }
    std::string Text(const engine::TextLabel* label) { return label->text; }
    static bool Shown(const engine::GameObject* o) { return o->ActiveSelf(); }
    static bool Shown(const engine::TextLabel* l) { return l->GetGameObject().ActiveSelf(); }
    // Refreshes the captions at once after a test has edited the data directly. The casts give the
    // list one element type, which the loop needs to deduce it from four different pointer types.
    void ViewAll() {
        for (UpgradeButton* b :
             {static_cast<UpgradeButton*>(cost), static_cast<UpgradeButton*>(metro),
              static_cast<UpgradeButton*>(offline), static_cast<UpgradeButton*>(speed)}) {
            b->UpdateView();
        }
    }

    engine::Harness h;
    CostUpgradeButton* cost = nullptr;
    MetroUpgradeButton* metro = nullptr;
    OfflineRewardUpgradeButton* offline = nullptr;
    SpeedUpgradeButton* speed = nullptr;
};

TEST_F(UpgradeButtonTest, LevelStartCaptionsAndPrices) {
    ASSERT_TRUE(cost->Ready() && metro->Ready() && offline->Ready() && speed->Ready());
    ViewAll();
    EXPECT_EQ(Text(cost->_costProgress), "100%");
    EXPECT_EQ(Text(speed->_speedProgress), "100%");
    EXPECT_EQ(Text(metro->_metroProgress), "Level 1");
    EXPECT_EQ(Text(offline->_offlineLevel), "1 level");
    for (const engine::TextLabel* price :
         {cost->_costPriceUpdate, metro->_metroPriceUpdate, offline->_offlinePriceUpdate,
          speed->_speedPriceUpdate}) {
        EXPECT_EQ(price->text, "100");
    }
}

// The caption is current divided by base, in percent, rounded to nearest: 11.66 / 10 is 116.6 and
// shows 117%, while 0.566668 / 0.5 is about 113.33 and shows 113%.
TEST_F(UpgradeButtonTest, PercentCaptionsRoundToWholeNumbers) {
    struct Case {
        double cost;
        float speed;
        const char* costText;
        const char* speedText;
    };
    const Case cases[] = {
        {10.8, 0.533334f, "108%", "107%"},  // one upgrade of each: 106.6668 rounds up
        {11.66, 0.566668f, "117%", "113%"},
        {0.0, 0.5f, "%", "100%"},  // a value that rounds to 0 writes no digits
    };
    for (const Case& c : cases) {
        Data().costCurrent = c.cost;
        Data().speedTrainCurrent = c.speed;
        ViewAll();
        EXPECT_EQ(Text(cost->_costProgress), c.costText) << c.cost;
        EXPECT_EQ(Text(speed->_speedProgress), c.speedText) << c.speed;
    }
}

// The cases follow a cycle of twelve levels. Remainders 0 to 10 show "Level 1" to "Level 11", and
// remainder 11 shows the evolution look instead: 22 leaves 10 and reads "Level 11", 23 leaves 11
// and evolves, and 12 starts again at "Level 1".
TEST_F(UpgradeButtonTest, MetroCaptionCountsSeatsAndShowsTheEvolution) {
    struct Case {
        int metroLevel;
        bool evolve;
        const char* caption;
    };
    const Case cases[] = {
        {0, false, "Level 1"},  {10, false, "Level 11"}, {11, true, nullptr},
        {12, false, "Level 1"}, {22, false, "Level 11"}, {23, true, nullptr},
    };
    for (const Case& c : cases) {
        Data().MetroLevel = c.metroLevel;
        metro->UpdateView();
        EXPECT_EQ(Shown(metro->_metroEvolve), c.evolve) << c.metroLevel;
        EXPECT_EQ(Shown(metro->_metroEvolveEffect), c.evolve) << c.metroLevel;
        EXPECT_EQ(Shown(metro->_metroTitle), !c.evolve) << c.metroLevel;
        EXPECT_EQ(Shown(metro->_metroProgress), !c.evolve) << c.metroLevel;
        // In the evolution look the caption label is hidden, so its text is not checked; the price
        // stays filled in either way.
        if (c.caption != nullptr) {
            EXPECT_EQ(Text(metro->_metroProgress), c.caption) << c.metroLevel;
        }
        EXPECT_EQ(Text(metro->_metroPriceUpdate), "100");
    }
}

// The view goes by the level alone: the offline percentage stays at 0.1 throughout, yet level 21
// switches to the maximum look. Level 20 is the last one that still offers a price.
TEST_F(UpgradeButtonTest, OfflineMaximumLookAboveLevelTwenty) {
    Data().offlineLevel = 20;
    offline->UpdateView();
    EXPECT_EQ(Text(offline->_offlineLevel), "20 level");
    EXPECT_FALSE(Shown(offline->_offlineLevelMax));
    EXPECT_TRUE(Shown(offline->_offlineMoneyFooter));

    Data().offlineLevel = 21;
    offline->UpdateView();
    EXPECT_TRUE(Shown(offline->_offlineLevelMax));
    EXPECT_FALSE(Shown(offline->_offlineLevel));
    EXPECT_FALSE(Shown(offline->_offlineMoneyFooter));
    EXPECT_FALSE(Shown(offline->_offlinePriceUpdate));
}

TEST_F(UpgradeButtonTest, SpeedMaximumSwapsThePriceForTheBadge) {
    Data().speedTrainCurrent = Data().speedTrainMax;
    speed->UpdateView();
    EXPECT_TRUE(speed->IsMax());
    EXPECT_TRUE(Shown(speed->_speedMax));
    EXPECT_FALSE(Shown(speed->_speedPriceIcon));
    EXPECT_FALSE(Shown(speed->_speedPriceUpdate));
    EXPECT_EQ(Text(speed->_speedProgress), "400%");

    // Going back below the ceiling must restore the price and icon, so the view has to set
    // visibility in both directions and not just hide things at the maximum.
    Data().speedTrainCurrent = 1.0f;
    speed->UpdateView();
    EXPECT_FALSE(Shown(speed->_speedMax));
    EXPECT_TRUE(Shown(speed->_speedPriceIcon));
    EXPECT_TRUE(Shown(speed->_speedPriceUpdate));
}

// For the offline button the maximum depends on the percentage reaching 1, whatever the level,
// which stays 1 here. Repeated float additions can land slightly above 1, so an equality test
// would miss 1.0000002. Income and metro report no maximum, the latter even at level 500.
TEST_F(UpgradeButtonTest, TheMaximumsFollowTheTuning) {
    Data().maxPercentOfflineCurrent = 0.99f;
    EXPECT_FALSE(offline->IsMax());
    Data().maxPercentOfflineCurrent = 1.0000002f;
    EXPECT_TRUE(offline->IsMax());
    EXPECT_FALSE(cost->IsMax());
    Data().MetroLevel = 500;
    EXPECT_FALSE(metro->IsMax());
}

// The rewarded-ad alternative shows only while money is strictly below the price, and the
// check runs four times a second of game time; a button at its maximum stops checking.
TEST_F(UpgradeButtonTest, RewardedSlotFollowsMoneyFourTimesASecond) {
    engine::GameObject* slot = h.Rt().CreateObject("Slot");
    cost->_rewardedAdButton = slot;
    // Longer than one check interval, so at least one check has run with money at 0 and the price
    // at 100.
    h.RunSeconds(0.3);
    EXPECT_TRUE(slot->ActiveSelf());

    Data().SetMoney(100.0);  // exactly the price
    h.RunFrames(1);
    const float due = cost->UpdateTime();
    // The next check may lie at most one interval ahead; the small margin absorbs float rounding
    // of the clock. Running 0.26 seconds then carries the game past that check.
    EXPECT_LE(due - h.Rt().Clock().Time(), UpgradeButton::kCheckInterval + 1e-4f);
    h.RunSeconds(0.26);
    EXPECT_FALSE(slot->ActiveSelf());

    engine::GameObject* speedSlot = h.Rt().CreateObject("SpeedSlot");
    speedSlot->SetActive(false);
    speed->_rewardedAdButton = speedSlot;
    Data().speedTrainCurrent = Data().speedTrainMax;
    h.RunSeconds(0.3);
    // An infinite due time is how a button at its maximum stops checking. Dropping the money to 0
    // afterwards would show the slot if a check still ran, so its staying hidden proves the stop.
    EXPECT_EQ(speed->UpdateTime(), std::numeric_limits<float>::infinity());
    Data().SetMoney(0.0);
    h.RunSeconds(1.0);
    EXPECT_FALSE(speedSlot->ActiveSelf()) << "a button at its maximum keeps the last visibility";
    EXPECT_TRUE(slot->ActiveSelf()) << "the others check on";
}

TEST_F(UpgradeButtonTest, TintFollowsAffordabilityEveryFrame) {
    const engine::Color enough = cost->_enoughMoney;
    const engine::Color short_ = cost->_notEnoughMoney;
    // Guards the test itself: with equal colours the comparisons below would pass without any tint
    // change.
    ASSERT_FALSE(enough == short_);
    Data().SetMoney(99.0);
    h.RunFrames(1);
    EXPECT_TRUE(cost->_buttonImage->color == short_);
    Data().SetMoney(100.0);
    h.RunFrames(1);
    EXPECT_TRUE(cost->_buttonImage->color == enough);
    // Money is still 100, which covers the speed price of 100, so the short-of-money tint here
    // comes from the maximum and not from the balance.
    Data().speedTrainCurrent = Data().speedTrainMax;
    h.RunFrames(1);
    EXPECT_TRUE(speed->_buttonImage->color == short_) << "nothing to buy at the maximum";
}

TEST_F(UpgradeButtonTest, APressBuysThroughTheUiAndRefreshesTheView) {
    Data().SetMoney(99.0);
    // The tap itself succeeds although the purchase is refused: the return value speaks for the
    // press, not for the sale.
    ASSERT_TRUE(h.TapObject(std::string(kBar) + "CostUpgradeButton/Button"));
    EXPECT_EQ(Data().costCurrent, 10.0) << "money short: refused";
    EXPECT_EQ(Data().Money(), 99.0);

    Data().SetMoney(100.0);
    // One purchase turns an income of 10 into 10.8, shown as 108%, and the price of 100 into 120.
    // No view refresh is called here, so the press must do it.
    Data().costProgression = 1.08f;
    Data().costUpProgression = 1.2f;
    ASSERT_TRUE(h.TapObject(std::string(kBar) + "CostUpgradeButton/Button"));
    EXPECT_EQ(Data().Money(), 0.0);
    EXPECT_EQ(Text(cost->_costProgress), "108%");
    EXPECT_EQ(Text(cost->_costPriceUpdate), "120");
}

// The balance of 5 is far below the price of 100 and must stay untouched. The level goes from 0 to
// 1, captioned "Level 2", and the price still grows to 150.
TEST_F(UpgradeButtonTest, ARewardAppliesTheUpgradeWithoutCharge) {
    Data().SetMoney(5.0);
    Data().metroUpProgression = 1.5f;
    metro->OnRewarded();
    EXPECT_EQ(Data().MetroLevel, 1);
    EXPECT_EQ(Data().Money(), 5.0);
    EXPECT_EQ(Text(metro->_metroProgress), "Level 2");
    EXPECT_EQ(Text(metro->_metroPriceUpdate), "150");
}

}  // namespace
}  // namespace game
