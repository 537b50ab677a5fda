// Sections: keys · loading · saving.
#include "game/stats/TransitStatsStore.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/prefs/PreferencesStore.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SavedValueReader.h"
#include "game/progress/SavedValueWriter.h"

namespace game {
namespace {

// ---- keys -------------------------------------------------------------------------------------

constexpr std::string_view kLifetimePrefix = "stats.";
// Begins with the lifetime prefix, yet the keys stay apart because no total's name starts with
// "level.": "stats.fares" beside "stats.level.fares".
constexpr std::string_view kLevelPrefix = "stats.level.";
constexpr std::string_view kLevelFinishedKey = "stats.level.finished";
constexpr std::string_view kFinishedCountKey = "stats.finished.count";
constexpr std::string_view kIncomeMinuteKey = "stats.income.minute";
constexpr std::string_view kIncomeSumsKey = "stats.income.sums";

// Ends at the largest double, where StatsSum stops, so a capped sum is still in range when it is
// read back.
constexpr SavedRange kAmount{0.0, std::numeric_limits<double>::max()};
constexpr SavedRange kFlag{0.0, 1.0};
constexpr SavedRange kFinishedCount{0.0, static_cast<double>(TransitStats::kFinishedKept)};
constexpr SavedRange kMinute{0.0, static_cast<double>(std::numeric_limits<int>::max())};

/// The four totals, by the end of their keys.
struct TotalField {
    std::string_view name;
    double TransitStats::Totals::*field;
};
// Loading and saving both walk this table, so a field added to Totals is kept only once it has a
// row here. The names are part of the stored keys: after a rename the old value is no longer found
// and the total starts from 0.
constexpr TotalField kTotalFields[] = {
    {"passengers", &TransitStats::Totals::passengers},
    {"fares", &TransitStats::Totals::fares},
    {"stationsOpened", &TransitStats::Totals::stationsOpened},
    {"playSeconds", &TransitStats::Totals::playSeconds},
};

std::string Key(std::string_view prefix, std::string_view name) {
    return std::string(prefix) + std::string(name);
}

std::string FinishedKey(std::size_t i, std::string_view field) {
    return "stats.finished." + std::to_string(i) + "." + std::string(field);
}

/// A delete of a key that is not there would still be one more change for the next commit.
void DeleteIfThere(engine::PreferencesStore& store, const std::string& key) {
    if (store.HasKey(key)) {
        store.DeleteKey(key);
    }
}

// ---- loading ----------------------------------------------------------------------------------

TransitStats::Totals LoadTotals(const SavedValueReader& read, std::string_view prefix) {
    TransitStats::Totals totals;
    for (const TotalField& f : kTotalFields) {
        totals.*f.field = read.TextDouble(Key(prefix, f.name), 0.0, kAmount);
    }
    return totals;
}

std::vector<TransitStats::FinishedLevel> LoadFinished(const SavedValueReader& read) {
    const int count = read.Int(kFinishedCountKey, 0, kFinishedCount);
    std::vector<TransitStats::FinishedLevel> finished;
    // Slots are read oldest first, and a bad one is skipped without ending the loop. With a count
    // of 3 and slot 1 lacking its time, slots 0 and 2 load as a list of two; the next save writes
    // them to slots 0 and 1 and clears slot 2.
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::string nameKey = FinishedKey(at, "name");
        const std::string secondsKey = FinishedKey(at, "playSeconds");
        constexpr std::string_view kDropped = "the entry left out";
        if (!read.Has(nameKey) || !read.Has(secondsKey)) {
            // Reports the key that is missing, and the name's key when both are.
            SavedValueReader::Report(read.Has(nameKey) ? secondsKey : nameKey, "nothing",
                                     "while " + std::string(kFinishedCountKey) + " counts it",
                                     kDropped);
            continue;
        }
        const std::optional<std::string> name = read.String(nameKey, kDropped);
        // A damaged time drops the entry rather than showing a level finished in no time.
        const double seconds = read.TextDouble(secondsKey, -1.0, kAmount);
        // The fallback of -1 lies outside kAmount, so it cannot be mistaken for a stored time; a
        // stored 0 is kept.
        if (name && seconds >= 0.0) {
            finished.push_back({*name, seconds});
        }
    }
    return finished;
}

IncomeHistory LoadIncome(const SavedValueReader& read, double playSeconds) {
    // The result of each early return: a history without stored sums, already moved to the current
    // play time. Its newest minute is also the limit for the stored one below.
    IncomeHistory empty;
    empty.AdvanceTo(playSeconds);
    const bool hasMinute = read.Has(kIncomeMinuteKey);
    const bool hasSums = read.Has(kIncomeSumsKey);
    // With both keys absent there is nothing to report. Save writes the two together, so one
    // without the other is reported below and the half that is there is not used.
    if (!hasMinute && !hasSums) {
        return empty;
    }
    constexpr std::string_view kEmpty = "an empty income history";
    if (hasMinute != hasSums) {
        SavedValueReader::Report(
            hasMinute ? kIncomeSumsKey : kIncomeMinuteKey, "nothing",
            "beside " + std::string(hasMinute ? kIncomeMinuteKey : kIncomeSumsKey), kEmpty);
        return empty;
    }
    // The fallback of -1 lies below kMinute, which tells an unreadable minute from a stored minute
    // 0.
    const int minute = read.Int(kIncomeMinuteKey, -1, kMinute);
    const std::optional<std::string> sums = read.String(kIncomeSumsKey, kEmpty);
    if (minute < 0 || !sums) {
        return empty;  // reported by the reader
    }
    std::optional<IncomeHistory> history = IncomeHistory::Read(minute, *sums);
    if (!history) {
        SavedValueReader::Report(kIncomeSumsKey, SavedValueReader::Quoted(*sums),
                                 "which is not 60 sums from 0 up", kEmpty);
        return empty;
    }
    // The history's minutes are counted on play time, so a stored minute beyond it cannot belong
    // to this total. An earlier minute is accepted: saving does not move the history on, so it can
    // lag behind the play time until TransitStatsKeeper::Current advances it.
    if (history->NewestMinute() > empty.NewestMinute()) {
        SavedValueReader::Report(
            kIncomeMinuteKey, "the whole number " + std::to_string(minute),
            "later than the play time of " + SaveFormat::WriteDouble(playSeconds) + " seconds",
            kEmpty);
        return empty;
    }
    return *history;
}

}  // namespace

