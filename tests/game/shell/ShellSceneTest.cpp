// The shell on the real game scene: the settings button and popup, the win popup at the end of
// a level and the level change it starts, the rate-us offer of the game manager's per-frame
// check, the camera's bounds and zoom-out, and the sounds and vibration of a station opening.
#include "game/shell/ShellScene.h"

#include <gtest/gtest.h>

#include "engine/world/Camera.h"
#include "engine/world/PinchZoomCamera.h"
#include "game/economy/EconomyControllers.h"
#include "game/economy/EconomyScene.h"
#include "game/economy/StationsController.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/ProgressScene.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/shell/AudioSystem.h"
#include "game/shell/CameraManager.h"
#include "game/shell/Popup.h"
#include "game/shell/RateUsPopup.h"
#include "game/shell/SettingsPopup.h"
#include "game/shell/Vibrator.h"
#include "game/shell/WinPopup.h"
#include "game/ui/UiKit.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

// Ends with a slash, so a popup's object name can be appended as it stands: "WinPopup" gives the
// path ShellCanvas/Popups/WinPopup.
constexpr const char* kPopups = "ShellCanvas/Popups/";

class ShellSceneTest : public ::testing::Test {
protected:
    // The tutorial step and the camera switch are set through static calls that take no runtime,
    // so each test sets them itself instead of relying on what an earlier test left. They come
    // before the load, so the scene already starts with them.
    ShellSceneTest() {
        TutorialProgress::SetCurrentStep(0);
        AdminPanel::SetAutoMoveCamera(true);
        w.platform->SetSupportsVibration(true);
        // The callback is kept and run again on a reload, which is why it captures the fixture and
        // counts its runs in `builds`. The economy and progress parts must exist before the shell,
        // which is wired to both. The empty braces fill the place of the upgrade parts, which this
        // scene does without.
        SampleScene::Register(w.Rt(), [this](engine::Runtime& rt, const MetroParts& metro) {
            const UiKit kit = UiKit::Create(rt);
            ++builds;
            const EconomyParts economy = EconomyScene::Install(kit, metro);
            const ProgressParts progress = ProgressScene::Install(kit, metro);
            ShellScene::Install(kit, metro, economy, {}, progress);
        });
        w.Rt().LoadScene(SampleScene::kName);
        w.h.RunSeconds(1.1);  // start-up and the delayed checks
    }

