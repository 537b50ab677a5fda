#include "app/sim/SimGame.h"

// Sections: set-up · the loading screen · play · the end of the run.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/sim/SaveLoggingStore.h"
#include "app/sim/SimEventCounter.h"
#include "app/sim/SimGreedyBot.h"
#include "app/sim/SimRewardTaker.h"
#include "app/sim/SimSaveTransfer.h"
#include "app/sim/SimScreenTaps.h"
#include "app/sim/SimState.h"
#include "app/sim/SimTutorialFinger.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/FileBackups.h"
#include "engine/prefs/PreferencesPath.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Input.h"
#include "engine/world/Screen.h"
#include "game/ads/AdsManager.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SaveStatus.h"
#include "game/rewards/RewardsSession.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/setup/GameServices.h"
#include "sdk/setup/SdkServices.h"

namespace sim {
namespace {

/// Game seconds between two looks of the bot.
constexpr double kLookEverySeconds = 0.25;
constexpr double kReportEverySeconds = 60.0;
/// Seconds of frames the loading screen may take before the run gives up on the game.
constexpr double kLoadingLimitSeconds = 120.0;

/// Counts the ads seen to their end and the banners shown, per report row.
class AdCounter {
public:
    AdCounter() {
        shown_ = Tarnwick::AdsManager::e_onAdShown.Subscribe([this](const Tarnwick::AdInfo& ad) {
            (ad.AdType == Tarnwick::EAdType::REWARDED ? minute_.rewardedAds
                                                      : minute_.interstitialAds) += 1;
        });
        banner_ = Tarnwick::AdsManager::e_onBannerShown.Subscribe([this] { ++minute_.bannerAds; });
    }
    /// The minute so far, and a fresh one from now.
    SimMinute Take(long long eventsWritten) {
        SimMinute minute = minute_;
        minute.events = eventsWritten - eventsBefore_;
        eventsBefore_ = eventsWritten;
        minute_ = {};
        return minute;
    }

private:
    SimMinute minute_;
    long long eventsBefore_ = 0;
    engine::Subscription shown_;
    engine::Subscription banner_;
};

/// The calendar of a run `away` seconds after the saved game's last save (after now for a game
/// without one), in the device's time zone.
std::unique_ptr<engine::ManualCalendar> AwayCalendar(const engine::PreferencesStore& store,
                                                     double away) {
    const engine::SystemCalendar device;
    const std::int64_t zone = device.LocalNowTicks() - device.UtcNowTicks();
    std::int64_t from = device.UtcNowTicks();
    if (store.HasKey("lastSessionDate")) {
        if (auto saved = game::SaveFormat::ReadDate(store.GetString("lastSessionDate", ""))) {
            from = *saved;
        }
    }
    const auto ticks =
        static_cast<std::int64_t>(away * static_cast<double>(engine::kTicksPerSecond));
    return std::make_unique<engine::ManualCalendar>(from + ticks, zone);
}

}  // namespace

void SimGame::InstallGameParts(engine::Runtime& rt) {
    game::GameScenes::Register(rt, {.shell = true});
}

int SimGame::Run(std::ostream& out, std::ostream& err) {
    // ---- set-up ------------------------------------------------------------------------------
    const std::optional<std::string> dataDir =
        options_.dataDir.empty() ? std::nullopt : std::optional<std::string>(options_.dataDir);
    const std::filesystem::path storeFile = engine::ResolvePreferencesPath(dataDir);
    if (!options_.exportSavePath.empty()) {
        return SimSaveTransfer::Export(storeFile, options_.exportSavePath, out, err);
    }
    if (!options_.importSavePath.empty()) {
        return SimSaveTransfer::Import(storeFile, options_.importSavePath, std::cin, out, err);
    }
    std::ofstream report;
    if (!options_.reportPath.empty()) {
        report.open(options_.reportPath, std::ios::out | std::ios::trunc);
        if (!report) {
            err << "rushline-sim: cannot write the report file '" << options_.reportPath << "'\n";
            return 2;
        }
        report << SimState::CsvHeader() << '\n';
    }

    auto sqlite = std::make_unique<engine::SqlitePreferences>(storeFile);
    if (sqlite->Outcome() == engine::SqlitePreferences::OpenOutcome::InUse) {
        err << "rushline-sim: the saved game " << sqlite->File().string()
            << " is in use by another copy of the game that is running now; nothing was played "
               "or saved\n";
        return kExitSaveInUse;
    }
    std::unique_ptr<engine::PreferencesStore> store;
    if (options_.saveLogPath.empty()) {
        store = std::move(sqlite);
    } else {
        store = std::make_unique<SaveLoggingStore>(std::move(sqlite), options_.saveLogPath);
    }

    engine::ManualCalendar* awayCalendar = nullptr;
    std::unique_ptr<engine::ManualCalendar> calendar;
    if (options_.awaySeconds) {
        calendar = AwayCalendar(*store, *options_.awaySeconds);
        awayCalendar = calendar.get();
    }

    engine::Runtime rt(options_.seed);
    if (calendar) {
        rt.SetCalendar(std::move(calendar));
    }
    rt.EmplaceService<engine::Screen>();
    rt.EmplaceService<engine::Input>(rt);
    rt.EmplaceService<engine::EventSystem>(rt);
    rt.SetService<engine::Platform>(std::make_unique<engine::HeadlessPlatform>(rt));
    rt.SetService<engine::PreferencesStore>(std::move(store));
    rt.SetService<engine::PreferencesBackups>(
        std::make_unique<engine::FileBackups>(storeFile.parent_path()));
    SimEventCounter* events = nullptr;
    game::GameServices::Install(rt,
                                [&](const auto& settings) {
                                    auto counter = std::make_unique<SimEventCounter>(
                                        sdk::OpenDesktopEventStore(dataDir, settings));
                                    events = counter.get();
                                    return counter;
                                },
                                {.sdk = options_.sdk, .withAds = options_.ads});
    InstallGameParts(rt);
    rt.LoadScene(game::GameScenes::kFirstScene);

    // One frame's game time: a frame longer than the engine's cap counts only the cap.
    const double frameSeconds = 1.0 / options_.fps;
    const double gameStep =
        std::min(frameSeconds, static_cast<double>(engine::FrameClock::kMaximumDeltaTime));
    // A calendar of --away moves with the game's time, the loading screen's included.
    const auto tick = [&] {
        rt.Tick(frameSeconds);
        if (awayCalendar != nullptr) {
            awayCalendar->AdvanceSeconds(gameStep);
        }
    };
    SimScreenTaps taps(rt);
    // The headless player's output is its report: the loading screen's information lines are
    // silenced as the game scene silences its own (errors still show).
    engine::Log::SetEnabled(false);

    // ---- the loading screen: consent, then the game scene loads --------------------------------
    const auto loadingFrames =
        static_cast<long long>(std::ceil(kLoadingLimitSeconds / frameSeconds));
    for (long long frame = 0; rt.ActiveSceneName() != game::SampleScene::kName; ++frame) {
        if (frame >= loadingFrames) {
            err << "rushline-sim: the game never left the loading screen in "
                << kLoadingLimitSeconds << " s (see the errors above)\n";
            return kExitStuckLoading;
        }
        taps.Step();
        tick();
    }

    // ---- play --------------------------------------------------------------------------------
    // At least one frame, so the game scene starts (loads the save) even for --seconds 0.
    const auto frames =
        std::max(1LL, static_cast<long long>(std::ceil(options_.seconds / gameStep - 1e-9)));
    const auto lookEvery = std::max(1LL, std::llround(kLookEverySeconds / gameStep));
    std::optional<SimRewardTaker> rewards;
    if (options_.ads) {
        rewards.emplace(rt);
    }
    SimGreedyBot bot(rewards ? &*rewards : nullptr);
    SimTutorialFinger finger;
    AdCounter ads;
    double nextReport = kReportEverySeconds;
    for (long long frame = 1; frame <= frames; ++frame) {
        taps.Step();
        tick();
        // A player watching an ad buys nothing meanwhile.
        if (options_.bot == SimBotKind::Greedy && frame % lookEvery == 0 && !taps.AdOnScreen()) {
            finger.Look(rt);  // what the tutorial shows first, as a new player does
            bot.Look();
        }
        const double seconds = static_cast<double>(frame) * gameStep;
        if (report.is_open() && seconds + 1e-9 >= nextReport) {
            report << SimState::CsvRow(nextReport, game::GameContext::Of(rt)->gameData,
                                       game::GameManager::Instance(),
                                       ads.Take(events != nullptr ? events->Written() : 0),
                                       game::RewardsSession::Of(rt))
                   << std::endl;  // each minute readable at once, by a watcher or after a kill
            nextReport += kReportEverySeconds;
        }
    }

    // ---- the end of the run ------------------------------------------------------------------
    rt.SendApplicationQuit();
    engine::Log::SetEnabled(true);  // the game scene switched it off; our own lines follow

    if (options_.printState) {
        const game::GameContext* context = game::GameContext::Of(rt);
        if (context != nullptr) {
            out << SimState::StateJson(context->gameData, game::GameManager::Instance()).dump()
                << '\n';
        }
    }
    const game::GameManager* manager = game::GameManager::Instance();
    if (manager == nullptr || manager->Levels().empty()) {
        err << "rushline-sim: the game did not start: its level files cannot be read (see the "
               "errors above); the saved game is left as it is\n";
        return kExitContentBroken;
    }
    const game::SaveStatus* status = rt.GetService<game::SaveStatus>();
    if (status == nullptr || status->Failing()) {
        err << "rushline-sim: the game could not be saved at the end of the run; what was played "
               "since the last successful save is lost (see the errors above)\n";
        return kExitNotSaved;
    }
    return 0;
}

}  // namespace sim
