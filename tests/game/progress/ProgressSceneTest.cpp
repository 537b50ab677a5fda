// The progression parts on the real game scene, driven through the headless harness.
#include "game/progress/ProgressScene.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "engine/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/world/Camera.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/ui/UiKit.h"

namespace game {
namespace {

// Path prefix of the panel's controls. It ends in a slash, so a control's name is appended as it
// is.
constexpr const char* kPanel = "AdminPanel/Content/";

// Builds the whole game scene before a test body starts: the constructor registers the scene,
// loads it and lets start-up finish. The work is in the constructor rather than SetUp so that a
// derived fixture can choose the saved preferences and leave the tuning panel out.
class ProgressSceneTest : public ::testing::Test {
protected:
    explicit ProgressSceneTest(engine::PreferenceTable saved = {}, bool tuningPanel = true)
        : harness(Options(std::move(saved))) {
        // Both values are static and outlive a harness, so a test that moved the tutorial on or
        // switched the camera off would otherwise change the next one. They are set before
        // LoadScene so that start-up already runs with them.
        TutorialProgress::SetCurrentStep(0);
        AdminPanel::SetAutoMoveCamera(true);
        // The callback runs when the scene is loaded, and again when Apply, the next level or a
        // wipe loads it anew. It therefore holds `tuningPanel` by value: the constructor's
        // parameter is gone by a later load.
        SampleScene::Register(harness.Rt(),
                              [tuningPanel](engine::Runtime& rt, const MetroParts& metro) {
                                  const UiKit kit = UiKit::Create(rt);
                                  EconomyScene::Install(kit, metro);
                                  ProgressScene::Install(kit, metro, {.tuningPanel = tuningPanel});
                              });
        harness.Rt().LoadScene(SampleScene::kName);
        harness.RunSeconds(1.1);  // start-up, the delayed estimate and completion check
    }
    static engine::HarnessOptions Options(engine::PreferenceTable saved) {
        engine::HarnessOptions o;
        o.savedPreferences = std::move(saved);
        return o;
    }

