/*
 * Builds event payloads as JSON text and reports them through the runtime's event-analytics
 * service. The three level events share TrackLevel, which finds the level and its runtime through
 * the game manager; the rating event gets its runtime from the caller, so it works without a
 * manager. Both routes end in the text overload of SendAnalyticsEvent, the one place that looks up
 * the service. No state is kept here between calls.
 */
#include "game/analytics/AnalyticSystem.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/Utils.h"
#include "sdk/analytics/EventAnalytics.h"

namespace game {

// The number and the count go out as quoted text, so level 3 with 2 stations ends in
// "station_count":"2". countKey is inserted unescaped and must need no JSON escaping.
std::string AnalyticSystem::LevelJson(int level, const char* countKey, int count) {
    return "{\"level_number\":\"" + std::to_string(level) +
           "\", \"game_mode\":\"Normal\", \"level_loop\":\"main\", \"" + countKey + "\":\"" +
           std::to_string(count) + "\"}";
}

void AnalyticSystem::TrackLevel(const char* id, const char* countKey, bool countStations,
                                bool force) {
    try {
        GameManager* manager = GameManager::Instance();
        if (manager == nullptr) {
            engine::Log::Warning(std::string("[Tarnwick] ") + id + " not sent: no game manager");
            return;
        }
        // Stays 0 when no level is current or the event does not count stations, which is why a
        // finished level sends "level_count":"0".
        int count = 0;
        if (Level* level = manager->CurrentLevel(); level != nullptr && countStations) {
            count = Utils::CountActiveStations(*level, level->allStations);
        }
        SendAnalyticsEvent(manager->GetRuntime(), id,
                           LevelJson(manager->CurrentLevelIndex(), countKey, count), force);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[Tarnwick] ") + id + " not sent: " + e.what());
    }
}

void AnalyticSystem::TrackLevelStarted() {
    TrackLevel("level_start", "station_count", true, true);
}

void AnalyticSystem::TrackLevelFinished() {
    TrackLevel("level_finish", "level_count", false, true);
}

void AnalyticSystem::TrackStationOpened() {
    TrackLevel("Open_station", "station_count", true, false);
}

void AnalyticSystem::OnRateUs(engine::Runtime& runtime, bool rated) {
    try {
        TarnwickAnalytics::EventParameters parameters;
        parameters["rate_result"] = rated ? 5 : 0;
        SendAnalyticsEvent(runtime, "rate_us", parameters);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[Tarnwick] rate_us not sent: ") + e.what());
    }
}

void AnalyticSystem::SendAnalyticsEvent(engine::Runtime& runtime, const std::string& id,
                                        const std::string& json, bool force) {
    auto* service = runtime.GetService<sdk::analytics::EventAnalytics>();
    if (service == nullptr) {
        engine::Log::Warning("[Tarnwick] " + id + " not sent: no event-analytics service");
        return;
    }
    service->ReportEvent(id, json);
    // Flushing follows the report, so the buffer sent already holds this event.
    if (force) {
        service->SendBufferedEvents();
    }
}

void AnalyticSystem::SendAnalyticsEvent(engine::Runtime& runtime, const std::string& id,
                                        const TarnwickAnalytics::EventParameters& parameters) {
    // Null parameters would dump as "null"; an empty object makes them "{}".
    const auto& object =
        parameters.is_null() ? TarnwickAnalytics::EventParameters::object() : parameters;
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    SendAnalyticsEvent(
        runtime, id, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), false);
}

}  // namespace game
