// LevelMap — one level map as read from its content file, before any scene object exists.
//
// File form (assets/levels/<name>.json), positions in map units, colours "#RRGGBB[AA]":
//   { "name": "Harbour",
//     "camera": { "bounds": { "x": -8, "y": -12, "width": 16, "height": 24 },
//                 "start": { "x": 0, "y": 0 } },
//     "stations": [ { "id": "central", "x": 0, "y": 0, "open": true, "big": true,
//                     "multiStationIndex": 0.8, "color": "#F5F5F5", "tutorial": false,
//                     "trainStartLevel": 0 } ],
//     "lines": [ { "name": "Red", "color": "#E53935",
//                  "points": [ { "station": "central" }, { "x": 1, "y": 2, "open": true } ] } ] }
// A station is listed once and placed on lines by id (an interchange is named by several
// lines); a point without "station" is a plain track point. Optional members: a station's
// "open" (false), "big" (false), "multiStationIndex" (1), "color" (white), "tutorial" (false),
// "trainStartLevel" (0); a plain point's "open" (false); the camera start's "z" (-10).
//
// Reading checks form and references and throws AssetError naming the file and field; the
// rules the game relies on are checked by ContentValidator.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/JsonReader.h"
#include "engine/core/Math.h"

namespace game {

class LevelMap {
public:
    struct Station {
        std::string id;
        engine::Vector2 position;
        bool open = false;
        bool big = false;  ///< placed with a map scale above 1: starts at station level 1
        float multiStationIndex = 1.0f;
        engine::Color color = engine::Color::White();
        bool tutorial = false;
        int trainStartLevel = 0;
        std::string field;  ///< where it sits in the file ("stations[2]")
    };
    struct Point {
        int station = -1;          ///< index into `stations`; -1 for a plain point
        engine::Vector2 position;  ///< plain points only
        bool open = false;         ///< plain points only
        std::string field;
        bool IsStation() const { return station >= 0; }
    };
    struct Line {
        std::string name;
        engine::Color color = engine::Color::White();
        std::vector<Point> points;
        std::string field;
    };

    static constexpr float kDefaultCameraZ = -10.0f;

    std::string file;  ///< as errors name it, "assets/levels/harbour.json"
    std::string name;
    engine::Rect cameraBounds;
    engine::Vector3 cameraStart;
    std::vector<Station> stations;
    std::vector<Line> lines;

    /// Reads a level document; throws AssetError at the first malformed field.
    static LevelMap Read(const engine::JsonReader& root);
    /// Position of a point (its station's position for a station point).
    engine::Vector2 PositionOf(const Point& point) const;
};

}  // namespace game