    // Asked of the runtime on each call, so it gives the current data even after a test has the
    // scene built again. The same holds for Panel and Stations below.
    GameData& Data() { return GameContext::Of(harness.Rt())->gameData; }
    AdminPanel& Panel() { return *harness.Rt().FindComponent<AdminPanel>(true); }
    // `name` has to be one of the panel's input fields: neither the object nor its component is
    // tested for null. A scene without the tuning panel cannot use this helper or Panel().
    engine::InputField& FieldOf(const std::string& name) {
        return *harness.Find(std::string(kPanel) + name)->GetComponent<engine::InputField>();
    }
    bool PanelShown() { return Panel().content->ActiveInHierarchy(); }
    bool Shown(const std::string& path) {
        engine::GameObject* o = harness.Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // Goes through the real gesture, so the header and its tap target are tested on the way. A
    // failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // panel in whatever state it is.
    void OpenPanel() {
        for (int i = 0; i < AdminPanel::kOpenTaps; ++i) {
            ASSERT_TRUE(harness.TapObject("HudCanvas/Header/LevelName"));
        }
        ASSERT_TRUE(PanelShown());
    }
    StationsController& Stations() { return *EconomyControllers::Instance()->StationController(); }

    engine::Harness harness;
};

TEST_F(ProgressSceneTest, AFreshGameShowsItsHeader) {
    EXPECT_EQ(harness.TextOf("HudCanvas/Header/Money"), "190");
    EXPECT_EQ(harness.TextOf("HudCanvas/Header/ProgressText"), "0%");
    EXPECT_EQ(harness.TextOf("HudCanvas/Header/LevelName"),
              GameManager::Instance()->CurrentLevel()->LevelName());
    // The estimate ran half a second after start: one train per line with two open stations.
    EXPECT_NE(harness.TextOf("HudCanvas/Header/MoneyPerSec"), "1 /sec");
    EXPECT_FALSE(PanelShown());
}

// One tap short of the count must do nothing. After the pause the next tap would complete the old
// count, so the closed panel shows that it became the first of a new one; kOpenTaps - 1 more then
// open it.
TEST_F(ProgressSceneTest, FiveQuickTapsOnTheLevelNameOpenThePanel) {
    for (int i = 0; i < AdminPanel::kOpenTaps - 1; ++i) {
        harness.TapObject("HudCanvas/Header/LevelName");
    }
    EXPECT_FALSE(PanelShown());
    harness.RunSeconds(3.5);  // too slow: the count starts again
    harness.TapObject("HudCanvas/Header/LevelName");
    EXPECT_FALSE(PanelShown());
    for (int i = 0; i < AdminPanel::kOpenTaps - 1; ++i) {
        harness.TapObject("HudCanvas/Header/LevelName");
    }
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(FieldOf("metroStartPrice").Text(), "100");
    EXPECT_EQ(FieldOf("costProgres").Text(), "1.08");
    EXPECT_EQ(FieldOf("speedProgres").Text(), "0.033334");
    EXPECT_EQ(FieldOf("startMoney").Text(), "190");
}

TEST_F(ProgressSceneTest, AddMoneyTypedInThePanel) {
    OpenPanel();
    ASSERT_TRUE(harness.TypeInto(std::string(kPanel) + "addMoney", "1000"));
    ASSERT_TRUE(harness.TapObject(std::string(kPanel) + "AddMoney"));
    // At least 190 + 1000: the game keeps running while the harness types and taps, so some income
    // may come on top.
    EXPECT_GE(Data().Money(), 1190.0);
    EXPECT_FALSE(PanelShown());
}

TEST_F(ProgressSceneTest, AddMoneyRefusesMalformedAmountsAndNeverReachesInfinity) {
    Panel().ShowAdminPanel();
    const double before = Data().Money();
    // "12a" and "1,5" begin with a readable number and "inf" is a number to the C library, so the
    // refusals need a check of the whole text and of finiteness. A refused amount leaves the panel
    // open, where an accepted one closes it.
    for (const char* bad : {"", "12a", "1,5", "inf"}) {
        FieldOf("addMoney").SetText(bad);
        EXPECT_FALSE(Panel().AddMoney()) << bad;
        EXPECT_EQ(Data().Money(), before);
        EXPECT_TRUE(PanelShown());
    }
    // Money starts at 0.75 of the largest double, about 1.35e308. Adding 1.7e308 would give about
    // 3.05e308, past the limit of about 1.80e308, so the sum has to stop at the maximum. Dividing
    // before multiplying keeps this start value itself finite.
    Data().SetMoney(DBL_MAX / 2.0 * 1.5);
    FieldOf("addMoney").SetText("1.7e308");
    EXPECT_TRUE(Panel().AddMoney());
    EXPECT_EQ(Data().Money(), std::numeric_limits<double>::max());
}

TEST_F(ProgressSceneTest, ApplyWithUnchangedFieldsRestartsTheLevelAtTheBases) {
    // The purchase and the three changes after it move the game off its starting values; without
    // them some checks below would pass even if nothing was reset.
    Stations().BuySelectedStation(true);
    Data().SetMoney(5000.0);
    Data().MetroLevel = 4;
    Data().costCurrent = 14.0;
    OpenPanel();
    GameManager* before = GameManager::Instance();
    ASSERT_TRUE(harness.TapObject(std::string(kPanel) + "Apply"));
    harness.RunSeconds(1.1);
    ASSERT_NE(GameManager::Instance(), before);  // the scene was built again
    const GameData& d = Data();
    EXPECT_EQ(d.Money(), 0.0);
    EXPECT_EQ(d.MetroLevel, 0);
    EXPECT_EQ(d.upgradesCount, 0);
    EXPECT_EQ(d.openedStationsCount, 0);
    EXPECT_EQ(d.costCurrent, d.costBase);
    EXPECT_EQ(d.costUpCurrentPrice, d.costUpBasePrice);
    EXPECT_EQ(d.metroUpCurrentPrice, d.metroUpBasePrice);
    EXPECT_EQ(d.speedUpCurrentPrice, d.speedUpBasePrice);
    EXPECT_EQ(d.openStationCurrentPrice, d.openStationBasePrice);
    EXPECT_EQ(d.speedTrainCurrent, 0.5f);
    EXPECT_EQ(harness.TextOf("HudCanvas/Header/Money"), "0");
}

TEST_F(ProgressSceneTest, ApplyWithEditedBasesRestartsFromThem) {
    Panel().ShowAdminPanel();
    FieldOf("costStartPrice").SetText("20");
    FieldOf("stationStartPriceOpen").SetText("250");
    FieldOf("speedProgres").SetText("0.05");
    ASSERT_TRUE(Panel().ApplyStartSettings());
    harness.RunSeconds(1.1);
    EXPECT_EQ(Data().costBase, 20.0);
    EXPECT_EQ(Data().costCurrent, 20.0);
    EXPECT_EQ(Data().openStationCurrentPrice, 250.0);
    EXPECT_EQ(Data().speedTrainProgressionIndex, 0.05f);
    // Durable() holds what a save has committed, so the new base is already in the store and not
    // only in memory. A double is kept as text there, hence "20" and not a number.
    EXPECT_EQ(harness.Prefs().Durable().at("costBase"), engine::PreferenceValue(std::string("20")));
}

TEST_F(ProgressSceneTest, EveryFieldOfThePanelIsAppliedToItsOwnValue) {
    // One panel field and the value it belongs to. Exactly one of the two member pointers is set,
    // and it also says in which precision the text has to be read: 1.1 as a float is about
    // 1.10000002, which is not the double 1.1.
    struct Row {
        const char* input;
        double GameData::*asDouble;
        float GameData::*asFloat;
    };
    const Row rows[] = {
        {"metroStartPrice", &GameData::metroUpBasePrice, nullptr},
        {"metroProgres", nullptr, &GameData::metroUpProgression},
        {"costStartPrice", &GameData::costBase, nullptr},
        {"costProgres", nullptr, &GameData::costProgression},
        {"costStartPriceUp", &GameData::costUpBasePrice, nullptr},
        {"costUpPriceProgres", nullptr, &GameData::costUpProgression},
        {"speedStartPrice", nullptr, &GameData::speedTrainBase},
        {"speedProgres", nullptr, &GameData::speedTrainProgressionIndex},
        {"speedStartUPPrice", &GameData::speedUpBasePrice, nullptr},
        {"speedUpProgres", nullptr, &GameData::speedUpProgression},
        {"stationStartPriceOpen", &GameData::openStationBasePrice, nullptr},
        {"stationPriceOpenProgress", &GameData::openStationProgression, nullptr},
        {"generateInterval", nullptr, &GameData::intervalPassager},
        {"srazbrosGeneration", nullptr, &GameData::spreadPercent},
        {"zagruzkaSpeed", nullptr, &GameData::loadSpeed},
    };
    Panel().ShowAdminPanel();
    // A value of its own per field, so a field stored into another's value shows; 0.1 more than
    // a float holds exactly, so a double read in single precision shows too.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        FieldOf(rows[i].input).SetText(std::to_string(i + 1) + ".1");
    }
    ASSERT_TRUE(Panel().ApplyStartSettings());
    const GameData& d = Data();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].input);
        const std::string text = std::to_string(i + 1) + ".1";
        if (rows[i].asDouble != nullptr) {
            EXPECT_EQ(d.*rows[i].asDouble, std::stod(text));
        } else {
            EXPECT_EQ(d.*rows[i].asFloat, std::stof(text));
        }
    }
    EXPECT_EQ(d.Money(), 0.0) << "startMoney only shows the money";
}

