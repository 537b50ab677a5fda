// The station purchase button on the real game scene, driven through the headless harness.
#include "game/economy/BuyStationButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/metro/Utils.h"
#include "game/scenes/SampleScene.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

// Drives the station purchase button on the sample scene, setting money and station flags directly
// and letting the harness advance the time. The constructor installs the economy, loads the scene,
// zeroes the money and only then finds the button and listens to its camera requests. The tests
// compare the button with what `StationsController` offers, and read `moves` to count the requests
// and see where they point. Money is always changed first and a frame run after it, because the
// button is checked only once a frame has passed.
class BuyStationButtonTest : public ::testing::Test {
protected:
    BuyStationButtonTest() {
        SampleScene::Register(harness.Rt(), [](engine::Runtime& rt, const MetroParts& metro) {
            const UiKit kit = UiKit::Create(rt);
            EconomyScene::Install(kit, metro);
        });
        harness.Rt().LoadScene(SampleScene::kName);
        // Starts every test short of the price, so no wait for the camera is already running when
        // the test begins.
        Data().SetMoney(0.0);
        harness.RunFrames(2);
        button = harness.Rt().FindComponent<BuyStationButton>(true);
        // Each request adds one entry, so the size of `moves` is the number of requests since the
        // button was found.
        button->moveCameraTo.Connect([this](engine::Vector3 p) { moves.push_back(p); });
    }
    GameData& Data() { return GameContext::Of(harness.Rt())->gameData; }
    StationsController& Stations() { return *EconomyControllers::Instance()->StationController(); }

    engine::Harness harness;
    BuyStationButton* button = nullptr;
    std::vector<engine::Vector3> moves;
};

TEST_F(BuyStationButtonTest, HangsOverTheOfferedStationWithItsPrice) {
    StationMetro* next = Stations().NextToBuyStation();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(button->GetGameObject().ActiveSelf());
    EXPECT_EQ(button->TargetStation(), next);
    EXPECT_EQ(button->priceBtn->text, Utils::Format(Data().openStationCurrentPrice));
    harness.RunFrames(1);
    // The button follows an anchor belonging to the station, not the station's own position. Only
    // x and y are compared; the depth is left free.
    const engine::Vector3 anchor = next->targetPosButton->Position();
    const engine::Vector3 at = button->GetTransform().Position();
    EXPECT_NEAR(at.x, anchor.x, 1e-4f);
    EXPECT_NEAR(at.y, anchor.y, 1e-4f);
}

// Tries both sides of the limit: one unit below the price the tap changes nothing, and the exact
// price buys.
TEST_F(BuyStationButtonTest, PressableOnlyWhenAffordableAndBuysOnATap) {
    const double price = Data().openStationCurrentPrice;
    Data().SetMoney(price - 1.0);
    harness.RunFrames(1);
    EXPECT_FALSE(button->btn->Interactable());
    // Kept before the purchase, because buying moves the offer on to another station.
    StationMetro* first = Stations().NextToBuyStation();
    harness.TapObject("MapCanvas/BuyStationButton/Button");
    EXPECT_FALSE(first->IsActive);

    Data().SetMoney(price);  // equality is enough
    harness.RunFrames(1);
    EXPECT_TRUE(button->btn->Interactable());
    ASSERT_TRUE(harness.TapObject("MapCanvas/BuyStationButton/Button"));
    EXPECT_TRUE(first->IsActive);
    // The price is taken from an equal amount, so the result is exactly zero and needs no
    // tolerance.
    EXPECT_EQ(Data().Money(), 0.0);
    // Stations open from the start are not in this count, so the first purchase makes it 1.
    EXPECT_EQ(Data().openedStationsCount, 1);
    if (Stations().NextToBuyStation() != nullptr) {
        EXPECT_EQ(button->TargetStation(), Stations().NextToBuyStation());
        EXPECT_EQ(button->priceBtn->text, Utils::Format(Data().openStationCurrentPrice));
    }
}