// A tally is found by the line's object name alone, so a renamed line starts again from zero and
// the keys under its old name stay in the store.
std::string TransitStatsStore::LinePassengersKey(const std::string& lineName) {
    return "stats.line." + lineName + ".passengers";
}

std::string TransitStatsStore::LineFaresKey(const std::string& lineName) {
    return "stats.line." + lineName + ".fares";
}

TransitStats TransitStatsStore::Load(const engine::PreferencesStore* store,
                                     const std::vector<std::string>& lineNames) {
    const SavedValueReader read(store);
    TransitStats stats;
    stats.lifetime = LoadTotals(read, kLifetimePrefix);
    stats.level = LoadTotals(read, kLevelPrefix);
    stats.levelFinished = read.Int(kLevelFinishedKey, 0, kFlag) == 1;
    // Tallies are added in the order of lineNames, whether or not anything is stored for them. The
    // keeper relies on this, as it uses a position in its own list of lines as the index into
    // stats.lines.
    for (const std::string& name : lineNames) {
        stats.lines.push_back({name, read.TextDouble(LinePassengersKey(name), 0.0, kAmount),
                               read.TextDouble(LineFaresKey(name), 0.0, kAmount)});
    }
    stats.finished = LoadFinished(read);
    // Play time over all levels covers this level's and that of each finished level kept; so a
    // damaged total comes back as close as it can, and the income history (whose minutes are
    // counted on it) is not lost with it.
    double covered = stats.level.playSeconds;
    for (const TransitStats::FinishedLevel& level : stats.finished) {
        covered += level.playSeconds;
    }
    stats.lifetime.playSeconds = std::max(stats.lifetime.playSeconds, covered);
    // Has to follow the last change to lifetime.playSeconds, because the stored minute is checked
    // against that value.
    stats.income = LoadIncome(read, stats.lifetime.playSeconds);
    return stats;
}

// ---- saving -----------------------------------------------------------------------------------

void TransitStatsStore::Save(engine::PreferencesStore& store, const TransitStats& stats) {
    SavedValueWriter write(store);
    // Doubles are stored as text, the form that TextDouble reads on loading.
    const auto number = [&write](const std::string& key, double value) {
        write.String(key, SaveFormat::WriteDouble(value));
    };
    for (const TotalField& f : kTotalFields) {
        number(Key(kLifetimePrefix, f.name), stats.lifetime.*f.field);
        number(Key(kLevelPrefix, f.name), stats.level.*f.field);
    }
    write.Int(kLevelFinishedKey, stats.levelFinished ? 1 : 0);
    // Writes the lines of the current level only. Keys of lines no longer in the list are left
    // alone here; DeleteLines removes them.
    for (const TransitStats::LineTally& line : stats.lines) {
        number(LinePassengersKey(line.name), line.passengers);
        number(LineFaresKey(line.name), line.fares);
    }
    write.Int(kFinishedCountKey, static_cast<int>(stats.finished.size()));
    // Runs over every slot that can be in use, not just the filled ones, so a list that became
    // shorter leaves no old entries behind. With two finished levels, slots 0 and 1 are written
    // and slots 2 to 9 are deleted where present.
    for (std::size_t i = 0; i < TransitStats::kFinishedKept; ++i) {
        if (i < stats.finished.size()) {
            write.String(FinishedKey(i, "name"), stats.finished[i].name);
            number(FinishedKey(i, "playSeconds"), stats.finished[i].playSeconds);
        } else {
            DeleteIfThere(store, FinishedKey(i, "name"));
            DeleteIfThere(store, FinishedKey(i, "playSeconds"));
        }
    }
    write.Int(kIncomeMinuteKey, static_cast<int>(stats.income.NewestMinute()));
    write.String(kIncomeSumsKey, stats.income.SumsText());
}

void TransitStatsStore::DeleteLines(engine::PreferencesStore& store,
                                    const std::vector<std::string>& lineNames) {
    // The names come from the caller because stats.lines has been cleared by the time a left
    // level's tallies are deleted. An empty list, the usual case between level changes, touches
    // nothing.
    for (const std::string& name : lineNames) {
        DeleteIfThere(store, LinePassengersKey(name));
        DeleteIfThere(store, LineFaresKey(name));
    }
}

}  // namespace game