    // Data and Stations look their object up on each call. A reload builds the scene again, so a
    // reference kept across it could point into the old scene.
    GameData& Data() { return GameContext::Of(w.Rt())->gameData; }
    StationsController& Stations() { return *EconomyControllers::Instance()->StationController(); }
    // A popup that does not exist and one that is hidden both give false. The test goes through
    // the hierarchy, so an inactive parent hides the popup too.
    bool Visible(const char* popup) {
        engine::GameObject* o = w.h.Find(std::string(kPopups) + popup);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // A failed ASSERT in a helper returns only from the helper, not from the test. The path is
    // printed because the test goes on and may fail again further down.
    void Tap(const std::string& path) { ASSERT_TRUE(w.h.TapObject(path)) << path; }
    /// Buys every station of the level, one opening after the other.
    void OpenEveryStation() {
        // The guard ends the loop if the win popup never comes: at most 200 purchases of 1.5 s, or
        // 300 s of game time. The assertion after the loop then reports it.
        for (int guard = 0; guard < 200 && !Visible("WinPopup"); ++guard) {
            Stations().BuySelectedStation(true);
            w.h.RunSeconds(1.5);
        }
        ASSERT_TRUE(Visible("WinPopup"));
    }

    shelltest::ShellWorld w;
    int builds = 0;
};

TEST_F(ShellSceneTest, TheSettingsButtonOpensTheSettingsWhichSwitchAndPersist) {
    EXPECT_FALSE(Visible("SettingsPopup"));
    Tap("ShellCanvas/SafeArea/SettingsButton");
    ASSERT_TRUE(Visible("SettingsPopup"));
    // The text is "v0." followed by the fixture's app version, so "14" shows as v0.14.
    EXPECT_EQ(w.h.TextOf(std::string(kPopups) + "SettingsPopup/Panel/Version"), "v0.14");
    const std::string panel = std::string(kPopups) + "SettingsPopup/Panel/";
    EXPECT_TRUE(w.h.Find(panel + "Music/On")->ActiveSelf());

    Tap(panel + "Music");
    EXPECT_FALSE(AudioSystem::Instance()->MusicActive());
    EXPECT_TRUE(w.h.Find(panel + "Music/Off")->ActiveSelf());
    // Read from the saved table and not from the live switch, so this fails if the tap only
    // changes the component. Off is stored as the integer 0.
    EXPECT_EQ(w.h.SavedPreferences().at("MusicActive"), engine::PreferenceValue(0));

    Tap(panel + "Rows/Policy");
    // With the market scheme refused, the rate button has to fall back to the store's web page,
    // whose id is the fixture's app id. This must be set before the tap.
    w.platform->SetCanOpenScheme("market", false);
    Tap(panel + "Rows/RateUs");
    // The addresses are compared in the order they were opened: the policy first, then the store.
    EXPECT_EQ(w.platform->OpenedUrls(),
              (std::vector<std::string>{"privacy.html",
                                        "https://store.rushline.example/apps/details"
                                        "?id=com.rushline.metro"}));

    Tap(panel + "Close");
    EXPECT_FALSE(Visible("SettingsPopup"));
    EXPECT_FALSE(Popup::AnyActive(w.Rt()));
}

TEST_F(ShellSceneTest, TheBoundsOfTheLevelHoldTheCentreOfTheVisibleMap) {
    const Level& level = *GameManager::Instance()->CurrentLevel();
    engine::GameObject* cameraObject = w.h.Find("Main Camera");
    engine::Transform& camera = cameraObject->GetTransform();
    const auto* manager = cameraObject->GetComponent<CameraManager>();
    w.h.RunSeconds(2.0);  // the glide to the first affordable station is over
    // Far beyond the right and lower edges, so a single frame has to pull the view back on both
    // axes. For bounds from x = -5 with a width of 10, the centre of the view would end at x = 5.
    camera.SetPosition({1e4f, -1e4f, 0.0f});
    w.h.RunFrames(1);
    const engine::Rect& r = level.CameraRestrictionsRect;
    // The bounds hold the centre of the visible rectangle, which need not be the camera's own
    // position, so that centre is what gets compared.
    const engine::Vector2 view = manager->VisibleWorldRect().Center();
    EXPECT_NEAR(view.x, r.x + r.width, 1e-3f);
    EXPECT_NEAR(view.y, r.y, 1e-3f);
    // Holding the view inside the bounds may change x and y only; z keeps the 0 given above.
    EXPECT_EQ(camera.Position().z, 0.0f);
}

TEST_F(ShellSceneTest, AStationOpeningZoomsOutPlaysItsSoundAndVibrates) {
    auto* zoom = w.h.Find("Main Camera")->GetComponent<engine::PinchZoomCamera>();
    // The zoom and both counts are taken before the purchase and compared as differences, because
    // the start-up has already run and may have added to them.
    const float before = zoom->Zoom();
    const int vibrations = w.platform->VibrationCount();
    const int sounds = w.backend->StartCount();
    Stations().BuySelectedStation(true);
    w.h.RunSeconds(2.5);
    EXPECT_GT(zoom->Zoom(), before);
    // A larger zoom value shows more of the map. From 1.0, say, the opening may end anywhere above
    // 1.0 and up to 1.3; the last term only absorbs float rounding.
    EXPECT_LE(zoom->Zoom(), before + 0.3f + 1e-4f);
    EXPECT_EQ(w.platform->VibrationCount(), vibrations + 1);
    EXPECT_GT(w.backend->StartCount(), sounds);  // the opening sound, and money as trains pay
}

TEST_F(ShellSceneTest, TheLastStationShowsTheWinPopupAndClosingItMovesOnWithTheMusicPlaying) {
    // These pointers are used again after the scene change. That works only because the player
    // outlives its scene, which the checks below confirm.
    AudioSystem* audio = AudioSystem::Instance();
    engine::AudioSource* music = audio->m_MusicSource.Get();
    ASSERT_TRUE(music->IsPlaying());
    // Copied into a string, since the level it comes from belongs to the scene that is about to be
    // replaced.
    const std::string firstLevel = GameManager::Instance()->CurrentLevel()->LevelName();

    OpenEveryStation();
    EXPECT_TRUE(GameManager::Instance()->Pause());
    Tap(std::string(kPopups) + "WinPopup/Panel/Next");
    w.h.RunFrames(2);

    // One build from the fixture's load and one from the reload; a third would mean the level
    // change ran twice.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Data().curLevelIndex, 1);
    EXPECT_NE(GameManager::Instance()->CurrentLevel()->LevelName(), firstLevel);
    EXPECT_FALSE(Visible("WinPopup"));
    EXPECT_FALSE(Popup::AnyActive(w.Rt()));
    // The player and the vibrator of the first scene carry on; the new scene made no copies.
    EXPECT_EQ(AudioSystem::Instance(), audio);
    // The same instance alone would not show a second, idle player in the new scene, so the
    // components are counted as well.
    EXPECT_EQ(w.Rt().FindComponents<AudioSystem>().size(), 1u);
    EXPECT_EQ(w.Rt().FindComponents<Vibrator>().size(), 1u);
    EXPECT_TRUE(music->IsPlaying());
    // The event is reached through the runtime, which outlives the scene. A handler left behind by
    // the first scene would make this 2, and each closing would then be handled twice.
    EXPECT_EQ(BasePopup::Closed(w.Rt()).SubscriberCount(), 1u);

    // The settings of the new scene still open and close once.
    Tap("ShellCanvas/SafeArea/SettingsButton");
    EXPECT_TRUE(Visible("SettingsPopup"));
    Tap(std::string(kPopups) + "SettingsPopup/Panel/Close");
    EXPECT_FALSE(Popup::AnyActive(w.Rt()));
}

TEST_F(ShellSceneTest, TheGameOffersRateUsAfterThreeMinutesOnce) {
    // With the 1.1 s of the fixture the game is at 171.1 s here, short of the 180 s, and at 181.1
    // s after the next run.
    w.h.RunSeconds(170.0);
    EXPECT_FALSE(Visible("RateUsPopup"));
    w.h.RunSeconds(10.0);
    ASSERT_TRUE(Visible("RateUsPopup"));
    Tap(std::string(kPopups) + "RateUsPopup/Panel/NotVery");
    EXPECT_FALSE(Visible("RateUsPopup"));
    // Moves the calendar by 259200 s without playing them, so a wait counted in days is over as
    // well. The two seconds after it give the per-frame check the chance to offer again.
    w.h.AdvanceCalendar(3 * 24 * 3600.0);
    w.h.RunSeconds(2.0);
    EXPECT_FALSE(Visible("RateUsPopup"));  // once per run
}

}  // namespace
}  // namespace game
