// The whole game scene (shell and tuning panel included) for the statistics' screen tests, played
// only through taps: the stats button, the popup's texts and bars, the purchase button, the
// tuning panel's shortcuts and the win popup. `Restart` quits the game (it saves, as a closed app
// does) and starts a new one on what the store kept.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/ui/Image.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "tests/game/shell/ShellFixture.h"

namespace statstest {

inline const std::string kPopups = "ShellCanvas/Popups/";
inline const std::string kStats = "ShellCanvas/Popups/StatsPopup";
inline const std::string kPanel = "ShellCanvas/Popups/StatsPopup/SafeArea/Panel/";
inline const std::string kAdmin = "AdminPanel/Content/";

class StatsGame {
public:
    explicit StatsGame(engine::HarnessOptions options = {}) { Start(std::move(options)); }

    engine::Harness& H() { return w_->h; }
    const game::GameData& Data() { return game::GameContext::Of(w_->Rt())->gameData; }
    const game::Level& CurrentLevel() { return *game::GameManager::Instance()->CurrentLevel(); }

    // ---- the player's actions ------------------------------------------------------------------
    void Tap(const std::string& path) {
        DismissRateUs();
        ASSERT_TRUE(H().TapObject(path)) << path;
    }
    void OpenStats() {
        Tap("HudCanvas/Header/StatsButton");
        ASSERT_TRUE(Visible(kStats));
    }
    void CloseStats() {
        Tap(kPanel + "Close");
        ASSERT_FALSE(Visible(kStats));
    }
    /// Plays `seconds` with no popup in the way (the store's rating offer is answered later).
    void Play(double seconds) {
        for (double left = seconds; left > 0.0; left -= 1.0) {
            H().RunSeconds(left < 1.0 ? left : 1.0);
            DismissRateUs();
        }
    }
    void BuyStationOnOffer() {
        const int opened = Data().openedStationsCount;
        Tap("MapCanvas/BuyStationButton/Button");
        ASSERT_EQ(Data().openedStationsCount, opened + 1);
        H().RunSeconds(1.0);  // the opening animation
    }
    void AddMoney(const std::string& amount) {
        OpenTuningPanel();
        ASSERT_TRUE(H().TypeInto(kAdmin + "addMoney", amount));
        Tap(kAdmin + "AddMoney");
    }
    /// Opens every station but one with the tuning panel, then buys the last one; the win popup
    /// is up at the end.
    void FinishLevel() {
        OpenTuningPanel();
        Tap(kAdmin + "OpenAllButOne");
        H().RunSeconds(5.0);
        DismissRateUs();
        Tap(kAdmin + "Close");
        AddMoney("1000000000000");
        H().RunSeconds(1.0);  // the camera moves to the last station
        BuyStationOnOffer();
        for (int i = 0; i < 10 && !Visible(kPopups + "WinPopup"); ++i) {
            H().RunSeconds(1.0);
        }
        ASSERT_TRUE(Visible(kPopups + "WinPopup"));
    }
    void NextLevel() {
        Tap(kPopups + "WinPopup/Panel/Next");
        H().RunSeconds(1.1);
    }
    /// The player closes the game and opens it again; `damage` changes what the store kept
    /// meanwhile.
    void Restart(const std::function<void(engine::PreferenceTable&)>& damage = {}) {
        w_->Rt().SendApplicationPause(true);
        w_->Rt().SendApplicationQuit();
        engine::HarnessOptions options = options_;
        options.savedPreferences = H().SavedPreferences();
        if (damage) {
            damage(options.savedPreferences);
        }
        w_.reset();
        Start(std::move(options));
    }

    // ---- what the player sees ------------------------------------------------------------------
    bool Visible(const std::string& path) {
        engine::GameObject* o = H().Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    std::string Text(const std::string& inPanel) { return H().TextOf(kPanel + inPanel); }
    /// How much of minute bar `i` (0 the oldest of the hour) is drawn, 0 to 1.
    float Bar(int i) {
        engine::GameObject* o = H().Find(kPanel + "Chart/Bar" + std::to_string(i));
        return o != nullptr ? o->GetComponent<engine::Image>()->fillAmount : -1.0f;
    }

private:
    void Start(engine::HarnessOptions options) {
        options_ = options;
        options_.savedPreferences = {};
        w_ = std::make_unique<shelltest::ShellWorld>(std::move(options));
        game::TutorialProgress::SetCurrentStep(0);
        game::AdminPanel::SetAutoMoveCamera(true);
        game::GameScenes::Register(w_->Rt(), {.shell = true, .tuningPanel = true});
        w_->Rt().LoadScene(game::SampleScene::kName);
        w_->h.RunSeconds(1.1);  // start-up and its delayed checks
    }
    void OpenTuningPanel() {
        for (int i = 0; i < game::AdminPanel::kOpenTaps; ++i) {
            Tap("HudCanvas/Header/LevelName");
        }
        ASSERT_TRUE(Visible("AdminPanel/Content"));
    }
    void DismissRateUs() {
        if (Visible(kPopups + "RateUsPopup")) {
            ASSERT_TRUE(H().TapObject(kPopups + "RateUsPopup/Panel/Close"));
        }
    }

    engine::HarnessOptions options_;
    std::unique_ptr<shelltest::ShellWorld> w_;
};

}  // namespace statstest
