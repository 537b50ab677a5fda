// The game scene on a store whose saves fail: the notice under the header, the error line, and
// the autosaves that keep trying until one succeeds.
#include "game/progress/SaveNotice.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/StationsController.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/UpgradeScene.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/ProgressScene.h"
#include "game/progress/SaveStatus.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/ui/UiKit.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

constexpr const char* kStrip = "HudCanvas/Header/SaveNotice/Strip";

// Builds the game scene in a fresh harness for each test. The tests make the store fail a set
// number of saves, cause saves through play, and look at the notice's strip and the stored table.
class SaveNoticeTest : public testing::Test {
protected:
    SaveNoticeTest() {
        TutorialProgress::SetCurrentStep(0);
        // Registering only hands over how the scene is filled, so it has to come before LoadScene.
        // The two frames after the load let the scene settle before a test looks at it.
        SampleScene::Register(harness.Rt(), [](engine::Runtime& rt, const MetroParts& metro) {
            const UiKit kit = UiKit::Create(rt);
            EconomyScene::Install(kit, metro);
            UpgradeScene::Install(kit, metro);
            ProgressScene::Install(kit, metro);
        });
        harness.Rt().LoadScene(SampleScene::kName);
        harness.RunFrames(2);
    }
    bool NoticeShown() {
        const engine::GameObject* strip = harness.Find(kStrip);
        // The strip counts as shown only if its parents are active too. A strip that is not found
        // also gives false, so the first test asserts that it exists before relying on this.
        return strip != nullptr && strip->ActiveInHierarchy();
    }
    GameData& Data() { return GameContext::Of(harness.Rt())->gameData; }
    // Buying a station is the shortest way to cause an autosave; the frame that follows gives it
    // time to run.
    void BuyAStation() {
        EconomyControllers::Instance()->StationController()->BuySelectedStation(true);
        harness.RunFrames(1);
    }

    engine::Harness harness;
};

TEST_F(SaveNoticeTest, AFailedSaveShowsTheNoticeUntilASaveSucceeds) {
    ASSERT_NE(harness.Find(kStrip), nullptr);
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(harness.TextOf(kStrip), SaveNotice::kText);
    int changes = 0;
    auto sub = SaveStatus::Of(harness.Rt()).Changed.Subscribe([&] { ++changes; });
    progress_test::ErrorLines errors;

    // Two failures are set up: the save after the purchase uses the first, the timed autosave the
    // second, and the third save goes through.
    harness.Prefs().FailNextSaves(2);
    BuyAStation();  // the autosave after the purchase fails
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(errors.With({"save: the game could not be saved"}).size(), 1u);
    // The extra half second carries the clock past one autosave but not a second one, which the
    // count of save calls confirms.
    harness.RunSeconds(SaveAndLoad::kAutosaveSeconds + 0.5);  // the next autosave fails too
    EXPECT_EQ(harness.Prefs().SaveCalls(), 2);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(changes, 1);  // shown once, not again for each failure
    EXPECT_EQ(errors.With({"save: the game could not be saved"}).size(), 1u);

    harness.RunSeconds(SaveAndLoad::kAutosaveSeconds + 0.5);
    EXPECT_EQ(harness.Prefs().SaveCalls(), 3);
    EXPECT_FALSE(NoticeShown());
    // The station bought before the first failure is in the store now, so the failed saves lost
    // nothing.
    EXPECT_EQ(harness.SavedPreferences().at("openedStationsCount"), engine::PreferenceValue(1));
}

TEST_F(SaveNoticeTest, AFailureAtALevelChangeStillShowsInTheNextScene) {
    harness.Prefs().FailNextSaves(1);
    progress_test::ErrorLines errors;
    LevelCompletion::Instance()->StartNextLevelAndReload();
    harness.RunFrames(2);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel(), GameManager::Instance()->levels[1]);
    // The strip of the earlier scene cannot carry this over. The status is looked up from the
    // runtime, so a failure during the change is still known when the new scene is up.
    EXPECT_TRUE(NoticeShown());
    EconomyControllers::Instance()->UpgradeManager()->UpgradeCost(true);
    harness.RunFrames(1);  // the autosave after the upgrade succeeds
    EXPECT_FALSE(NoticeShown());
    // The level index that could not be saved at the change arrives with the next save that
    // succeeds.
    EXPECT_EQ(harness.SavedPreferences().at("CurLevelIndex"), engine::PreferenceValue(1));
}

TEST_F(SaveNoticeTest, TheNoticeSitsUnderTheHeaderAndCoversNoControl) {
    harness.Prefs().FailNextSaves(1);
    BuyAStation();
    ASSERT_TRUE(NoticeShown());
    const engine::Rect strip =
        harness.Find(kStrip)->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect band =
        harness.Find("HudCanvas/Header/Back")->GetComponent<engine::RectTransform>()->ScreenRect();
    // Y grows upwards here, so the strip is under the header when its top edge is below the band's
    // bottom edge.
    EXPECT_LT(strip.YMax(), band.YMin());
    EXPECT_GT(strip.YMin(), band.YMin() - 100.0f);  // just under it
    EXPECT_GE(strip.XMin(), 0.0f);
    EXPECT_LE(strip.XMax(), 1080.0f);
    // Strict comparisons let edges touch: a button from x 0 to 100 and a strip starting at 100 do
    // not overlap, as 100 < 100 is false.
    const auto overlaps = [&](const engine::Rect& r) {
        return r.XMin() < strip.XMax() && strip.XMin() < r.XMax() && r.YMin() < strip.YMax() &&
               strip.YMin() < r.YMax();
    };
    int controls = 0;
    for (const engine::Button* button : harness.Rt().FindComponents<engine::Button>()) {
        const auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>();
        if (rect != nullptr) {
            ++controls;
            EXPECT_FALSE(overlaps(rect->ScreenRect())) << button->GetGameObject().Name();
        }
    }
    // Without this count the loop would also pass if it found no buttons to compare.
    EXPECT_GT(controls, 4);
    // Drags that start on it still reach the map.
    EXPECT_EQ(harness.Events().RaycastUi(strip.Center()), nullptr);
}

}  // namespace
}  // namespace game
