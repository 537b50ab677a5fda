#include "app/sim/SimGame.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

#include "app/sim/SimAds.h"
#include "app/sim/SimGreedyBot.h"
#include "app/sim/SimRewardTaker.h"
#include "app/sim/SimState.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesPath.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Input.h"
#include "engine/world/Screen.h"
#include "game/metro/GameContext.h"
#include "game/metro/GameManager.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SaveStatus.h"
#include "game/rewards/RewardsSession.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"

namespace sim {
namespace {

/// Game seconds between two looks of the bot.
constexpr double kLookEverySeconds = 0.25;
constexpr double kReportEverySeconds = 60.0;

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
    std::ofstream report;
    if (!options_.reportPath.empty()) {
        report.open(options_.reportPath, std::ios::out | std::ios::trunc);
        if (!report) {
            err << "rushline-sim: cannot write the report file '" << options_.reportPath << "'\n";
            return 2;
        }
        report << SimState::CsvHeader() << '\n';
    }

    const std::optional<std::string> dataDir =
        options_.dataDir.empty() ? std::nullopt : std::optional<std::string>(options_.dataDir);
    auto store =
        std::make_unique<engine::SqlitePreferences>(engine::ResolvePreferencesPath(dataDir));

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
    rt.SetService<engine::PreferencesStore>(std::move(store));
    std::optional<SimAds> ads;
    std::optional<SimRewardTaker> rewards;
    if (options_.ads) {
        rewards.emplace(rt, ads.emplace(rt));
    }
    InstallGameParts(rt);
    rt.LoadScene(game::SampleScene::kName);

    // One frame's game time: a frame longer than the engine's cap counts only the cap.
    const double frameSeconds = 1.0 / options_.fps;
    const double gameStep =
        std::min(frameSeconds, static_cast<double>(engine::FrameClock::kMaximumDeltaTime));
    // At least one frame, so the game scene starts (loads the save) even for --seconds 0.
    const auto frames =
        std::max(1LL, static_cast<long long>(std::ceil(options_.seconds / gameStep - 1e-9)));
    const auto lookEvery = std::max(1LL, std::llround(kLookEverySeconds / gameStep));
    SimGreedyBot bot(rewards ? &*rewards : nullptr);
    double nextReport = kReportEverySeconds;
    for (long long frame = 1; frame <= frames; ++frame) {
        rt.Tick(frameSeconds);
        if (awayCalendar != nullptr) {
            awayCalendar->AdvanceSeconds(gameStep);
        }
        if (options_.bot == SimBotKind::Greedy && frame % lookEvery == 0) {
            bot.Look();
        }
        const double seconds = static_cast<double>(frame) * gameStep;
        if (report.is_open() && seconds + 1e-9 >= nextReport) {
            report << SimState::CsvRow(nextReport, game::GameContext::Of(rt)->gameData,
                                       game::GameManager::Instance(), game::RewardsSession::Of(rt))
                   << '\n';
            nextReport += kReportEverySeconds;
        }
    }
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
