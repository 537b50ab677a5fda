// A whole session on the real game scene, played through the screen only: every action is a
// scripted tap (or typed text) on what the player sees; game objects are only read to check
// the outcome. Buy a station, upgrade a station from its panel, buy each global upgrade,
// switch the music in the settings, finish the level with the tuning panel's shortcut and the
// last purchase, and arrive on the next level with fresh money.
#include <gtest/gtest.h>

#include <string>

#include "engine/headless/Harness.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/StationUpgradeUI.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/StationMetro.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/shell/AudioSystem.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

const std::string kPopups = "ShellCanvas/Popups/";
const std::string kAdmin = "AdminPanel/Content/";
const std::string kBar = "UpgradeCanvas/SafeArea/UpgradeBar/";
const std::string kPanel = "UpgradeCanvas/StationUpgradeUI/Body/";

class GameFlowTest : public ::testing::Test {
protected:
    GameFlowTest() {
        TutorialProgress::SetCurrentStep(0);
        AdminPanel::SetAutoMoveCamera(true);
        GameScenes::Register(w.Rt(), {.tuningPanel = true});
        w.Rt().LoadScene(SampleScene::kName);
        w.h.RunSeconds(1.1);  // start-up and its delayed checks
    }

    // ---- reading state for the checks ----------------------------------------------------------
    const GameData& Data() { return GameContext::Of(w.Rt())->gameData; }
    bool Visible(const std::string& path) {
        engine::GameObject* o = w.h.Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    /// An open station of the current level that the camera shows.
    StationMetro* OpenStationOnScreen() {
        for (LineMetro* line : GameManager::Instance()->CurrentLevel()->LinesMetro()) {
            for (Point* p : line->Points()) {
                StationMetro* s = p->AsStation();
                if (s != nullptr && s->IsActive && w.h.ScreenPointOf(s->GetGameObject())) {
                    return s;
                }
            }
        }
        return nullptr;
    }

    // ---- the player's actions
    // --------------------------------------------------------------------
    void Tap(const std::string& path) {
        DismissRateUs();
        ASSERT_TRUE(w.h.TapObject(path)) << path;
    }
    /// The store's rating offer may come up during a long session; the player answers later.
    void DismissRateUs() {
        if (Visible(kPopups + "RateUsPopup")) {
            ASSERT_TRUE(w.h.TapObject(kPopups + "RateUsPopup/Panel/Close"));
        }
    }
    void OpenTuningPanel() {
        for (int i = 0; i < AdminPanel::kOpenTaps; ++i) {
            Tap("HudCanvas/Header/LevelName");
        }
        ASSERT_TRUE(Visible("AdminPanel/Content"));
    }
    void AddMoney(const std::string& amount) {
        OpenTuningPanel();
        DismissRateUs();
        ASSERT_TRUE(w.h.TypeInto(kAdmin + "addMoney", amount));
        Tap(kAdmin + "AddMoney");
        ASSERT_FALSE(Visible("AdminPanel/Content"));
    }
    void TapStation(StationMetro& station) {
        DismissRateUs();
        const auto at = w.h.ScreenPointOf(station.GetGameObject());
        ASSERT_TRUE(at.has_value());
        w.h.Tap(*at);
    }

    shelltest::ShellWorld w;
};

TEST_F(GameFlowTest, APlayerFinishesTheFirstLevelThroughTheScreen) {
    const GameData& d = Data();
    const int firstLevel = d.curLevelIndex;
    // A fresh install's captions on the four global buttons.
    EXPECT_EQ(w.h.TextOf(kBar + "CostUpgradeButton/Button/Progress"), "100%");
    EXPECT_EQ(w.h.TextOf(kBar + "SpeedUpgradeButton/Button/Progress"), "100%");
    EXPECT_EQ(w.h.TextOf(kBar + "MetroUpgradeButton/Button/Progress"), "Level 1");
    EXPECT_EQ(w.h.TextOf(kBar + "OfflineRewardUpgradeButton/Button/Progress"), "1 level");

    AddMoney("1000000000");
    EXPECT_GE(d.Money(), 1e9);

    // Buy the station on offer with the button over it (the camera has moved to it by now).
    w.h.RunSeconds(1.0);
    const double before = d.Money();
    const double price = d.openStationCurrentPrice;
    Tap("MapCanvas/BuyStationButton/Button");
    EXPECT_EQ(d.openedStationsCount, 1);
    EXPECT_DOUBLE_EQ(d.Money(), before - price);
    w.h.RunSeconds(1.0);  // the opening animation

    // Each global upgrade; eleven seats upgrades reach the evolution that opens station upgrades.
    const double cost = d.costCurrent;
    const float speed = d.speedTrainCurrent;
    const int offline = d.offlineLevel;
    const int metro = d.MetroLevel;
    Tap(kBar + "CostUpgradeButton/Button");
    Tap(kBar + "SpeedUpgradeButton/Button");
    Tap(kBar + "OfflineRewardUpgradeButton/Button");
    for (int i = 0; i < 11; ++i) {
        Tap(kBar + "MetroUpgradeButton/Button");
    }
    EXPECT_GT(d.costCurrent, cost);
    EXPECT_GT(d.speedTrainCurrent, speed);
    EXPECT_EQ(d.offlineLevel, offline + 1);
    EXPECT_EQ(d.MetroLevel, metro + 11);
    EXPECT_EQ(w.h.TextOf(kBar + "CostUpgradeButton/Button/Progress"), "108%");
    EXPECT_EQ(w.h.TextOf(kBar + "OfflineRewardUpgradeButton/Button/Progress"), "2 level");

    // A station's panel: tap the station, raise its passengers, buy it a train.
    StationMetro* station = OpenStationOnScreen();
    ASSERT_NE(station, nullptr);
    const int level = station->StationLevel();
    TapStation(*station);
    ASSERT_TRUE(StationUpgradeUI::IsActive());
    w.h.RunSeconds(0.3);
    Tap(kPanel + "PassengerContent/Upgrade");
    EXPECT_EQ(station->StationLevel(), level + 1);
    EXPECT_EQ(w.h.TextOf(kPanel + "PassengerContent/StationLevel"),
              "Station Lv. " + std::to_string(level + 1));
    Tap(kPanel + "TrainTab");
    if (!station->IsActiveTrain()) {
        Tap(kPanel + "TrainContent/Buy/Button");
        EXPECT_TRUE(station->IsActiveTrain());
        EXPECT_TRUE(Visible(kPanel + "TrainContent/Upgrade"));
    }
    Tap(kPanel + "TrainContent/Upgrade/Button");
    EXPECT_EQ(station->TrainLevel(), 1);
    EXPECT_EQ(w.h.TextOf(kPanel + "TrainContent/TrainLevel"), "Train Lv. 1");

    // A touch elsewhere closes the panel: here on the settings button, which opens the settings
    // with the same tap.
    Tap("ShellCanvas/SafeArea/SettingsButton");
    EXPECT_FALSE(StationUpgradeUI::IsActive());
    ASSERT_TRUE(Visible(kPopups + "SettingsPopup"));
    const std::string settings = kPopups + "SettingsPopup/Panel/";
    EXPECT_TRUE(Visible(settings + "Music/On"));
    Tap(settings + "Music");
    EXPECT_TRUE(Visible(settings + "Music/Off"));
    EXPECT_FALSE(Visible(settings + "Music/On"));
    EXPECT_FALSE(AudioSystem::Instance()->MusicActive());
    EXPECT_EQ(w.h.Prefs().GetInt(AudioSystem::MusicActiveID, 1), 0);
    Tap(settings + "Close");
    EXPECT_FALSE(Visible(kPopups + "SettingsPopup"));

    // The tuning panel's shortcut opens all stations but one; the player buys the last one.
    OpenTuningPanel();
    Tap(kAdmin + "OpenAllButOne");
    w.h.RunSeconds(5.0);
    DismissRateUs();
    ASSERT_TRUE(Visible("AdminPanel/Content"));
    Tap(kAdmin + "Close");
    ASSERT_NE(EconomyControllers::Instance()->StationController()->NextToBuyStation(), nullptr);
    w.h.RunSeconds(1.0);  // the camera moves to the last station
    const int opened = d.openedStationsCount;
    Tap("MapCanvas/BuyStationButton/Button");
    EXPECT_EQ(d.openedStationsCount, opened + 1);
    for (int i = 0; i < 10 && !Visible(kPopups + "WinPopup"); ++i) {
        w.h.RunSeconds(1.0);
    }
    ASSERT_TRUE(Visible(kPopups + "WinPopup"));
    Tap(kPopups + "WinPopup/Panel/Next");
    w.h.RunSeconds(1.1);

    EXPECT_EQ(Data().curLevelIndex, firstLevel + 1);
    EXPECT_EQ(Data().Money(), 100.0);
    EXPECT_EQ(Data().openedStationsCount, 0);
    EXPECT_EQ(w.h.TextOf(kBar + "MetroUpgradeButton/Button/Progress"), "Level 1");
    EXPECT_EQ(w.h.Prefs().GetInt(AudioSystem::MusicActiveID, 1), 0) << "the switch survives";
}

}  // namespace
}  // namespace game
