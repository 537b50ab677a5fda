// The whole game scene (with the tuning panel) for the tutorial's tests, played through the
// screen: taps where the hand's fingertip is, on the cards, the purchase button and the tuning
// panel's shortcuts. Game objects are only read, to check what happened. A game can be quit
// (saved) and started again on what it saved.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/headless/Harness.h"
#include "engine/ui/RectTransform.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameData.h"
#include "game/metro/StationMetro.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/shell/ShellFixture.h"

namespace tutorial_test {

inline const std::string kBuyButton = "MapCanvas/BuyStationButton/Button";
inline const std::string kBar = "UpgradeCanvas/SafeArea/UpgradeBar/";
inline const std::string kIncomeCard = kBar + "CostUpgradeButton/Button";
inline const std::string kSeatsCard = kBar + "MetroUpgradeButton/Button";
inline const std::string kSpeedCard = kBar + "SpeedUpgradeButton/Button";
inline const std::string kPanelUpgrade =
    "UpgradeCanvas/StationUpgradeUI/Body/PassengerContent/Upgrade";
inline const std::string kAdmin = "AdminPanel/Content/";

class TutorialGame {
public:
    explicit TutorialGame(engine::PreferenceTable saved = {})
        : w(engine::HarnessOptions{.savedPreferences = std::move(saved)}) {
        game::TutorialProgress::SetCurrentStep(0);
        game::AdminPanel::SetAutoMoveCamera(true);
        game::GameScenes::Register(w.Rt(), {.tuningPanel = true});
        w.Rt().LoadScene(game::SampleScene::kName);
        w.h.RunSeconds(1.1);  // start-up and its delayed checks; the camera has reached the offer
    }

    engine::Harness& H() { return w.h; }
    game::GameData& Data() { return game::GameContext::Of(w.Rt())->gameData; }
    game::TutorialManager& Manager() { return *game::TutorialManager::Instance(); }
    int Step() { return game::TutorialManager::CurrentStep(); }

    /// Where the hand's fingertip is on the screen; empty while no hand is seen.
    std::optional<engine::Vector2> Hand() { return Manager().PointerScreenPoint(); }
    /// Whether the fingertip is on the control at `path`.
    bool HandOn(const std::string& path) {
        const std::optional<engine::Vector2> tip = Hand();
        engine::GameObject* o = w.h.Find(path);
        const auto* rect = o != nullptr ? o->GetComponent<engine::RectTransform>() : nullptr;
        return tip && rect != nullptr && o->ActiveInHierarchy() &&
               rect->ScreenRect().Contains(*tip);
    }
    /// The open station under the fingertip (within a few pixels of its centre), or nullptr.
    game::StationMetro* StationUnderHand() {
        const std::optional<engine::Vector2> tip = Hand();
        for (game::StationMetro* s : w.Rt().FindComponents<game::StationMetro>()) {
            const auto at = s->IsActive ? w.h.ScreenPointOf(s->GetGameObject()) : std::nullopt;
            if (tip && at && std::hypot(at->x - tip->x, at->y - tip->y) < 4.0f) {
                return s;
            }
        }
        return nullptr;
    }
    /// A new player's tap on what the hand shows.
    void TapHand() {
        const std::optional<engine::Vector2> tip = Hand();
        ASSERT_TRUE(tip.has_value()) << "no hand on the screen";
        w.h.Tap(*tip);
    }
    void Tap(const std::string& path) { ASSERT_TRUE(w.h.TapObject(path)) << path; }

    /// Lets the game play until `done` holds, at most `seconds`; whether it did.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        for (double t = 0.0; t < seconds; t += 0.1) {
            if (done()) {
                return true;
            }
            w.h.RunSeconds(0.1);
        }
        return done();
    }

    // ---- the tuning panel -----------------------------------------------------------------------
    void OpenTuningPanel() {
        for (int i = 0; i < game::AdminPanel::kOpenTaps; ++i) {
            Tap("HudCanvas/Header/LevelName");
        }
    }
    void AddMoney(const std::string& amount) {
        OpenTuningPanel();
        ASSERT_TRUE(w.h.TypeInto(kAdmin + "addMoney", amount));
        Tap(kAdmin + "AddMoney");
    }
    /// The shortcut to the next level; the scene reloads.
    void NextLevel() {
        OpenTuningPanel();
        Tap(kAdmin + "NextLevel");
        w.h.RunSeconds(1.1);
    }
    /// Wipes the save after the confirmation; the scene reloads.
    void WipeSave() {
        OpenTuningPanel();
        Tap(kAdmin + "ClearGame");
        Tap(kAdmin + "ConfirmWipe/Wipe");
        w.h.RunSeconds(1.1);
    }

    /// Quits (the game saves) and returns what is in the store.
    engine::PreferenceTable Quit() {
        w.Rt().SendApplicationQuit();
        return w.h.SavedPreferences();
    }

    shelltest::ShellWorld w;
};

/// Quits `game` and starts a new one on its save.
inline void Restart(std::unique_ptr<TutorialGame>& game) {
    engine::PreferenceTable saved = game->Quit();
    game.reset();
    game = std::make_unique<TutorialGame>(std::move(saved));
}

}  // namespace tutorial_test
