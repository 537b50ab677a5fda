// The station upgrade panel on the game scene: opening by a station tap, the captions and the
// visibility rules by station state, tints, tabs, presses, closing on an outside touch and
// following the station.
#include "game/economy/StationUpgradeUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/world/Camera.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/UpgradeScene.h"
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

// Drives the station upgrade panel through real taps and reads its captions, groups and tints back
// from its widgets. The fixture loads the scene with the economy and the upgrade parts, then
// collects the open stations with the plain ones first. Tests set the money, the metro level and
// the station levels straight in the game state, then open the panel by tapping a station. The
// order matters: captions and groups refresh on opening, on a press or through `UpdateView`, while
// the tints and the position follow every frame.
constexpr const char* kPanel = "UpgradeCanvas/StationUpgradeUI/";

// `ui` and `open` point to objects of the scene that `h` runs, so they hold only while that scene
// stays loaded.
class StationUpgradeUITest : public ::testing::Test {
protected:
    StationUpgradeUITest() {
        SampleScene::Register(h.Rt(), [](engine::Runtime& rt, const MetroParts& metro) {
            const UiKit kit = UiKit::Create(rt);
            EconomyScene::Install(kit, metro);
            UpgradeScene::Install(kit, metro);
        });
        h.Rt().LoadScene(SampleScene::kName);
        h.RunFrames(2);
        ui = StationUpgradeUI::Popup();
        // Open stations, the plain ones (not big, no train) first.
        std::vector<StationMetro*> others;
        // A station can be listed by several lines, so both lists are searched before it is added.
        // Points that are not stations and closed stations are passed over.
        for (LineMetro* line : GameManager::Instance()->CurrentLevel()->LinesMetro()) {
            for (Point* p : line->Points()) {
                StationMetro* s = p->AsStation();
                if (s == nullptr || !s->IsActive ||
                    std::find(open.begin(), open.end(), s) != open.end() ||
                    std::find(others.begin(), others.end(), s) != others.end()) {
                    continue;
                }
                (!s->IsActiveTrain() && !s->IsBigStation() ? open : others).push_back(s);
            }
        }
        // Plain stations come first so that `Station()` has no train as long as the level offers
        // such a station. The tests that expect "Train Lv. 0" or buy a train depend on this.
        open.insert(open.end(), others.begin(), others.end());
        Data().SetMoney(0.0);
    }
    GameData& Data() { return GameContext::Of(h.Rt())->gameData; }
    // `at` throws on a missing index, so a level with too few open stations fails the test instead
    // of reading past the end.
    StationMetro& Station(std::size_t i = 0) { return *open.at(i); }
    // Returns false, without touching anything, when the station has no point on the screen.
    bool TapStation(StationMetro& s) {
        const auto at = h.ScreenPointOf(s.GetGameObject());
        if (!at) {
            return false;
        }
        h.Tap(*at);
        return true;
    }
    // Reads the object's own flag and not its parents', so a group inside the tab that is not
    // selected can still count as shown. This lets the rules for both tabs be checked without
    // switching between them.
    static bool Shown(const engine::GameObject* o) { return o->ActiveSelf(); }
    static bool Shown(const engine::TextLabel* l) { return l->GetGameObject().ActiveSelf(); }
    // Expects the panel to be closed: only an opening refreshes the captions, so the state under
    // test must be set before this call.
    void Open(StationMetro& s) {
        ASSERT_TRUE(TapStation(s));
        ASSERT_TRUE(StationUpgradeUI::IsActive());
        h.RunSeconds(0.3);  // the opening scale
    }

    engine::Harness h;
    StationUpgradeUI* ui = nullptr;
    std::vector<StationMetro*> open;
};

