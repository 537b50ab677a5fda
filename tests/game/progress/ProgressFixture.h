// A small game for the save and level tests: a runtime with a movable calendar, a store, the
// shared GameData with two small tables, a game manager, and levels built from point strings.
//
// A line is written as one character per point: 'S' open station, 's' closed station, 'P' open
// plain point, 'p' closed plain point. Nothing is ticked unless a test asks, so the points are
// plain data and no level is initialised.
#pragma once

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/PointLine.h"
#include "game/metro/StationMetro.h"
#include "game/metro/UpgradeStationData.h"
#include "game/metro/UpgradeTrainData.h"
#include "game/progress/LevelCompletion.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/TutorialProgress.h"

namespace progress_test {

/// 2026-12-23T04:11:51Z
inline constexpr std::int64_t kNowTicks =
    engine::kUnixEpochTicks + 1'797'999'111LL * engine::kTicksPerSecond;

/// A fresh directory under the system's temp folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rushline-save-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// The error-tier lines written while it lives, with the log switch off as the game has it.
class ErrorLines {
public:
    ErrorLines() {
        engine::Log::SetEnabled(false);
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) {
                lines.emplace_back(line);
            }
        });
    }
    ~ErrorLines() {
        engine::Log::SetSink({});
        engine::Log::SetEnabled(true);
    }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    /// The lines that contain every one of `parts`.
    std::vector<std::string> With(std::initializer_list<std::string_view> parts) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            bool all = true;
            for (std::string_view part : parts) {
                all = all && line.find(part) != std::string::npos;
            }
            if (all) {
                found.push_back(line);
            }
        }
        return found;
    }

    std::vector<std::string> lines;
};

class MiniGame {
public:
    /// A game on `store` (a fresh memory store when null), owned by the runtime as a service.
    explicit MiniGame(std::unique_ptr<engine::PreferencesStore> store = nullptr) {
        if (store == nullptr) {
            store = std::make_unique<engine::MemoryPreferences>();
        }
        this->store = &runtime.SetService<engine::PreferencesStore>(std::move(store));
        auto calendar = std::make_unique<engine::ManualCalendar>(kNowTicks);
        clock = calendar.get();
        runtime.SetCalendar(std::move(calendar));
        game::TutorialProgress::SetCurrentStep(0);

        engine::GameObject* root = runtime.CreateObject("GameManager");
        manager = root->AddComponent<game::GameManager>();
        manager->gameData = &data;
        manager->upgradeStationData = &stationTable;
        manager->upgradeTrainData = &trainTable;
        save = root->AddComponent<game::SaveAndLoad>();
        save->GD = &data;
        completion = root->AddComponent<game::LevelCompletion>();
        completion->saveAndLoad = save;
    }

    engine::MemoryPreferences& Memory() { return static_cast<engine::MemoryPreferences&>(*store); }

    game::Level* AddLevel(std::string name) {
        engine::GameObject* object =
            runtime.CreateObject("Level" + std::to_string(manager->levels.size()));
        auto* level = object->AddComponent<game::Level>();
        level->name = std::move(name);
        level->gameManager = manager;
        level->gameData = &data;
        manager->levels.push_back(level);
        return level;
    }

    /// A line named `lineName` on `level` with points from `pattern` (see above); `shared` puts an
    /// existing station at the index where the pattern has '*'.
    game::LineMetro* AddLine(game::Level& level, std::string lineName, std::string_view pattern,
                             game::StationMetro* shared = nullptr) {
        engine::GameObject* object =
            runtime.CreateObject(std::move(lineName), &level.GetGameObject());
        auto* line = object->AddComponent<game::LineMetro>();
        line->levelManager = &level;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (c == '*') {
                line->points.push_back(shared);
                continue;
            }
            engine::GameObject* p =
                runtime.CreateObject(object->Name() + "_" + std::to_string(i), object);
            game::Point* point = nullptr;
            if (c == 'S' || c == 's') {
                point = p->AddComponent<game::StationMetro>();
            } else {
                point = p->AddComponent<game::PointLine>();
            }
            point->IsActive = std::isupper(static_cast<unsigned char>(c)) != 0;
            line->points.push_back(point);
        }
        level.lines.push_back(line);
        return line;
    }

    static game::StationMetro* Station(game::LineMetro& line, std::size_t i) {
        return line.points.at(i)->AsStation();
    }
    /// The open flags of a line as a pattern string.
    static std::string Flags(const game::LineMetro& line) {
        std::string s;
        for (const game::Point* p : line.points) {
            const char c = p->IsStation() ? 's' : 'p';
            s += p->IsActive ? static_cast<char>(std::toupper(c)) : c;
        }
        return s;
    }

    // The shared state outlives the runtime's objects, as in the game.
    game::GameData data;
    // N = 4 station levels, M = 3 train levels.
    game::UpgradeStationData stationTable{{0, 2, 3, 5},
                                          {engine::Color::White(), engine::Color::White(),
                                           engine::Color::White(), engine::Color::White()},
                                          {0, 10, 20, 30},
                                          {1.0f, 1.1f, 1.2f, 1.3f}};
    game::UpgradeTrainData trainTable{
        {2, 3, 4},
        {engine::Color::White(), engine::Color::White(), engine::Color::White()},
        {0, 10, 20}};
    engine::Runtime runtime;
    engine::PreferencesStore* store = nullptr;
    engine::ManualCalendar* clock = nullptr;
    game::GameManager* manager = nullptr;
    game::SaveAndLoad* save = nullptr;
    game::LevelCompletion* completion = nullptr;
};

}  // namespace progress_test
