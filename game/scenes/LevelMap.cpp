/*
 * Converts a level's JSON document into a LevelMap, going from the camera to the stations and then
 * to the lines. Each object's members are first held against a list of known names, then read,
 * with defaults for the optional ones. Line points name stations by id, and reading replaces the
 * id with an index into the map's station list. For that reason the stations are read in full
 * before any line.
 */
#include "game/scenes/LevelMap.h"

#include "game/scenes/ColorText.h"

namespace game {
namespace {

engine::Vector2 ReadPosition(const engine::JsonReader& r) {
    return {r.Float("x"), r.Float("y")};
}

// Without this check a misspelt optional member, say "opne", would be ignored and the default used
// in its place. The failure is raised on the member itself so that the message names it.
void RejectUnknownKeys(const engine::JsonReader& r, std::initializer_list<std::string_view> known) {
    for (const auto& item : r.Json().items()) {
        bool found = false;
        for (std::string_view k : known) {
            found = found || item.key() == k;
        }
        if (!found) {
            r[item.key()].Fail("unknown member");
        }
    }
}

LevelMap::Station ReadStation(const engine::JsonReader& r) {
    // Must list every member read below; a new one has to be added here too or files that use it
    // are refused.
    RejectUnknownKeys(r, {"id", "x", "y", "open", "big", "multiStationIndex", "color", "tutorial",
                          "trainStartLevel"});
    LevelMap::Station s;
    s.id = r.String("id");
    if (s.id.empty()) {
        r["id"].Fail("a station id must not be empty");
    }
    s.position = ReadPosition(r);
    s.open = r.Bool("open", false);
    s.big = r.Bool("big", false);
    s.multiStationIndex = r.Float("multiStationIndex", 1.0f);
    if (auto color = r.Find("color")) {
        s.color = ColorText::Read(*color);
    }
    s.tutorial = r.Bool("tutorial", false);
    s.trainStartLevel = r.Int("trainStartLevel", 0);
    s.field = r.Path();
    return s;
}

// The presence of "station" decides the kind of point. A station point may then hold nothing else,
// so "x" or "open" beside it is an error, and its position stays at the default.
LevelMap::Point ReadPoint(const engine::JsonReader& r,
                          const std::vector<LevelMap::Station>& stations) {
    LevelMap::Point p;
    p.field = r.Path();
    if (auto id = r.Find("station")) {
        RejectUnknownKeys(r, {"station"});
        const std::string name = id->String();
        for (std::size_t i = 0; i < stations.size(); ++i) {
            if (stations[i].id == name) {
                p.station = static_cast<int>(i);
            }
        }
        // The index keeps its initial -1 when no id matched, which would otherwise pass for a
        // plain point.
        if (p.station < 0) {
            id->Fail("no station with id \"" + name + "\" in \"stations\"");
        }
        return p;
    }
    RejectUnknownKeys(r, {"x", "y", "open"});
    p.position = ReadPosition(r);
    p.open = r.Bool("open", false);
    return p;
}

}  // namespace

LevelMap LevelMap::Read(const engine::JsonReader& root) {
    RejectUnknownKeys(root, {"name", "camera", "stations", "lines"});
    LevelMap map;
    map.file = root.File();
    map.name = root.String("name");

    const engine::JsonReader camera = root["camera"];
    RejectUnknownKeys(camera, {"bounds", "start"});
    const engine::JsonReader bounds = camera["bounds"];
    map.cameraBounds = {bounds.Float("x"), bounds.Float("y"), bounds.Float("width"),
                        bounds.Float("height")};
    const engine::JsonReader start = camera["start"];
    map.cameraStart = {start.Float("x"), start.Float("y"), start.Float("z", kDefaultCameraZ)};

    // The order of members in the file does not matter, but this loop must run before the one over
    // the lines, since ReadPoint searches map.stations.
    for (const engine::JsonReader& s : root["stations"].Elements()) {
        LevelMap::Station station = ReadStation(s);
        // Compares with the stations already read, so for the ids a, b, a the error falls on the
        // third entry.
        for (const LevelMap::Station& other : map.stations) {
            if (other.id == station.id) {
                s["id"].Fail("the id \"" + station.id + "\" is used twice");
            }
        }
        map.stations.push_back(std::move(station));
    }
    for (const engine::JsonReader& l : root["lines"].Elements()) {
        RejectUnknownKeys(l, {"name", "color", "points"});
        Line line;
        line.name = l.String("name");
        line.color = ColorText::Read(l["color"]);
        line.field = l.Path();
        for (const engine::JsonReader& p : l["points"].Elements()) {
            line.points.push_back(ReadPoint(p, map.stations));
        }
        map.lines.push_back(std::move(line));
    }
    return map;
}

// The point must belong to this map, as its index is used on this map's stations without a range
// check.
engine::Vector2 LevelMap::PositionOf(const Point& point) const {
    return point.IsStation() ? stations[static_cast<std::size_t>(point.station)].position
                             : point.position;
}

}  // namespace game
