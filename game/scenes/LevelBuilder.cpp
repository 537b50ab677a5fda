/*
 * Turns a parsed level map into live scene objects under the given parent. Build makes the level
 * and its edge cursor, then the stations, then the lines, whose points refer to stations by index.
 * The station list keeps the order of the map's stations, so the same index serves the lines and
 * the two passes that follow them. Those passes, the interchange rings and the line letters, go
 * through the map's points again and hang extra children on the finished stations.
 */
#include "game/scenes/LevelBuilder.h"

#include <string>
#include <vector>

#include "engine/ui/TextLabel.h"
#include "engine/world/SpriteRenderer.h"
#include "game/metro/ColourBlindLines.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/PointLine.h"
#include "game/metro/SceneLayout.h"
#include "game/metro/StationMetro.h"
#include "game/metro/StationSkin.h"
#include "game/ui/Palette.h"

namespace game {
namespace {

using L = SceneLayout;

engine::Vector3 At(engine::Vector2 p) {
    return {p.x, p.y, 0.0f};
}

// Copies the station template and writes the map's values over the copy. A new member of
// LevelMap::Station has no effect on the scene until it is carried over here.
StationMetro* BuildStation(engine::Runtime& rt, const LevelMap::Station& entry,
                           const MetroTemplates& templates, engine::GameObject* parent) {
    engine::GameObject* o = rt.Instantiate(templates.station->GetGameObject(), parent);
    o->SetName(entry.id);
    o->GetTransform().SetLocalPosition(At(entry.position));
    // The scale goes on the station's root object, so what hangs below it, such as the skins, the
    // ring and the letter, is scaled along with it.
    const float scale = entry.big ? L::kBigStationMapScale : 1.0f;
    o->GetTransform().SetLocalScale({scale, scale, scale});
    auto* station = o->GetComponent<StationMetro>();
    station->IsActive = entry.open;
    station->multiStationIndex = entry.multiStationIndex;
    station->individualColor = entry.color;
    station->tutorial = entry.tutorial;
    station->TrainStartLevel = entry.trainStartLevel;
    return station;
}

/// A station of several lines gets a dark ring around its marker, as transit maps draw changes.
void MarkInterchanges(engine::Runtime& rt, const LevelMap& map,
                      const std::vector<StationMetro*>& stations) {
    // Holds, for each station, the number of different lines that list it.
    std::vector<int> lines(stations.size(), 0);
    for (const LevelMap::Line& line : map.lines) {
        // Starts afresh for each line, so a station that one line lists twice still counts once,
        // while a station on two lines reaches 2.
        std::vector<bool> seen(stations.size(), false);
        for (const LevelMap::Point& p : line.points) {
            // A plain point has station -1, which becomes a huge index in this cast. The test
            // below must therefore ask IsStation() before it looks at seen[i].
            const auto i = static_cast<std::size_t>(p.station);
            if (p.IsStation() && !seen[i]) {
                seen[i] = true;
                ++lines[i];
            }
        }
    }
    for (std::size_t i = 0; i < stations.size(); ++i) {
        if (lines[i] < 2) {
            continue;
        }
        engine::GameObject* o = rt.CreateObject("Interchange", &stations[i]->GetGameObject());
        auto* ring = o->AddComponent<engine::SpriteRenderer>();
        ring->shape = engine::SpriteShape::Ring;
        ring->size = {L::kInterchangeRingSize, L::kInterchangeRingSize};
        ring->outlineWidth = L::kInterchangeRingWidth;
        ring->color = L::kInterchangeRing;
        // One step below the skins, which start at kStationSorting, so the ring is drawn behind
        // the marker and not over it.
        ring->sortingOrder = L::kStationSorting - 1;
    }
}

/// Each line is also told by its letter (A, B, C… in level order), written on the white centre of
/// its stations (an interchange carries the letters of all its lines) and shown with colour-blind
/// lines only.
void LetterStations(engine::Runtime& rt, const LevelMap& map,
                    const std::vector<StationMetro*>& stations, ColourBlindLines& look) {
    std::vector<std::string> letters(stations.size());
    for (std::size_t line = 0; line < map.lines.size(); ++line) {
        const char letter = static_cast<char>('A' + line % 26);
        for (const LevelMap::Point& p : map.lines[line].points) {
            if (!p.IsStation()) {
                continue;
            }
            std::string& own = letters[static_cast<std::size_t>(p.station)];
            // A line that passes a station twice adds its letter once. As the lines are taken in
            // order, a station on the first and third lines ends up with "AC".
            if (own.find(letter) == std::string::npos) {
                own += letter;
            }
        }
    }
    for (std::size_t i = 0; i < stations.size(); ++i) {
        if (letters[i].empty()) {
            continue;
        }
        StationMetro& station = *stations[i];
        engine::GameObject* o = rt.CreateObject(LevelBuilder::kLetter, &station.GetGameObject());
        auto* text = o->AddComponent<engine::TextLabel>();
        text->text = letters[i];
        // One letter and a group of letters have to go into the same box of kStationInnerSize,
        // hence a font size for each case.
        text->fontSize = letters[i].size() == 1 ? L::kLetterFontSize : L::kLettersFontSize;
        text->size = {L::kStationInnerSize, L::kStationInnerSize};
        text->color = Palette::kStationLetter;
        // Above the skin's inner disc, which is at + 1, and level with the dot of the last skin
        // stage at + 2. The dots are therefore handed over below, so that they can make way for
        // the letter.
        text->sortingOrder = L::kStationSorting + 2;
        o->SetActive(false);
        look.letters.emplace_back(o);
        // BuildSkin gives a "Dot" child to stage 2 only, so for the other skins the lookup finds
        // nothing and they are passed over. The name must stay the same in both places.
        for (StationSkin* skin : station.skinsStation) {
            if (engine::GameObject* dot = skin->GetGameObject().Find("Dot")) {
                look.underLetters.emplace_back(dot);  // the letter takes the centre
            }
        }
    }
}

}  // namespace

// The stations have to be complete before the first line is built, because a line stores pointers
// to them rather than copies.
Level* LevelBuilder::Build(engine::Runtime& rt, const LevelMap& map,
                           const MetroTemplates& templates, engine::GameObject* parent) {
    engine::GameObject* levelObject = rt.CreateObject("Level " + map.name, parent);
    auto* level = levelObject->AddComponent<Level>();
    level->name = map.name;
    level->linePref = templates.segment;
    level->CameraRestrictionsRect = map.cameraBounds;
    level->camPositionLevel = map.cameraStart;

    engine::GameObject* cursor = rt.CreateObject("CursorStation", levelObject);
    // The triangle is drawn apex up; a quarter turn clockwise makes it point along the cursor's
    // own x axis, which the camera turns towards the station.
    engine::GameObject* arrowObject = rt.CreateObject("Arrow", cursor);
    arrowObject->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    auto* arrow = arrowObject->AddComponent<engine::SpriteRenderer>();
    arrow->shape = engine::SpriteShape::Triangle;
    arrow->size = L::kCursorSize;
    arrow->color = L::kCursor;
    arrow->sortingOrder = L::kCursorSorting;
    cursor->SetActive(false);
    level->CursorStation = cursor;

    engine::GameObject* stationRoot = rt.CreateObject("Stations", levelObject);
    // Filled in the order of map.stations and never sorted or filtered: entry i here must be
    // station i of the map.
    std::vector<StationMetro*> stations;
    for (const LevelMap::Station& entry : map.stations) {
        stations.push_back(BuildStation(rt, entry, templates, stationRoot));
    }

    auto* look = levelObject->AddComponent<ColourBlindLines>();
    for (const LevelMap::Line& entry : map.lines) {
        engine::GameObject* lineObject = rt.CreateObject("Line " + entry.name, levelObject);
        auto* line = lineObject->AddComponent<LineMetro>();
        line->lineColor = entry.color;
        look->mapColours.push_back(entry.color);
        // The current line joins level->lines only at the end of this loop, so the size is still
        // its own index: 0 for the first line, 1 for the second. Moving that push_back up would
        // shift every safe colour by one. Both colour lists grow together, one entry per line.
        look->safeColours.push_back(Palette::ColourBlindLine(level->lines.size()));
        line->trainPref = templates.train;
        for (std::size_t i = 0; i < entry.points.size(); ++i) {
            const LevelMap::Point& p = entry.points[i];
            if (p.IsStation()) {
                // An interchange puts the same StationMetro into several lines, so its state, such
                // as IsActive, is shared by all of them.
                line->points.push_back(stations[static_cast<std::size_t>(p.station)]);
                continue;
            }
            engine::GameObject* o =
                rt.Instantiate(templates.plainPoint->GetGameObject(), lineObject);
            // The number is the place in the whole line, stations included: a station followed by
            // a plain point gives "Point 1", not "Point 0".
            o->SetName("Point " + std::to_string(i));
            o->GetTransform().SetLocalPosition(At(p.position));
            auto* point = o->GetComponent<PointLine>();
            point->IsActive = p.open;
            line->points.push_back(point);
        }
        level->lines.push_back(line);
    }
    MarkInterchanges(rt, map, stations);
    LetterStations(rt, map, stations, *look);
    return level;
}

}  // namespace game
