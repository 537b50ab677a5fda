/*
 * Turns the live game into report data: a JSON object for the whole state and a CSV row for one
 * game minute. It reads the game objects and changes none of them. StateJson joins the saved
 * fields, the current level and the tutorial step. CsvRow mixes values from the game data, the
 * caller's minute counts, the rewards session and a few static game services, so those services
 * must still hold this run's state when it is called. A missing manager or level is a normal case
 * and gives JSON null or a count of zero.
 */
#include "app/sim/SimState.h"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <variant>
#include <vector>

#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SavedGlobals.h"
#include "game/progress/TutorialProgress.h"
#include "game/rewards/MoneyBonusController.h"
#include "game/rewards/RewardsSession.h"
#include "game/rewards/SpeedBonusController.h"
#include "game/tutorial/BaseTutorialStep.h"
#include "game/tutorial/TutorialManager.h"

namespace sim {
namespace {

// The double whose shortest text is the float's shortest text, so 1.08f prints as 1.08.
double Shown(float value) {
    // Widening 1.08f directly gives about 1.0800000429, and the JSON would show those extra
    // digits. Going through the text "1.08" gives the double nearest to 1.08, which prints short
    // again. If the text did not parse, from_chars would leave d at 0.
    const std::string text = game::SaveFormat::WriteFloat(value);
    double d = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

/// What the offline reward offered and paid in this run, and the two bonus modifiers.
std::string RewardColumns(const game::RewardsSession& session) {
    using game::SaveFormat;
    // These are the last four columns of CsvRow, in the order of the header's end. There is no
    // leading comma, as the caller adds it. The modifiers are read at the moment of the call, not
    // from the session.
    return SaveFormat::WriteDouble(session.offlineOffered) + "," +
           SaveFormat::WriteDouble(session.offlineClaimed) + "," +
           SaveFormat::WriteFloat(game::SpeedBonusController::Modifier()) + "," +
           SaveFormat::WriteFloat(game::MoneyBonusController::Modifier());
}

}  // namespace

nlohmann::ordered_json SimState::GameDataJson(const game::GameData& d) {
    nlohmann::ordered_json j;
    // An ordered_json keeps insertion order, so the keys come out in the order Fields lists them.
    // The result of Get is dereferenced unchecked, so it must know each name that Fields returns.
    for (std::string_view name : game::SavedGlobals::Fields()) {
        std::visit(
            [&](const auto& value) {
                // The lambda is compiled once for each type the variant can hold. Floats take the
                // detour through Shown; another type is stored as it is, so a new type in the
                // variant must be one the JSON library can convert.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) {
                    j[std::string(name)] = Shown(value);
                } else {
                    j[std::string(name)] = value;
                }
            },
            *game::SavedGlobals::Get(name, d));
    }
    return j;
}

nlohmann::ordered_json SimState::LevelJson(const game::GameManager* manager) {
    const game::Level* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    if (level == nullptr) {
        // Becomes a JSON null, so "level" is still present in the state when no level is loaded.
        return nullptr;
    }
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const game::LineMetro* line : level->LinesMetro()) {
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (const game::Point* point : line->Points()) {
            // A point that is no station still gets an entry, with level 0, price 0 and an empty
            // train list, so positions in the array match those in Points.
            const game::StationMetro* s = point->AsStation();
            nlohmann::ordered_json trains = nlohmann::ordered_json::array();
            if (s != nullptr) {
                for (const game::TrainMetro* train : s->Trains()) {
                    trains.push_back(train->TrainLevel());
                }
            }
            nlohmann::ordered_json p;
            p["station"] = s != nullptr;
            p["active"] = point->IsActive;
            p["level"] = s != nullptr ? s->StationLevel() : 0;
            p["price"] = s != nullptr ? s->StationPrice() : 0.0;
            p["trains"] = std::move(trains);
            points.push_back(std::move(p));
        }
        nlohmann::ordered_json l;
        l["name"] = line->GetGameObject().Name();
        l["points"] = std::move(points);
        lines.push_back(std::move(l));
    }
    nlohmann::ordered_json j;
    j["index"] = manager->GameData().curLevelIndex;
    j["name"] = level->LevelName();
    j["lines"] = std::move(lines);
    return j;
}

nlohmann::ordered_json SimState::StateJson(const game::GameData& data,
                                           const game::GameManager* manager) {
    nlohmann::ordered_json j;
    j["gameData"] = GameDataJson(data);
    j["level"] = LevelJson(manager);
    j["tutorialStep"] = game::TutorialProgress::CurrentStep();
    return j;
}

// Counts a station shared by several lines once, by remembering the pointers already met. Two
// lines with three open stations each, one of them shared, give 5: three from the first line and
// two new ones from the second. The search through seen is linear for each station.
int SimState::OpenStations(const game::GameManager* manager) {
    const game::Level* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    if (level == nullptr) {
        return 0;
    }
    std::vector<const game::StationMetro*> seen;
    for (const game::LineMetro* line : level->LinesMetro()) {
        for (const game::Point* point : line->Points()) {
            const game::StationMetro* s = point->AsStation();
            if (s != nullptr && s->IsActive &&
                std::find(seen.begin(), seen.end(), s) == seen.end()) {
                seen.push_back(s);
            }
        }
    }
    return static_cast<int>(seen.size());
}

// The 17 names must stay in step with the values CsvRow writes, including the four from
// RewardColumns; a column added to one needs the same place in the other. Neither string ends in a
// line break.
std::string SimState::CsvHeader() {
    return "seconds,money,money_per_second,level_index,stations_open,metro_level,upgrades_bought,"
           "rewarded_ads,interstitial_ads,banner_ads,events_per_minute,tutorial_step,tutorial_"
           "shows,offline_reward,offline_claimed,speed_bonus,money_bonus";
}

std::string SimState::CsvRow(double seconds, const game::GameData& d,
                             const game::GameManager* manager, const SimMinute& minute,
                             const game::RewardsSession& session) {
    using game::SaveFormat;
    // Values are joined without quoting, so the one free text among them, the tutorial step's
    // name, must not contain a comma.
    return SaveFormat::WriteDouble(seconds) + "," + SaveFormat::WriteDouble(d.Money()) + "," +
           SaveFormat::WriteDouble(d.MoneyPerSec()) + "," + std::to_string(d.curLevelIndex) + "," +
           std::to_string(OpenStations(manager)) + "," + std::to_string(d.MetroLevel) + "," +
           std::to_string(d.upgradesCount) + "," + std::to_string(minute.rewardedAds) + "," +
           std::to_string(minute.interstitialAds) + "," + std::to_string(minute.bannerAds) + "," +
           std::to_string(minute.events) + "," +
           std::to_string(game::TutorialProgress::CurrentStep()) + "," + TutorialShows() + "," +
           RewardColumns(session);
}

std::string SimState::TutorialShows() {
    const game::TutorialManager* tutorial = game::TutorialManager::Instance();
    const game::BaseTutorialStep* step = tutorial != nullptr ? tutorial->RunningStep() : nullptr;
    // An empty name leaves an empty field between two commas, so the columns after it keep their
    // places.
    return step != nullptr ? step->GetGameObject().Name() : std::string();
}

}  // namespace sim
