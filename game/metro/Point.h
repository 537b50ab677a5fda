// Point — the base of everything placed on a metro line: a station or a plain track point.
//
// A point has an open flag (`IsActive`): open stations produce passengers and are served by
// trains; open plain points are track that trains may run over. The five hooks are empty here;
// StationMetro overrides all of them, PointLine only Init. A station listed on several lines is
// one object; its `Line` is the last line that initialised it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class GameManager;
class LineMetro;
class StationMetro;

class Point : public engine::Component {
public:
    /// The game manager (set by stations when they initialise).
    game::GameManager* GameManager = nullptr;
    /// The line the point belongs to (set by Init).
    LineMetro* Line = nullptr;
    /// Open flag; set per point in the level map, replaced by the save where one exists.
    bool IsActive = false;

    /// Station: it is the one offered for purchase. Plain point: set with IsActive when the
    /// open track grows over it.
    bool IsNextToBuy() const { return isNextToBuy_; }
    void SetIsNextToBuy(bool value) { isNextToBuy_ = value; }

    virtual void SetLevel() {}
    virtual void SetColorStation(engine::Color /*color*/) {}
    virtual void Init(LineMetro& /*line*/, int /*stationNumber*/) {}
    virtual void Activation() {}
    virtual void SetCurLevel() {}

    /// This point as a station, or nullptr for a plain point (cheaper than a cast).
    virtual StationMetro* AsStation() { return nullptr; }
    const StationMetro* AsStation() const { return const_cast<Point*>(this)->AsStation(); }
    bool IsStation() const { return AsStation() != nullptr; }
    /// World position of the point's object.
    engine::Vector3 Position() const;

private:
    bool isNextToBuy_ = false;
};

}  // namespace game
