// SimState — what the headless run reports about the game: the final state as one JSON object,
// and the CSV row of one game minute.
//
// JSON: {"gameData": every GameData field under its own name, in declaration order (the backing
// fields `_money`, `maxMoneyPerSec` and `_currentLevelProgress` included; the field list is
// SavedGlobals'), "level": {"index", "name", "lines": [{"name", "points": [{"station", "active",
// "level", "price", "trains": [levels]}]}]}, "tutorialStep"}. Floats are written in their
// shortest single-precision form.
#pragma once

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace game {
class GameData;
class GameManager;
class RewardsSession;
}  // namespace game

namespace sim {

/// What one game minute brought beside the economy: ads seen to their end, by kind (a banner
/// counts each time it loads and shows), and events written to the event store.
struct SimMinute {
    int rewardedAds = 0;
    int interstitialAds = 0;
    int bannerAds = 0;
    long long events = 0;
};

class SimState {
public:
    static nlohmann::ordered_json GameDataJson(const game::GameData& data);
    /// The current level of `manager`, or null without one.
    static nlohmann::ordered_json LevelJson(const game::GameManager* manager);
    static nlohmann::ordered_json StateJson(const game::GameData& data,
                                            const game::GameManager* manager);

    static std::string CsvHeader();
    /// seconds, money, money per second, level index, stations open, metro level, upgrades,
    /// then the minute's rewarded, interstitial and banner ads and its events, the tutorial's
    /// step and the step that shows the hand now (TutorialShows), then the offline reward this
    /// run offered and what its claim paid, the speed and money modifiers.
    static std::string CsvRow(double seconds, const game::GameData& data,
                              const game::GameManager* manager, const SimMinute& minute,
                              const game::RewardsSession& session);
    /// The name of the tutorial step whose hand is out now ("BuyMetroStep", …), empty while
    /// none is: the step is waiting for its condition, or the tutorial is over.
    static std::string TutorialShows();
    /// Distinct open stations of the manager's current level.
    static int OpenStations(const game::GameManager* manager);
};

}  // namespace sim
