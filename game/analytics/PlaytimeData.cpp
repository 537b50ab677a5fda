/*
 * Turns the play-time record into log text and JSON and reads the JSON back, refusing negative or
 * non-finite values so that later sums start from a usable total.
 */
#include "game/analytics/PlaytimeData.h"

#include <cmath>

#include "game/ads/NumberText.h"

namespace Tarnwick {

std::string PlaytimeData::ToString() const {
    return "rewards=" + std::to_string(rewardsCounter) +
           ", inters=" + std::to_string(intersCounter) +
           ", prevValue=" + NumberText::Of(prevSessionsPlaytime);
}

nlohmann::ordered_json PlaytimeData::ToJson() const {
    nlohmann::ordered_json json;
    json["rewardsCounter"] = rewardsCounter;
    json["intersCounter"] = intersCounter;
    json["prevSessionsPlaytime"] = prevSessionsPlaytime;
    return json;
}

std::optional<PlaytimeData> PlaytimeData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    PlaytimeData record;
    // The defaults apply only to absent keys; text or null under a present key throws, and the
    // catch turns that into nullopt.
    try {
        record.rewardsCounter = json.value("rewardsCounter", 0);
        record.intersCounter = json.value("intersCounter", 0);
        record.prevSessionsPlaytime = json.value("prevSessionsPlaytime", 0.0);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    // The sign test alone would let NaN through, because NaN < 0.0 is false.
    if (record.rewardsCounter < 0 || record.intersCounter < 0 ||
        !std::isfinite(record.prevSessionsPlaytime) || record.prevSessionsPlaytime < 0.0) {
        return std::nullopt;
    }
    return record;
}

}  // namespace Tarnwick