// Apply reads its fields in a fixed order and stores as it goes, with no undo: metroStartPrice is
// kept, costProgres stops it, speedStartUPPrice is not reached. The save, the money reset and the
// scene load come after the last field, so none of them happens.
TEST_F(ProgressSceneTest, AFieldThatDoesNotReadStopsApplyThere) {
    Panel().ShowAdminPanel();
    const int saves = harness.Prefs().SaveCalls();
    FieldOf("metroStartPrice").SetText("200");
    FieldOf("costProgres").SetText("x");
    FieldOf("speedStartUPPrice").SetText("999");
    GameManager* before = GameManager::Instance();
    EXPECT_FALSE(Panel().ApplyStartSettings());
    harness.RunFrames(3);
    EXPECT_EQ(Data().metroUpBasePrice, 200.0);  // before the bad field: stored
    EXPECT_EQ(Data().speedUpBasePrice, 100.0);  // after it: untouched
    EXPECT_EQ(Data().Money(), 190.0);
    EXPECT_EQ(harness.Prefs().SaveCalls(), saves);
    EXPECT_EQ(GameManager::Instance(), before);
}

TEST_F(ProgressSceneTest, OpenAllButOneLeavesTheLastStationToThePlayer) {
    Level& level = *GameManager::Instance()->CurrentLevel();
    LevelCompletion& completion = *LevelCompletion::Instance();
    // CheckLevelComplete returns how many stations are still closed. More than two are needed
    // here, so that the command has at least two to open and still leaves one.
    const int toOpen = completion.CheckLevelComplete(level);
    ASSERT_GT(toOpen, 2);
    Panel().Upgrade99Metro();
    // A tenth of a second is allowed for each station, plus two seconds for the last opening to
    // finish. With 12 stations to open that would be 1.2 + 2.0 = 3.2 seconds.
    harness.RunSeconds(static_cast<double>(toOpen) * 0.1 + 2.0);
    EXPECT_EQ(Data().openedStationsCount, toOpen - 1);
    EXPECT_EQ(completion.CheckLevelComplete(level), 1);
    EXPECT_FALSE(GameManager::Instance()->Pause());

    // With one station left it stops at once.
    Panel().Upgrade99Metro();
    harness.RunFrames(10);
    EXPECT_EQ(Data().openedStationsCount, toOpen - 1);
}