TEST_F(StationUpgradeUITest, HiddenAtStartAndOpenedByAStationTap) {
    ASSERT_NE(ui, nullptr);
    ASSERT_FALSE(open.empty());
    EXPECT_FALSE(StationUpgradeUI::IsActive());
    EXPECT_FALSE(ui->GetGameObject().ActiveSelf());
    ASSERT_TRUE(TapStation(Station()));
    EXPECT_TRUE(StationUpgradeUI::IsActive()) << "the opening tap does not close it";
    EXPECT_EQ(ui->Station(), &Station());
    // The panel is active from the tap on but still growing, so its scale is below 1 until the
    // opening time has passed.
    EXPECT_LT(ui->GetTransform().LocalScale().x, 1.0f);
    h.RunSeconds(StationUpgradeUI::kOpenDuration + 0.05);
    EXPECT_FLOAT_EQ(ui->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(StationUpgradeUI::IsActive());
}

// Captions and visibility for the station states the player meets, refreshed on opening.
TEST_F(StationUpgradeUITest, VisibilityRulesByStationState) {
    // Plain objects fill the two slots for the rewarded alternatives, so that their visibility can
    // be read. They are set before the first opening, which is when the panel decides what to
    // show.
    engine::GameObject* passengerAd = h.Rt().CreateObject("PassengerAd");
    engine::GameObject* trainAd = h.Rt().CreateObject("TrainAd");
    ui->_upgradePassengersRewarded = passengerAd;
    ui->_upgradeTrainRewarded = trainAd;
    // Levels count from 0, so the last one is the number of levels less one.
    const int maxStation = StationMetro::UpgradeStationData().LevelCount() - 1;
    struct Case {
        const char* name;
        int metroLevel;
        int stationLevel;
        bool passengersLocked, passengerMax, passengerPrice, trainLocked;
        const char* stationCaption;
    };
    // A named string, because the table keeps only a pointer to its characters and the string must
    // live as long as the table.
    const std::string maxCaption = "Station Lv. MAX";
    // The passenger side is locked at metro level 5 and open at 11, whatever the station level.
    // The train side also needs a station level: at metro level 11 it is locked with station level
    // 0 and open with 1. The passenger price goes away only at the maximum, not while locked.
    const Case cases[] = {
        {"before the evolution", 5, 1, true, false, true, true, "Station Lv. 1"},
        {"evolved, level 0", 11, 0, false, false, true, true, "Station Lv. 0"},
        {"evolved, level 1", 11, 1, false, false, true, false, "Station Lv. 1"},
        {"at the maximum", 11, maxStation, false, true, false, false, maxCaption.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both levels are set while the panel is closed, so the opening that follows shows them.
        Data().MetroLevel = c.metroLevel;
        Station().SetStationLevel(c.stationLevel);
        Open(Station());
        EXPECT_EQ(ui->_stationLevel->text, c.stationCaption);
        EXPECT_EQ(ui->_trainLevel->text, "Train Lv. 0");
        EXPECT_EQ(Shown(ui->_passengersLocked), c.passengersLocked);
        EXPECT_EQ(Shown(ui->_passengerMax), c.passengerMax);
        EXPECT_EQ(Shown(ui->_passengerUpgradePrice), c.passengerPrice);
        EXPECT_EQ(Shown(passengerAd), !c.passengerPrice) << "the alternative reads price 0";
        EXPECT_EQ(Shown(ui->_trainLocked), c.trainLocked);
        // No train: the buy group with its price, no upgrade price, the alternative's price 0.
        EXPECT_TRUE(Shown(ui->_trainBuyContent));
        EXPECT_FALSE(Shown(ui->_trainUpgradeContent));
        EXPECT_FALSE(Shown(ui->_trainUpgradePrice));
        EXPECT_TRUE(Shown(trainAd));
        EXPECT_EQ(ui->_trainBuyPrice->text, Utils::Format(Station().BuyTrainPrice()));
        if (c.passengerPrice) {
            EXPECT_EQ(ui->_passengerUpgradePrice->text,
                      Utils::Format(Station().UpgradePassengerPrice()));
        }
        // The corner lies outside the panel, so this touch closes it. Without that the next case
        // would find it open and its captions would not be refreshed by an opening.
        h.Tap({5.0f, 5.0f});  // close for the next opening
        ASSERT_FALSE(StationUpgradeUI::IsActive());
    }
}

TEST_F(StationUpgradeUITest, BuyingATrainShowsTheUpgradeGroupAtOnce) {
    // Metro level 11 with station level 1 is the state in which the train side is unlocked; either
    // one lower, as in the table above, would have the purchase refused for another reason than
    // money.
    Data().MetroLevel = 11;
    Station().SetStationLevel(1);
    Open(Station());
    ASSERT_TRUE(h.TapObject(std::string(kPanel) + "Body/TrainTab"));
    EXPECT_TRUE(Shown(ui->_trainTabContent));
    EXPECT_FALSE(Shown(ui->_passengerTabContent));

    // One unit short, to show that the refusal comes from the price. The exact price is enough
    // further down.
    Data().SetMoney(Station().BuyTrainPrice() - 1.0);
    ASSERT_TRUE(h.TapObject(std::string(kPanel) + "Body/TrainContent/Buy/Button"));
    EXPECT_FALSE(Station().IsActiveTrain()) << "money short: refused";
    EXPECT_TRUE(StationUpgradeUI::IsActive()) << "a press inside keeps the panel open";

    Data().SetMoney(Station().BuyTrainPrice());
    ASSERT_TRUE(h.TapObject(std::string(kPanel) + "Body/TrainContent/Buy/Button"));
    ASSERT_TRUE(Station().IsActiveTrain());
    EXPECT_EQ(Data().Money(), 0.0);
    // Nothing is reopened between the press and these checks, so the press itself must have
    // swapped the groups.
    EXPECT_FALSE(Shown(ui->_trainBuyContent));
    EXPECT_TRUE(Shown(ui->_trainUpgradeContent));
    EXPECT_TRUE(Shown(ui->_trainUpgradePrice));
    EXPECT_EQ(ui->_trainUpgradePrice->text, Utils::Format(Station().UpgradeTrainPrice()));

    // Read before the press, because the price belongs to the current train level and the upgrade
    // raises that level.
    const double price = Station().UpgradeTrainPrice();
    Data().SetMoney(price);
    ASSERT_TRUE(h.TapObject(std::string(kPanel) + "Body/TrainContent/Upgrade/Button"));
    EXPECT_EQ(Station().TrainLevel(), 1);
    EXPECT_EQ(ui->_trainLevel->text, "Train Lv. 1");

    // The level is set directly and not by a press, so the view has to be refreshed by hand before
    // its captions are read.
    Station().SetTrainLevel(StationMetro::UpgradeTrainData().LevelCount() - 1);
    ui->UpdateView();
    EXPECT_EQ(ui->_trainLevel->text, "Train Lv. MAX");
    EXPECT_TRUE(Shown(ui->_trainMax));
    EXPECT_FALSE(Shown(ui->_trainUpgradePrice));
}

TEST_F(StationUpgradeUITest, PassengerUpgradeThroughThePanel) {
    Data().MetroLevel = 11;
    Open(Station());
    // The price of the step from level 0 to 1. After the press the label is compared with a fresh
    // reading, which is the price of the next step.
    const double price = Station().UpgradePassengerPrice();
    Data().SetMoney(price);
    ASSERT_TRUE(h.TapObject(std::string(kPanel) + "Body/PassengerContent/Upgrade"));
    EXPECT_EQ(Station().StationLevel(), 1);
    EXPECT_EQ(Data().Money(), 0.0);
    EXPECT_EQ(ui->_stationLevel->text, "Station Lv. 1");
    EXPECT_EQ(ui->_passengerUpgradePrice->text, Utils::Format(Station().UpgradePassengerPrice()));
}

// Calls the panel's handlers directly, so the refusal is shown to come from the panel and not from
// a button that cannot be reached. The large sum of money rules out the price as the reason.
TEST_F(StationUpgradeUITest, LockedTabsRefusePresses) {
    Data().MetroLevel = 3;
    Station().SetStationLevel(1);
    Open(Station());
    Data().SetMoney(1e9);
    ui->UpgradePassengers();
    ui->BuyTrain();
    ui->UpgradeTrain();
    EXPECT_EQ(Station().StationLevel(), 1);
    EXPECT_FALSE(Station().IsActiveTrain());
    EXPECT_EQ(Data().Money(), 1e9);
    EXPECT_TRUE(Shown(ui->_passengersLocked));
    EXPECT_TRUE(Shown(ui->_trainLocked));
}

TEST_F(StationUpgradeUITest, TintsFollowMoneyEveryFrame) {
    Data().MetroLevel = 11;
    Open(Station());
    // The tint is the colour of the image on the button's own object.
    const auto tint = [](engine::Button* b) {
        return b->GetGameObject().GetComponent<engine::Image>()->color;
    };
    const double price = Station().UpgradePassengerPrice();
    Data().SetMoney(price - 1.0);
    // A single frame, with no press and no reopening, has to be enough for the new tint.
    h.RunFrames(1);
    EXPECT_TRUE(tint(ui->_upgradePassengers) == ui->_notEnoughMoney);
    Data().SetMoney(price);
    h.RunFrames(1);
    EXPECT_TRUE(tint(ui->_upgradePassengers) == ui->_enoughMoney) << "equality is enough";
    EXPECT_TRUE(tint(ui->_upgradeTrain) == ui->_enoughMoney) << "no train: its price reads 0";
}

TEST_F(StationUpgradeUITest, TabsSwitchAndTheLastOneStays) {
    // Nothing has chosen a tab yet, so this opening shows the passenger tab.
    Open(Station());
    EXPECT_TRUE(Shown(ui->_passengerTabContent));
    EXPECT_TRUE(Shown(ui->_passengerTabActive));
    EXPECT_TRUE(Shown(ui->_trainTabInactive));
    EXPECT_TRUE(ui->_passengerTabIcon->color == ui->_activeTabColor);
    ASSERT_TRUE(h.TapObject(std::string(kPanel) + "Body/TrainTab"));
    EXPECT_TRUE(Shown(ui->_trainTabContent));
    EXPECT_TRUE(Shown(ui->_trainTabActive));
    EXPECT_TRUE(Shown(ui->_passengerTabInactive));
    // Each tab has content, an active look and an inactive look. All of them are checked, since a
    // switch that missed one would leave both tabs looking selected or neither.
    EXPECT_FALSE(Shown(ui->_passengerTabContent));
    EXPECT_FALSE(Shown(ui->_passengerTabActive));
    EXPECT_FALSE(Shown(ui->_trainTabInactive));
    EXPECT_TRUE(ui->_trainTabIcon->color == ui->_activeTabColor);
    EXPECT_TRUE(ui->_passengerTabIcon->color == ui->_inactiveTabColor);

    h.Tap({5.0f, 5.0f});
    ASSERT_FALSE(StationUpgradeUI::IsActive());
    Open(Station());
    EXPECT_TRUE(Shown(ui->_trainTabContent)) << "opens again on the last tab";
}

TEST_F(StationUpgradeUITest, ATouchOutsideClosesOnItsFirstFrame) {
    Open(Station());
    // The finger stays down for this frame, so the panel must close on the touch itself and not on
    // its release.
    h.TouchDown({5.0f, 5.0f});
    h.RunFrames(1);
    EXPECT_FALSE(StationUpgradeUI::IsActive());
    EXPECT_FALSE(ui->GetGameObject().ActiveSelf());
    // Lifted before the next opening, so that the tap on the station starts as a new touch.
    h.TouchUp({5.0f, 5.0f});
    h.RunFrames(1);

    Open(Station());
    ASSERT_TRUE(TapStation(Station()));  // the station itself is inside the panel's area
    EXPECT_TRUE(StationUpgradeUI::IsActive());
}

TEST_F(StationUpgradeUITest, FollowsTheStationWhileTheCameraMoves) {
    Open(Station());
    engine::Camera* cam = engine::Camera::Main(h.Rt());
    // Worked out anew at each call, because the camera moves and zooms between the checks.
    const auto expected = [&] {
        const engine::Vector3 s = cam->WorldToScreenPoint(Station().GetTransform().Position());
        return engine::Vector2{s.x, s.y};
    };
    const auto markerOnScreen = [&] {
        return ui->_stationMarker->LocalPointToScreenPoint({0.0f, 0.0f});
    };
    // Pans that put the station in the middle and near each side edge of the screen.
    for (const float stationX : {540.0f, 60.0f, 1020.0f}) {
        const engine::Vector3 world = cam->ScreenToWorldPoint({stationX, 900.0f, 10.0f});
        // Moving the camera by the station's distance from the world point now under the wanted
        // pixel brings the station to that pixel.
        const engine::Vector3 offset = Station().GetTransform().Position() - world;
        cam->GetTransform().SetPosition(cam->GetTransform().Position() + offset);
        // Zooming after the pan draws the station a little towards the middle: from x = 60 it goes
        // to 540 - 480 / 1.05, about 83. The checks therefore compare with `expected()` and not
        // with `stationX`.
        cam->orthographicSize *= 1.05f;
        h.RunFrames(1);
        const engine::Vector2 at = markerOnScreen();
        EXPECT_NEAR(at.x, expected().x, 0.5f) << stationX;
        EXPECT_NEAR(at.y, expected().y, 0.5f) << stationX;
        const engine::Rect panel = ui->_clickRect->ScreenRect();
        // Near an edge the panel must stay within the screen while its marker still points at the
        // station, so the two cannot simply move together.
        EXPECT_GE(panel.XMin(), 0.0f) << stationX;
        EXPECT_LE(panel.XMax(), 1080.0f) << stationX;
        EXPECT_TRUE(panel.Contains(expected())) << "the station stays inside the touch area";
    }
}

// Show for another station while shown: the station and the position switch at once, the texts
// only at the next press or opening.
TEST_F(StationUpgradeUITest, ShowForAnotherStationKeepsTheTextsUntilTheNextRefresh) {
    ASSERT_GE(open.size(), 2u);
    Data().MetroLevel = 11;
    // A level other than that of the first station, so the two captions differ and a text left
    // from before can be told from a fresh one.
    Station(1).SetStationLevel(2);
    const std::string second = "Station Lv. " + std::to_string(Station(1).StationLevel());
    Open(Station(0));
    EXPECT_EQ(ui->_stationLevel->text, "Station Lv. 0");
    // Called while the panel is open, so this is a change of station and not an opening.
    StationUpgradeUI::Show(Station(1));
    EXPECT_EQ(ui->Station(), &Station(1));
    EXPECT_EQ(ui->_stationLevel->text, "Station Lv. 0");
    ui->UpgradePassengers();  // refused (no money) but refreshes
    EXPECT_EQ(ui->_stationLevel->text, second);
}

}  // namespace
}  // namespace game
