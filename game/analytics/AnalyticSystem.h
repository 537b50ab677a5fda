// AnalyticSystem — the game's own analytics events, sent straight to the event-analytics
// service with hand-written JSON:
//   "level_start"  (flushed)  {"level_number":"L", "game_mode":"Normal", "level_loop":"main",
//   "station_count":"S"} "level_finish" (flushed)  the same with "level_count":"0" in place of the
//   station count "Open_station"            as "level_start" "rate_us" {"rate_result":5} when
//   rated, else 0
// L is the game manager's level number, S the stations the current level has open beyond its
// first two, counted when the event is sent (so a resumed level and the station just bought
// are counted). Nothing here throws or stops the game: without a game manager or service the
// event is dropped, with a warning.
#pragma once

#include <string>

#include "game/analytics/EventParameters.h"

namespace engine {
class Runtime;
}

namespace game {

class AnalyticSystem {
public:
    static void TrackLevelStarted();
    static void TrackLevelFinished();
    static void TrackStationOpened();
    static void OnRateUs(engine::Runtime& runtime, bool rated);

    /// Reports `json` under `id`; `force` flushes after it.
    static void SendAnalyticsEvent(engine::Runtime& runtime, const std::string& id,
                                   const std::string& json, bool force);
    /// Reports the parameters as compact JSON, never flushed.
    static void SendAnalyticsEvent(engine::Runtime& runtime, const std::string& id,
                                   const TarnwickAnalytics::EventParameters& parameters);

    /// The hand-written payload: level number, mode, loop and `countKey` = `count`.
    static std::string LevelJson(int level, const char* countKey, int count);

private:
    static void TrackLevel(const char* id, const char* countKey, bool countStations, bool force);
};

}  // namespace game