TEST_F(ProgressSceneTest, TheLastStationCompletesTheLevelAndTheNextLevelStartsAtHundred) {
    // Step 3 and a base cost of 11 differ from a fresh game's 0 and 10. After the reload they tell
    // a next level, which keeps them, from a new game, which would not.
    TutorialProgress::SetCurrentStep(3);
    Data().costBase = 11.0;
    Panel().Upgrade99Metro();
    harness.RunSeconds(5.0);
    // The last station is offered once a train's position allows it.
    for (int i = 0; i < 600 && Stations().NextToBuyStation() == nullptr; ++i) {
        harness.RunFrames(1);
    }
    ASSERT_NE(Stations().NextToBuyStation(), nullptr);
    Stations().BuySelectedStation(true);
    harness.RunSeconds(1.0);  // the opening animation ends with the completion check
    EXPECT_TRUE(GameManager::Instance()->Pause());
    EXPECT_EQ(Data().CurrentLevelProgress(), 1.0f);
    EXPECT_EQ(harness.TextOf("HudCanvas/Header/ProgressText"), "100%");

    LevelCompletion::Instance()->StartNextLevelAndReload();
    harness.RunSeconds(1.1);
    EXPECT_EQ(Data().curLevelIndex, 1);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), GameManager::Instance()->levels[1]);
    // A next level starts with 100, unlike the 190 of a fresh game and the 0 after Apply.
    EXPECT_EQ(Data().Money(), 100.0);
    EXPECT_EQ(Data().openedStationsCount, 0);
    EXPECT_EQ(Data().costBase, 11.0);
    EXPECT_EQ(TutorialProgress::CurrentStep(), 3);
    EXPECT_FALSE(GameManager::Instance()->Pause());
    EXPECT_EQ(harness.TextOf("HudCanvas/Header/Money"), "100");
}

TEST_F(ProgressSceneTest, NextLevelFromThePanelAndTheWrapAfterTheLast) {
    const int levels = static_cast<int>(GameManager::Instance()->levels.size());
    ASSERT_GE(levels, 2);
    for (int i = 1; i <= levels; ++i) {
        Panel().NextLevel();
        harness.RunSeconds(1.1);
        EXPECT_EQ(Data().curLevelIndex, i % levels);
    }
    EXPECT_EQ(Data().Money(), 100.0);
    EXPECT_EQ(Data().openedStationsCount, 0);
}

TEST_F(ProgressSceneTest, ClearGameWipesTheStoreAndStartsAFreshGame) {
    Stations().BuySelectedStation(true);
    // The pause writes a save, so there is something to wipe. The key set afterwards stands for
    // another part's data and shows that the whole store is emptied, not only the keys of the
    // save.
    harness.Rt().SendApplicationPause(true);
    ASSERT_TRUE(harness.Prefs().HasKey("money"));
    harness.Prefs().SetInt("SomeOtherPartsKey", 1);
    Panel().ClearGame();
    // Checked before a frame runs: the wipe takes place inside the call. The values after the
    // reload then also show that the old scene did not save itself back into the empty store.
    EXPECT_FALSE(harness.Prefs().HasKey("SomeOtherPartsKey"));
    harness.RunSeconds(1.1);
    EXPECT_EQ(Data().Money(), 190.0);
    EXPECT_EQ(Data().openedStationsCount, 0);
    EXPECT_EQ(Data().openStationCurrentPrice, 100.0);
}

