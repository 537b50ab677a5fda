// A small metro built from a compact description, for the network, station and train tests.
//
// Each line is a string of tokens separated by spaces, in track order:
//   A   a closed station with id "A"      A*  the same, open      A^  big (A*^ open and big)
//   .   a closed plain point              o   an open plain point
// A station id used by several lines is one interchange station. Point i of line k sits at
// (2 i, −3 k) unless its station was placed by an earlier line.
#pragma once

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "MetroTestTables.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/PointLine.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/scenes/LevelMap.h"
#include "game/scenes/SampleScene.h"

namespace game::test {

inline LevelMap MakeLevel(const std::vector<std::string>& lines, const std::string& name = "Test") {
    LevelMap map;
    map.file = "test/" + name + ".json";
    map.name = name;
    map.cameraBounds = {-10, -10, 40, 40};
    std::map<std::string, int> ids;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        LevelMap::Line line;
        line.name = name + " line " + std::to_string(k);
        line.color = engine::Color(0.1f * static_cast<float>(k + 1), 0.5f, 0.5f);
        line.field = "lines[" + std::to_string(k) + "]";
        std::istringstream tokens(lines[k]);
        std::string token;
        for (int i = 0; tokens >> token; ++i) {
            LevelMap::Point p;
            const engine::Vector2 position{2.0f * static_cast<float>(i),
                                           -3.0f * static_cast<float>(k)};
            p.field = line.field + ".points[" + std::to_string(i) + "]";
            if (token == "." || token == "o") {
                p.position = position;
                p.open = token == "o";
            } else {
                std::string id;
                for (char c : token) {
                    if (std::isalnum(static_cast<unsigned char>(c))) {
                        id.push_back(c);
                    }
                }
                auto [it, added] = ids.emplace(id, static_cast<int>(map.stations.size()));
                if (added) {
                    LevelMap::Station s;
                    s.id = id;
                    s.position = position;
                    s.field = "stations[" + std::to_string(map.stations.size()) + "]";
                    map.stations.push_back(s);
                }
                LevelMap::Station& s = map.stations[static_cast<std::size_t>(it->second)];
                s.open = s.open || token.find('*') != std::string::npos;
                s.big = s.big || token.find('^') != std::string::npos;
                p.station = it->second;
            }
            line.points.push_back(p);
        }
        map.lines.push_back(std::move(line));
    }
    return map;
}

/// A runtime with the test tables and a game scene built from level maps (not started yet:
/// call Start() to run the manager's start-up in a first frame).
struct MetroWorld {
    static constexpr double kFrame = 1.0 / 60.0;

    struct Maps {
        std::vector<LevelMap> maps;
    };

    explicit MetroWorld(const Maps& maps) {
        context = &rt.EmplaceService<GameContext>();
        FillFreshValues(context->gameData);
        context->upgradeStationData = StationTable();
        context->upgradeTrainData = TrainTable();
        manager = &SampleScene::BuildWith(rt, maps.maps).manager;
    }
    explicit MetroWorld(const std::vector<std::string>& lines)
        : MetroWorld(Maps{{MakeLevel(lines)}}) {}
    ~MetroWorld() { engine::Log::SetEnabled(true); }

    void Start() { rt.Tick(kFrame); }
    void Run(double seconds) { rt.RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    /// Runs frames until `done` holds (at most `seconds`); true when it did.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) {
                return true;
            }
            rt.Tick(kFrame);
        }
        return done();
    }

    GameData& Data() { return context->gameData; }
    Level& CurrentLevel() { return *manager->CurrentLevel(); }
    LineMetro& Line(std::size_t k) { return *manager->levels.front()->lines[k]; }
    Point& PointAt(std::size_t line, std::size_t i) { return *Line(line).points[i]; }
    StationMetro& Station(std::size_t line, std::size_t i) { return *PointAt(line, i).AsStation(); }
    PointLine& Plain(std::size_t line, std::size_t i) {
        return *dynamic_cast<PointLine*>(&PointAt(line, i));
    }
    std::vector<TrainMetro*> Trains() { return rt.FindComponents<TrainMetro>(); }
    void RefreshAll() {
        for (LineMetro* line : manager->CurrentLevel()->lines) {
            line->RefreshLine();
        }
    }

    engine::Runtime rt;
    GameContext* context = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace game::test
