// StatsPopup — the transit statistics: passengers carried, fares earned, stations bought and play
// time, for the level being played and over all levels; per line of the level its passengers,
// trains and share of the level's fares; the income of each minute of the last hour of play as a
// bar chart (oldest on the left, the minute now running on the right); and the levels finished
// last with the play time each took, newest first.
//
// `UpdateView` reads the keeper (and, for the trains, the current level); it runs when the popup
// opens and once a second while it is open, so the numbers follow the trains behind it. The rows
// are built for the most lines a level has; those the level does not need are hidden.
//
// Frame phase: OnEnable (view), Update while shown (the refresh), Input (close).
#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "game/shell/BasePopup.h"
#include "game/stats/IncomeHistory.h"

namespace engine {
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class TransitStatsKeeper;

class StatsPopup : public BasePopup {
public:
    static constexpr float kRefreshSeconds = 1.0f;  ///< unscaled seconds between refreshes

    /// This level's value and the one over all levels, of one total.
    struct TotalRow {
        engine::TextLabel* level = nullptr;
        engine::TextLabel* lifetime = nullptr;
    };
    struct LineRow {
        engine::GameObject* row = nullptr;
        engine::Image* swatch = nullptr;
        engine::TextLabel* name = nullptr;
        engine::TextLabel* passengers = nullptr;
        engine::TextLabel* trains = nullptr;
        engine::TextLabel* share = nullptr;
    };
    struct FinishedRow {
        engine::GameObject* row = nullptr;
        engine::TextLabel* name = nullptr;
        engine::TextLabel* time = nullptr;
    };

    // ---- set in the scene ----------------------------------------------------------------------
    engine::Ref<TransitStatsKeeper> keeper;
    /// Passengers, fares, stations opened, play time.
    std::array<TotalRow, 4> totals{};
    /// "Lines of <level>".
    engine::TextLabel* linesHeading = nullptr;
    std::vector<LineRow> lineRows;
    /// The best minute of the hour, over the chart.
    engine::TextLabel* chartBest = nullptr;
    /// Shown over an empty chart.
    engine::GameObject* chartEmpty = nullptr;
    /// One bar per minute, oldest first; each fills from the bottom by its share of the best
    /// minute.
    std::array<engine::Image*, IncomeHistory::kMinutes> bars{};
    std::vector<FinishedRow> finishedRows;
    /// Shown while no level is finished.
    engine::GameObject* noneFinished = nullptr;

    void UpdateView() override;
    void Update() override;

private:
    void ShowLines();
    void ShowChart(const IncomeHistory& income);
    void ShowFinished();

    float sinceRefresh_ = 0.0f;
};

}  // namespace game
