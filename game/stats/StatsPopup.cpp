// Sections: totals · lines · chart · finished levels · refresh.
#include "game/stats/StatsPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/stats/StatsText.h"
#include "game/stats/TransitStatsKeeper.h"

namespace game {
namespace {

// A label that was not set in the scene is skipped, so a popup built without it still updates.
void SetText(engine::TextLabel* label, const std::string& text) {
    if (label != nullptr) {
        label->text = text;
    }
}

/// The trains running on `line`: a train belongs to the station that bought it, which may lie
/// on several lines, so every station of the level is asked once.
int TrainsOn(const Level& level, const LineMetro& line) {
    // Stations already counted. Without this list, a station shared by two lines would be visited
    // twice and its trains on `line` counted double.
    std::vector<const StationMetro*> seen;
    int count = 0;
    for (const LineMetro* l : level.LinesMetro()) {
        for (const Point* point : l->Points()) {
            const StationMetro* station = point->AsStation();
            // Points that are not stations give null here and carry no trains to count.
            if (station == nullptr || std::find(seen.begin(), seen.end(), station) != seen.end()) {
                continue;
            }
            seen.push_back(station);
            for (const TrainMetro* train : station->Trains()) {
                // Compared by address: a station on several lines may own trains of the other
                // lines, which must not count here.
                count += train->Line() == &line ? 1 : 0;
            }
        }
    }
    return count;
}

}  // namespace

// ---- totals -----------------------------------------------------------------------------------

void StatsPopup::UpdateView() {
    // Reset before the early return, so a popup whose keeper has not loaded yet tries again after
    // a full interval and not on the next frame.
    sinceRefresh_ = 0.0f;
    TransitStatsKeeper* k = keeper.Get();
    if (k == nullptr || !k->Loaded()) {
        return;
    }
    const TransitStats& stats = k->Current();
    // Writes both columns of one total with the same formatter, so the level and lifetime values
    // read alike.
    const auto show = [this](std::size_t row, double level, double lifetime, auto text) {
        SetText(totals[row].level, text(level));
        SetText(totals[row].lifetime, text(lifetime));
    };
    // The row numbers must match the order in which BuildTotals in StatsScene.cpp lays out the
    // captions; swapping either side alone puts values under the wrong caption.
    show(0, stats.level.passengers, stats.lifetime.passengers, StatsText::Amount);
    show(1, stats.level.fares, stats.lifetime.fares, StatsText::Amount);
    show(2, stats.level.stationsOpened, stats.lifetime.stationsOpened, StatsText::Amount);
    show(3, stats.level.playSeconds, stats.lifetime.playSeconds, StatsText::Duration);
    ShowLines();
    ShowChart(stats.income);
    ShowFinished();
}

// ---- lines ------------------------------------------------------------------------------------

void StatsPopup::ShowLines() {
    // Dereferenced unchecked: UpdateView has already made sure that the keeper exists and is
    // loaded.
    TransitStatsKeeper& k = *keeper.Get();
    const TransitStats& stats = k.Current();
    const GameManager* manager = GameManager::Instance();
    const Level* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    SetText(linesHeading, "Lines of " + (level != nullptr ? level->LevelName() : std::string()));
    for (std::size_t i = 0; i < lineRows.size(); ++i) {
        // The row object and the swatch are used without a null check, unlike the labels, so a
        // LineRow must come with both set.
        const LineRow& row = lineRows[i];
        // Line i of the keeper and entry i of the stats describe the same line, so a row needs
        // both. With 3 lines and 5 rows, rows 0 to 2 show and 3 and 4 are hidden.
        const bool shown = level != nullptr && i < k.Lines().size() && i < stats.lines.size();
        row.row->SetActive(shown);
        if (!shown) {
            continue;
        }
        const LineMetro& line = *k.Lines()[i];
        row.swatch->color = line.LineColor();
        SetText(row.name, StatsText::LineName(stats.lines[i].name, level->LevelName()));
        SetText(row.passengers, StatsText::Amount(stats.lines[i].passengers));
        SetText(row.trains, std::to_string(TrainsOn(*level, line)));
        SetText(row.share, StatsText::Share(stats.ShareOf(i)));
    }
}

// ---- chart ------------------------------------------------------------------------------------

void StatsPopup::ShowChart(const IncomeHistory& income) {
    // Bars are scaled to the best minute and not to a fixed amount: with a best of 200, a minute
    // of 50 fills a quarter of its bar. When the best is 0 the division is skipped and the bars
    // are emptied.
    const double best = income.Largest();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (bars[i] != nullptr) {
            // There are as many bars as minutes in the window, so the index is in range for both.
            const double sum = income.Sums()[i];
            bars[i]->fillAmount = best > 0.0 ? static_cast<float>(sum / best) : 0.0f;
        }
    }
    // An hour without income clears the caption, and the empty-chart notice below takes its place.
    SetText(chartBest, best > 0.0 ? "Best minute " + StatsText::Amount(best) : std::string());
    if (chartEmpty != nullptr) {
        chartEmpty->SetActive(best <= 0.0);
    }
}

// ---- finished levels --------------------------------------------------------------------------

void StatsPopup::ShowFinished() {
    const std::vector<TransitStats::FinishedLevel>& finished = keeper.Get()->Current().finished;
    for (std::size_t i = 0; i < finishedRows.size(); ++i) {
        const FinishedRow& row = finishedRows[i];
        const bool shown = i < finished.size();
        row.row->SetActive(shown);
        if (shown) {
            // The list grows at its end, so it is read backwards: with 3 finished levels, row 0
            // shows entry 2 and row 2 shows entry 0. Older entries than there are rows for are not
            // shown.
            const TransitStats::FinishedLevel& entry = finished[finished.size() - 1 - i];
            SetText(row.name, entry.name);
            SetText(row.time, StatsText::Duration(entry.playSeconds));
        }
    }
    if (noneFinished != nullptr) {
        noneFinished->SetActive(finished.empty());
    }
}

// ---- refresh ----------------------------------------------------------------------------------

void StatsPopup::Update() {
    // Unscaled time keeps the refresh at the same pace when the game's time scale changes.
    sinceRefresh_ += GetRuntime().Clock().UnscaledDeltaTime();
    if (sinceRefresh_ >= kRefreshSeconds) {
        // UpdateView sets the counter back to 0 itself, so opening the popup also starts a new
        // interval.
        UpdateView();
    }
}

}  // namespace game