TEST_F(ProgressSceneTest, WipeSaveAsksFirstAndOnlyTheSecondStepWipes) {
    Stations().BuySelectedStation(true);
    harness.RunSeconds(1.5);  // the opening ends with the completion check
    ASSERT_NE(harness.TextOf("HudCanvas/Header/ProgressText"), "0%");
    harness.Rt().SendApplicationPause(true);
    harness.Prefs().SetInt("SomeOtherPartsKey", 1);
    const double money = Data().Money();
    OpenPanel();

    ASSERT_TRUE(harness.TapObject(std::string(kPanel) + "ClearGame"));
    EXPECT_TRUE(Shown(std::string(kPanel) + "ConfirmWipe"));
    EXPECT_TRUE(harness.Prefs().HasKey("SomeOtherPartsKey"));
    // While it asks, the rest of the panel cannot be tapped.
    FieldOf("addMoney").SetText("1000");
    harness.TapObject(std::string(kPanel) + "AddMoney");
    EXPECT_EQ(Data().Money(), money);

    ASSERT_TRUE(harness.TapObject(std::string(kPanel) + "ConfirmWipe/Keep"));
    EXPECT_FALSE(Shown(std::string(kPanel) + "ConfirmWipe"));
    EXPECT_TRUE(PanelShown());
    harness.RunSeconds(1.1);
    EXPECT_TRUE(harness.Prefs().HasKey("SomeOtherPartsKey"));
    EXPECT_EQ(Data().openedStationsCount, 1);

    // Closing the panel forgets the question: the next "Wipe save" asks again.
    ASSERT_TRUE(harness.TapObject(std::string(kPanel) + "ClearGame"));
    ASSERT_TRUE(harness.TapObject(std::string(kPanel) + "Close"));
    OpenPanel();
    EXPECT_FALSE(Shown(std::string(kPanel) + "ConfirmWipe"));

    ASSERT_TRUE(harness.TapObject(std::string(kPanel) + "ClearGame"));
    ASSERT_TRUE(harness.TapObject(std::string(kPanel) + "ConfirmWipe/Wipe"));
    harness.RunSeconds(1.1);
    EXPECT_FALSE(harness.Prefs().HasKey("SomeOtherPartsKey"));
    EXPECT_EQ(Data().Money(), 190.0);
    EXPECT_EQ(Data().openedStationsCount, 0);
    EXPECT_EQ(harness.TextOf("HudCanvas/Header/Money"), "190");
    EXPECT_EQ(harness.TextOf("HudCanvas/Header/ProgressText"), "0%");
}