TEST_F(BuyStationButtonTest, AsksForTheCameraOnceThreeQuartersOfASecondAfterItBecomesAffordable) {
    // Seen on a grown map: five open points or more when the station is offered.
    StationMetro* target = button->TargetStation();
    int open = 0;
    for (LineMetro* line : GameManager::Instance()->CurrentLevel()->LinesMetro()) {
        for (Point* point : line->points) {
            open += point->IsActive ? 1 : 0;
        }
    }
    // Opens closed points by their flag, without a purchase, until the tally reaches five. The
    // offered station is skipped, since it must stay closed to remain on offer.
    for (LineMetro* line : GameManager::Instance()->CurrentLevel()->LinesMetro()) {
        for (Point* point : line->points) {
            if (open < 5 && !point->IsActive && point != target) {
                point->IsActive = true;
                ++open;
            }
        }
    }
    // Offered again after the points were opened, because the number of open points matters at the
    // moment of the offer.
    button->Show("100", *target);
    harness.RunSeconds(2.0);
    EXPECT_TRUE(moves.empty());  // not affordable: no move
    Data().SetMoney(1e9);
    // 0.7 s is just short of the 0.75 s wait, and the next 0.1 s passes it at 0.8 s.
    harness.RunSeconds(0.7);
    EXPECT_TRUE(moves.empty());
    harness.RunSeconds(0.1);
    ASSERT_EQ(moves.size(), 1u);
    const engine::Vector3 station = button->TargetStation()->GetTransform().Position();
    EXPECT_EQ(moves[0], station);
    // Long enough for two repeats at five seconds each, if there were any.
    harness.RunSeconds(12.0);
    EXPECT_EQ(moves.size(), 1u);  // five open points or more: once is enough
}

TEST_F(BuyStationButtonTest, OnAYoungMapTheCameraIsSteeredAgainEveryFiveSeconds) {
    // Seen with fewer than five open points when the station is offered.
    std::vector<Point*> closed;
    // Closes all the points so the offer sees none open. A point listed by two lines is kept once,
    // as the second visit finds it closed already.
    for (LineMetro* line : GameManager::Instance()->CurrentLevel()->LinesMetro()) {
        for (Point* point : line->points) {
            if (point->IsActive) {
                point->IsActive = false;
                closed.push_back(point);
            }
        }
    }
    StationMetro* target = button->TargetStation();
    button->Show("100", *target);
    // Reopened after the offer, so the repeats asserted below rest on what the offer saw and not
    // on the map as it is now.
    for (Point* point : closed) {
        point->IsActive = true;
    }
    Data().SetMoney(1e9);
    harness.RunSeconds(12.0);
    // Requests fall at 0.75, 5.75 and 10.75 s; the next would be at 15.75 s, past the 12 s run.
    EXPECT_EQ(moves.size(), 3u);  // at 0.75 s, then after each 5 s
}

TEST_F(BuyStationButtonTest, KeepsItsSizeOnTheMapWhileTheCameraZooms) {
    // The whole control scales; the button inside keeps its own scale for its press look.
    engine::Camera* camera = engine::Camera::Main(harness.Rt());
    // The expected scale is 6 divided by the camera size: 6 / 12 = 0.5 here and 6 / 3 = 2 below.
    // The z scale stays at 1.
    camera->orthographicSize = 12.0f;
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().y, 0.5f);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().z, 1.0f);
    EXPECT_FLOAT_EQ(button->btn->GetTransform().LocalScale().x, 1.0f);
    camera->orthographicSize = 3.0f;
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 2.0f);
}

TEST_F(BuyStationButtonTest, UnsubscribesWhenDestroyed) {
    EXPECT_EQ(Stations().NextToBuyStationChanged.SubscriberCount(), 1u);
    harness.Rt().Destroy(&button->GetGameObject());
    // Read with no frame in between, so the button must unsubscribe during the destruction itself.
    EXPECT_EQ(Stations().NextToBuyStationChanged.SubscriberCount(), 0u);
    Stations().BuySelectedStation(true);  // raises the event with nobody left to call
}

}  // namespace
}  // namespace game
