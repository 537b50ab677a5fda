/*
 * Sets up a line's points and starting trains, then opens track, finds the stations to offer and
 * draws segments. InitializationLine comes first, because it sets the level whose template
 * CreateSegment clones. RefreshLine then walks the points upwards, and the flags it sets on plain
 * points feed the checks of the points after them. Segments run from the lower index to the
 * higher, which CheckExistenceLine relies on to find those already drawn.
 */
#include "game/metro/LineMetro.h"

#include <optional>

#include "engine/core/CloneMap.h"
#include "engine/core/Runtime.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/Point.h"
#include "game/metro/PointLine.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"

namespace game {

bool LineMetro::IsOpenStation(int i) const {
    const Point* p = points[static_cast<std::size_t>(i)];
    return p->IsStation() && p->IsActive;
}

void LineMetro::InitializationLine(Level& level) {
    levelManager = &level;
    bool anyTrain = false;
    for (int i = 0; i < PointCount(); ++i) {
        Point* point = points[static_cast<std::size_t>(i)];
        point->Init(*this, i);
        if (StationMetro* station = point->AsStation()) {
            // A save says how many of an interchange's trains run on each of its lines; without
            // that, it would get a train on every line that lists it.
            if (const std::optional<int> saved = station->SavedTrainsOn(*this)) {
                // A saved count of 0 is still an answer: it creates no train here and skips the
                // one-train rule below.
                for (int t = 0; t < *saved; ++t) {
                    station->InitTrain(station->TrainStartLevel);
                }
            } else if (CheckActiveStations() && station->IsActiveTrain()) {
                station->InitTrain(station->TrainStartLevel);
            }
            if (station->IsActive && station->IsActiveTrain()) {
                anyTrain = true;
            }
        }
    }
    // When no open station has trains but at least two are open, the first open one gets a train,
    // and the break keeps it to that one.
    if (!anyTrain && CheckActiveStations()) {
        for (Point* point : points) {
            StationMetro* station = point->AsStation();
            if (station != nullptr && station->IsActive) {
                station->InitTrain(station->TrainStartLevel);
                break;
            }
        }
    }
}

// The walk goes upwards, so a plain point opened at i lets i + 1 open in the same call. With
// station 0 open, plain points 1 and 2 closed and station 3 closed and not yet on offer, point 1
// opens beside 0, point 2 beside 1, and station 3 is returned if TrainAccessCheck passes. Towards
// lower indices the track gains one point per call.
std::vector<StationMetro*> LineMetro::RefreshLine() {
    std::vector<StationMetro*> result;
    const GameManager* manager = GameManager::Instance();
    if (manager != nullptr && manager->Pause()) {
        return result;
    }
    const int n = PointCount();
    for (int i = 0; i < n; ++i) {
        Point* point = points[static_cast<std::size_t>(i)];
        if (point->IsStation() && point->IsActive) {
            point->SetLevel();
            point->SetColorStation(lineColor);
            if (i > 0) {
                const Point* previous = points[static_cast<std::size_t>(i - 1)];
                if (previous->IsStation() && previous->IsActive) {
                    if (!CheckExistenceLine(previous->Position(), point->Position())) {
                        CreateSegment(*previous, *point);
                    }
                } else if (!previous->IsStation() && previous->IsActive) {
                    // An open plain point may lead back to a closed station or to none, so the
                    // nearest station below decides. DrawLineToStation needs one there, and the
                    // active test keeps track from being drawn to a closed station.
                    int k = i - 1;
                    while (k >= 0 && !points[static_cast<std::size_t>(k)]->IsStation()) {
                        --k;
                    }
                    if (k >= 0 && points[static_cast<std::size_t>(k)]->IsActive) {
                        DrawLineToStation(i);
                    }
                }
            }
        } else if (!point->IsActive && !point->IsNextToBuy()) {
            // Points already marked next to buy do not get here, so a station on offer is not
            // returned a second time.
            const bool touching = TouchesOpenTrack(i);
            if (StationMetro* station = point->AsStation()) {
                if (!touching) {
                    station->GetGameObject().SetActive(false);
                } else if (TrainAccessCheck(i)) {
                    result.push_back(station);
                }
            } else if (touching) {
                point->IsActive = true;
                point->SetIsNextToBuy(true);
            } else {
                point->IsActive = false;
            }
        }
    }
    return result;
}

bool LineMetro::TouchesOpenTrack(int i) const {
    const int n = PointCount();
    auto open = [&](int k) {
        return k >= 0 && k < n && points[static_cast<std::size_t>(k)]->IsActive;
    };
    if (i == 0) {
        return open(1);
    }
    if (i == n - 1) {
        return open(n - 2);
    }
    return open(i - 1) || open(i + 1);
}

bool LineMetro::CheckActiveStations() const {
    int count = 0;
    for (int i = 0; i < PointCount(); ++i) {
        count += IsOpenStation(i) ? 1 : 0;
    }
    return count > 1;
}

// Takes the first active station with trains and its first train on this line, then tests the
// stations strictly between that train and the target, which may itself be closed. With the train
// at 2 and the target at 6, points 3, 4 and 5 are tested, and the same three the other way round.
// Plain points do not block.
bool LineMetro::TrainAccessCheck(int numberStation) const {
    const StationMetro* owner = nullptr;
    for (const Point* point : points) {
        const StationMetro* station = point->AsStation();
        if (station != nullptr && station->IsActive && station->IsActiveTrain()) {
            owner = station;
            break;
        }
    }
    if (owner == nullptr) {
        return true;
    }
    const TrainMetro* train = nullptr;
    for (const TrainMetro* t : owner->Trains()) {
        if (t->Line() == this) {
            train = t;
            break;
        }
    }
    if (train == nullptr) {
        return true;
    }
    const int c = train->CurrentStationNumber();
    const int low = c > numberStation ? numberStation : c;
    const int high = c > numberStation ? c : numberStation;
    for (int k = low + 1; k < high; ++k) {
        const Point* p = points[static_cast<std::size_t>(k)];
        if (p->IsStation() && !p->IsActive) {
            return false;
        }
    }
    return true;
}

// With stations at 0 and 3 and plain points between, a call with 3 draws 2 to 3, then 1 to 2, then
// 0 to 1. The station test follows the drawing so that this last piece is included.
void LineMetro::DrawLineToStation(int j) {
    while (j > 0) {
        const int index = j - 1;
        Point* point = points[static_cast<std::size_t>(index)];
        point->GetGameObject().SetActive(true);
        auto* plain = dynamic_cast<PointLine*>(point);
        if (plain != nullptr) {
            plain->Show();
        }
        const Point* next = points[static_cast<std::size_t>(j)];
        if (!CheckExistenceLine(point->Position(), next->Position())) {
            CreateSegment(*point, *next);
        }
        if (point->IsStation()) {
            return;
        }
        j = index;
    }
}

// A segment stored the other way round does not match. The tolerance is a squared one, about
// 0.00001 units of distance.
bool LineMetro::CheckExistenceLine(engine::Vector3 p1, engine::Vector3 p2) const {
    for (const engine::LineRenderer* segment : lineList) {
        if ((segment->GetPosition(0) - p1).SqrMagnitude() < kSamePositionSqr &&
            (segment->GetPosition(1) - p2).SqrMagnitude() < kSamePositionSqr) {
            return true;
        }
    }
    return false;
}

bool LineMetro::CheckNextStation(int nextIndex) const {
    // A negative start is raised to 0, while a start past the last point finds nothing.
    for (int i = nextIndex < 0 ? 0 : nextIndex; i < PointCount(); ++i) {
        const Point* p = points[static_cast<std::size_t>(i)];
        if (p->IsStation()) {
            return p->IsActive;
        }
    }
    return false;
}

bool LineMetro::CheckNextStationBack(int nextIndex) const {
    if (nextIndex < 0) {
        return false;
    }
    for (int i = nextIndex >= PointCount() ? PointCount() - 1 : nextIndex; i >= 0; --i) {
        const Point* p = points[static_cast<std::size_t>(i)];
        if (p->IsStation()) {
            return p->IsActive;
        }
    }
    return false;
}

void LineMetro::CreateSegment(const Point& from, const Point& to) {
    if (levelManager == nullptr || levelManager->linePref == nullptr) {
        return;
    }
    engine::GameObject* object =
        GetRuntime().Instantiate(*levelManager->linePref, &GetGameObject());
    auto* segment = object->GetComponent<engine::LineRenderer>();
    if (segment == nullptr) {
        return;
    }
    // Point positions are world positions, and CheckExistenceLine later compares them with the
    // stored ends, so they must not be read relative to the segment's own object.
    segment->useWorldSpace = true;
    segment->SetPosition(0, from.Position());
    segment->SetPosition(1, to.Position());
    segment->startColor = lineColor;
    segment->endColor = lineColor;
    lineList.push_back(segment);
}

void LineMetro::RemapReferences(const engine::CloneMap& map) {
    for (Point*& point : points) {
        map.Remap(point);
    }
    map.Remap(trainPref);
    for (engine::LineRenderer*& segment : lineList) {
        map.Remap(segment);
    }
    map.Remap(levelManager);
}

}  // namespace game