TEST_F(ProgressSceneTest, FieldsShowNumbersInTheSavesTextWithoutFloatNoise) {
    GameData& d = Data();
    d.SetMoney(std::nextafter(1547.72, 0.0));  // what a sum of incomes gives
    // 0.1 + 0.2 is 0.30000000000000004 as a double, and the money above lies one step under
    // 1547.72. The panel drops such last-digit noise, so the fields read "0.3" and "1547.72".
    d.metroUpBasePrice = 0.1 + 0.2;
    d.costBase = 1.5e16;
    d.costUpBasePrice = 123456.789;
    d.speedUpBasePrice = 1e-7;
    d.openStationProgression = 1.5;
    d.costProgression = 1.08f;
    Panel().ShowAdminPanel();
    struct Row {
        const char* field;
        const char* text;
    };
    // speedProgres was not set above and shows the fresh value. The float fields must be written
    // as floats: 1.08f widened to a double is about 1.08000004.
    const Row rows[] = {
        {"startMoney", "1547.72"},      {"metroStartPrice", "0.3"},
        {"costStartPrice", "1.5e+16"},  {"costStartPriceUp", "123456.789"},
        {"speedStartUPPrice", "1e-07"}, {"stationPriceOpenProgress", "1.5"},
        {"costProgres", "1.08"},        {"speedProgres", "0.033334"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(FieldOf(row.field).Text(), row.text);
    }
    // What is shown is what Apply stores and the save writes.
    ASSERT_TRUE(Panel().ApplyStartSettings());
    EXPECT_EQ(harness.Prefs().Durable().at("costBase"),
              engine::PreferenceValue(std::string("1.5e+16")));
    // The text in the field went back into the game, so "0.3" is stored here; saving the sum
    // untouched would have written all its digits.
    EXPECT_EQ(harness.Prefs().Durable().at("metroUpBasePrice"),
              engine::PreferenceValue(std::string("0.3")));
}

/// A player's build: the scene without the tuning panel.
class WithoutTuningPanelTest : public ProgressSceneTest {
protected:
    WithoutTuningPanelTest() : ProgressSceneTest({}, false) {}
};

TEST_F(WithoutTuningPanelTest, NeitherThePanelNorItsGestureIsInTheScene) {
    EXPECT_EQ(harness.Rt().FindComponent<AdminPanel>(true), nullptr);
    EXPECT_EQ(harness.Find(ProgressScene::kPanel), nullptr);
    EXPECT_EQ(harness.Find("HudCanvas/Header/LevelName")->GetComponent<engine::Button>(), nullptr);
    const double money = Data().Money();
    // Twice the number of taps that opens the panel where it exists, so an offset in the count
    // cannot hide the gesture.
    for (int i = 0; i < 2 * AdminPanel::kOpenTaps; ++i) {
        harness.TapObject("HudCanvas/Header/LevelName");
    }
    harness.RunSeconds(1.0);
    EXPECT_EQ(harness.Rt().FindComponent<AdminPanel>(true), nullptr);
    EXPECT_EQ(Data().Money(), money);
    EXPECT_EQ(harness.TextOf("HudCanvas/Header/LevelName"),
              GameManager::Instance()->CurrentLevel()->LevelName());
}

TEST_F(ProgressSceneTest, BackgroundColourGroupsAndTheCameraSwitch) {
    engine::Camera* camera = engine::Camera::Main(harness.Rt());
    const engine::Color original = camera->backgroundColor;
    Panel().ShowAdminPanel();
    FieldOf("colorBG").SetText("zz0000");
    EXPECT_FALSE(Panel().SetColorBG());
    EXPECT_EQ(camera->backgroundColor, original);
    FieldOf("colorBG").SetText("#FF0000");
    EXPECT_TRUE(Panel().SetColorBG());
    EXPECT_EQ(camera->backgroundColor, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));

    engine::GameObject* header = harness.Find("HudCanvas/Header");
    Panel().ToggleUDUI();
    EXPECT_FALSE(header->ActiveSelf());
    Panel().ToggleUDUI();
    EXPECT_TRUE(header->ActiveSelf());

    EXPECT_TRUE(AdminPanel::AutoMoveCamera());
    ASSERT_TRUE(harness.TapObject(std::string(kPanel) + "AutoMoveCamera"));
    EXPECT_FALSE(AdminPanel::AutoMoveCamera());
    AdminPanel::SetAutoMoveCamera(true);
}

TEST(AdminPanelColor, ToColorReadsSixOrEightHexDigits) {
    struct Row {
        const char* text;
        bool ok;
        engine::Color color;
    };
    // "FFF" is not the short form of white: with no six digits to add an alpha to, it is read as
    // 0x00000FFF in the order red, green, blue, alpha, giving 00, 00, 0F, FF. The refused texts
    // include a sign, an 0x prefix and an inner space, which C's number parsing would take in
    // whole or in part.
    const Row rows[] = {
        {"#FF0000", true, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"00FF0080", true, {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
        {"#00ff00", true, {0.0f, 1.0f, 0.0f, 1.0f}},
        {"#336699CC", true, {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xCC / 255.0f}},
        {"FFF", true, {0.0f, 0.0f, 15.0f / 255.0f, 1.0f}},
        {"", false, {}},
        {"#", false, {}},
        {"GG0000", false, {}},
        {"#FF00001122", false, {}},
        {"-FFFFFF", false, {}},
        {"0x00FF00", false, {}},
        {"FF 000", false, {}},
    };
    for (const Row& row : rows) {
        const auto color = AdminPanel::ToColor(row.text);
        ASSERT_EQ(color.has_value(), row.ok) << row.text;
        if (row.ok) {
            EXPECT_EQ(*color, row.color) << row.text;
        }
    }
}

}  // namespace
}  // namespace game
