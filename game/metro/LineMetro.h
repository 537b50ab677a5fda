// LineMetro — one metro line: an ordered chain of points, its colour, its train template and
// the segments drawn so far.
//
// The network logic runs on the points' open flags: `InitializationLine` initialises the points
// and the trains of the saved state; `RefreshLine` grows the open track after a purchase, draws
// segments and returns the closed stations that may be bought now; the `CheckNextStation`
// look-ups tell trains whether the first station in a direction is open. Segments are instances
// of the level's segment template and are never removed during a level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/world/LineRenderer.h"

namespace game {

class Level;
class Point;
class StationMetro;
class TrainMetro;

class LineMetro : public engine::Component {
public:
    /// Squared distance below which two positions are the same point.
    static constexpr float kSamePositionSqr = 9.99999944e-11f;

    engine::Color lineColor = engine::Color::White();
    /// The line's points in track order (index = position on the line); at least 2.
    std::vector<Point*> points;
    /// Template instantiated for every train of this line.
    TrainMetro* trainPref = nullptr;
    /// Segments drawn so far, in creation order.
    std::vector<engine::LineRenderer*> lineList;
    Level* levelManager = nullptr;

    engine::Color LineColor() const { return lineColor; }
    const std::vector<Point*>& Points() const { return points; }
    TrainMetro* TrainPref() const { return trainPref; }

    /// Initialises the points in order and creates the trains the line starts with: the saved
    /// count of each station's trains on this line, or, where the save does not say, one train
    /// at each station with trains once two stations are open (and one at the first open
    /// station when none has trains).
    void InitializationLine(Level& level);
    /// Grows the open track, draws segments; the stations of this line that may be bought now.
    /// While the game is paused: nothing changes and the list is empty.
    std::vector<StationMetro*> RefreshLine();
    /// More than one point of the line is an open station.
    bool CheckActiveStations() const;
    /// Whether this line's first train could reach point `numberStation` without passing a
    /// closed station (true when the line has no train yet).
    bool TrainAccessCheck(int numberStation) const;
    /// Shows the plain points below `j` and draws the segments back to the nearest station.
    /// Only valid when a station lies below `j`.
    void DrawLineToStation(int j);
    /// A segment from `p1` to `p2` (in that direction) is already drawn.
    bool CheckExistenceLine(engine::Vector3 p1, engine::Vector3 p2) const;
    /// The open flag of the first station at `nextIndex` or above; false when there is none.
    bool CheckNextStation(int nextIndex) const;
    /// The open flag of the first station at `nextIndex` or below; false when there is none.
    bool CheckNextStationBack(int nextIndex) const;

    int PointCount() const { return static_cast<int>(points.size()); }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void CreateSegment(const Point& from, const Point& to);
    bool TouchesOpenTrack(int i) const;
    bool IsOpenStation(int i) const;
};

}  // namespace game
