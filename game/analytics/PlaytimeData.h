// PlaytimeData — the player's play time and advertisement counts over all runs, saved under
// "playtimedata" (StoredRecord): {"rewardsCounter": 3, "intersCounter": 7,
// "prevSessionsPlaytime": 1234.5}.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Tarnwick {

struct PlaytimeData {
    int rewardsCounter = 0;  ///< rewarded advertisements ended, over all runs
    int intersCounter = 0;   ///< interstitials ended, over all runs
    /// Play seconds of all earlier runs, as of the last save.
    double prevSessionsPlaytime = 0.0;

    /// "rewards=3, inters=7, prevValue=1234.5".
    std::string ToString() const;
    nlohmann::ordered_json ToJson() const;
    /// Absent members keep 0; nullopt when a member has the wrong type or a negative value.
    static std::optional<PlaytimeData> FromJson(const nlohmann::json& json);

    bool operator==(const PlaytimeData&) const = default;
};

}  // namespace Tarnwick
