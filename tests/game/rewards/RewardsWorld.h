// The whole game screen (every part, the shell and the rewards) on the advertising side of the
// loading scene: our ad network and consent service, the ad manager and the analytics hub, as
// the ads tests assemble them (TarnwickWorld). Watching an advertisement is what a player does:
// wait for the card, wait out its countdown and close it; cancelling closes it at once.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Calendar.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/progress/AdminPanel.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/shell/RateUsPopup.h"
#include "tests/game/ads/TarnwickWorld.h"

namespace rewardstest {

using tarnwick_test::AdsManager;
using tarnwick_test::TarnwickWorld;
using tarnwick_test::WorldOptions;

/// Seconds of the shipped rewarded advertisement's countdown, with a margin.
constexpr double kAdSeconds = 6.0;

/// A saved game that last saved `secondsAgo` before the harness's calendar start, with
/// `extra` keys on top.
inline engine::PreferenceTable SavedAway(double secondsAgo, engine::PreferenceTable extra = {}) {
    const std::int64_t now = engine::ManualCalendar().UtcNowTicks();
    const auto ago =
        static_cast<std::int64_t>(secondsAgo * static_cast<double>(engine::kTicksPerSecond));
    extra.try_emplace("lastSessionDate", game::SaveFormat::WriteDate(now - ago));
    return extra;
}

class RewardsWorld {
public:
    explicit RewardsWorld(WorldOptions options = {}, bool adsReady = true)
        : w(std::move(WithoutRateUs(options))) {
        game::TutorialProgress::SetCurrentStep(0);
        game::AdminPanel::SetAutoMoveCamera(true);
        game::GameScenes::Register(w.h.Rt(), {.shell = true});
        w.h.Rt().LoadScene(game::SampleScene::kName);
        if (adsReady) {
            w.StartReady();
        } else {
            w.h.RunFrames(2);
        }
    }

    /// The player answered the rate-us question long ago, so its popup (due three minutes in)
    /// stays out of the way of what these tests tap.
    static WorldOptions& WithoutRateUs(WorldOptions& options) {
        options.savedPreferences.try_emplace(std::string(game::RateUsPopup::STATUS_ID),
                                             std::to_string(game::RateUsPopup::kRatedExcellent));
        return options;
    }

    engine::Harness& H() { return w.h; }
    game::GameData& Data() { return game::GameContext::Of(w.h.Rt())->gameData; }
    game::GameManager& Manager() { return *game::GameManager::Instance(); }

    bool Shown(const std::string& path) { return w.OnScreen(path.c_str()); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return w.RunUntil(done, seconds);
    }
    /// Taps `path` (it must be on screen).
    void Tap(const std::string& path) {
        ASSERT_TRUE(Shown(path)) << path << " is not on screen";
        ASSERT_TRUE(w.h.TapObject(path)) << path;
    }
    /// Taps a rewarded-ad button and watches the advertisement to its end.
    void Watch(const std::string& button) {
        Tap(button);
        ASSERT_TRUE(RunUntil([&] { return Shown(tarnwick_test::kCardClose); }, 5.0)) << "no ad";
        w.h.RunSeconds(kAdSeconds);
        w.CloseCard();
        w.h.RunFrames(2);
    }
    /// Taps a rewarded-ad button and closes the advertisement at once.
    void Cancel(const std::string& button) {
        Tap(button);
        ASSERT_TRUE(RunUntil([&] { return Shown(tarnwick_test::kCardClose); }, 5.0)) << "no ad";
        w.CloseCard();
        w.h.RunFrames(2);
    }
    /// Waits until a rewarded advertisement is loaded again (after one was shown).
    void WaitForAd() {
        ASSERT_TRUE(RunUntil(
            [] { return AdsManager::HasLoadedAd(Tarnwick::EAdType::REWARDED, true); }, 10.0));
    }

    TarnwickWorld w;
};

}  // namespace rewardstest
