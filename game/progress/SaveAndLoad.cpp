// Sections: helpers (decoding a stored line, counting trains) · loading · saving · level change ·
// autosave · application events.
#include "game/progress/SaveAndLoad.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/metro/GameData.h"
#include "game/metro/GameManager.h"
#include "game/metro/Level.h"
#include "game/metro/LineMetro.h"
#include "game/metro/Point.h"
#include "game/metro/StationMetro.h"
#include "game/metro/TrainMetro.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SaveKeeper.h"
#include "game/progress/SaveStatus.h"
#include "game/progress/SavedGlobals.h"
#include "game/progress/SavedValueReader.h"
#include "game/progress/SavedValueWriter.h"
#include "game/progress/TutorialProgress.h"

namespace game {
namespace {

/// What replaces a line whose saved strings cannot be used.
constexpr std::string_view kMapLine = "the line as its map defines it";

// Tutorial steps are a short list; an index past its end means "done", so any small count is
// one play can reach.
constexpr SavedRange kTutorialSteps{0.0, 1000.0};
constexpr SavedRange kLevelIndex{0.0, 2147483647.0};
constexpr SavedRange kStationPrice{0.0, std::numeric_limits<double>::max()};

int DigitAt(std::string_view text, std::size_t i) {
    const char c = text[i];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// One point of a stored line, decoded before anything is applied.
struct StoredPoint {
    bool open = false;
    /// A station the save had closed although its map opens it at start: it stays as the map has
    /// it, and the entries written for a closed point are not read.
    bool keptOpen = false;
    int stationLevel = 0;
    double price = 0.0;
    bool hasTrain = false;
    int trainLevel = 0;
};

/// Where in a stored string a problem is, for the report.
std::string AtPoint(std::size_t i) {
    return "at point " + std::to_string(i);
}

/// Every open point of the lines: the flags the map starts with, taken before anything loads.
std::vector<const Point*> OpenPoints(const std::vector<LineMetro*>& lines) {
    std::vector<const Point*> open;
    for (const LineMetro* line : lines) {
        for (const Point* point : line->points) {
            if (point->IsActive) {
                open.push_back(point);
            }
        }
    }
    return open;
}

/// The saved count of each station's trains on the line; empty (the older rule) for a save without
/// it or with one that does not fit the points decoded.
std::optional<std::vector<int>> LoadTrainsOnLine(const SavedValueReader& read,
                                                 std::string_view lineName,
                                                 const std::vector<StoredPoint>& stored) {
    const std::string key = SaveAndLoad::TrainsOnLineKey(lineName);
    constexpr std::string_view kOlderRule = "a train on each of its lines with two open stations";
    const std::optional<std::string> text = read.String(key, kOlderRule);
    if (!text) {
        return std::nullopt;  // an older save: the older rule
    }
    const auto reject = [&](const std::string& why) -> std::optional<std::vector<int>> {
        SavedValueReader::Report(key, SavedValueReader::Quoted(*text), why, kOlderRule);
        return std::nullopt;
    };
    if (text->size() != stored.size()) {
        return reject("for a line of " + std::to_string(stored.size()) + " points");
    }
    std::vector<int> counts(stored.size(), 0);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        counts[i] = DigitAt(*text, i);
        if (counts[i] < 0) {
            return reject("with a count that is not a digit " + AtPoint(i));
        }
        if (counts[i] > 0 && !stored[i].hasTrain) {
            return reject("with trains where no station owns any " + AtPoint(i));
        }
    }
    return counts;
}

/// How many of the station's trains run on `line`, as one digit.
int TrainsOn(const StationMetro& station, const LineMetro& line) {
    if (!station.IsActiveTrain()) {
        return 0;
    }
    int count = 0;
    for (const TrainMetro* train : station.Trains()) {
        count += train->Line() == &line ? 1 : 0;
    }
    if (station.Trains().empty()) {
        // Trains not made yet (a level that was never initialised): what the save said.
        count = station.SavedTrainsOn(line).value_or(0);
    }
    return std::min(count, 9);  // one digit; no station holds that many on one line
}

}  // namespace

std::span<const std::string_view> SaveAndLoad::GlobalKeys() {
    return SavedGlobals::Keys();
}

std::array<std::string, 5> SaveAndLoad::LineKeys(std::string_view lineName) {
    const std::string n(lineName);
    return {n, n + "Train", n + "StationLevel", n + "StationPrice", n + "TrainsLevel"};
}

std::string SaveAndLoad::TrainsOnLineKey(std::string_view lineName) {
    return std::string(lineName) + "TrainsOnLine";
}

engine::PreferencesStore* SaveAndLoad::Store() const {
    return GetRuntime().GetService<engine::PreferencesStore>();
}

std::string SaveAndLoad::NowText() const {
    return SaveFormat::WriteDate(GetRuntime().GetCalendar().UtcNowTicks());
}

// ---- loading ----------------------------------------------------------------------------------

void SaveAndLoad::LoadGame() {
    gameManager = GameManager::Instance();
    const SavedValueReader read(Store());
    TutorialProgress::SetCurrentStep(read.Int(kTutorialStepKey, 0, kTutorialSteps));
    LoadLevelIndex();
    if (_level != nullptr) {
        const std::vector<const Point*> openAtStart = OpenPoints(_level->LinesMetro());
        for (LineMetro* line : _level->LinesMetro()) {
            LoadLine(*line, openAtStart);
        }
    }
    SavedGlobals::Load(read, *GD, NowText());
    SavedGlobals::RaiseToBases(*GD);
    loaded_ = true;
    sinceSave_ = 0.0f;
    playedSinceSave_ = 0.0f;
}

void SaveAndLoad::LoadLevelIndex() {
    const SavedValueReader read(Store());
    int index = read.Int(kLevelIndexKey, 0, kLevelIndex);
    const int levelCount =
        gameManager != nullptr ? static_cast<int>(gameManager->Levels().size()) : 0;
    // A game with fewer levels than the save knew plays its last one. Without any level the
    // index stays as saved, so a save cannot lower it.
    if (levelCount > 0 && index >= levelCount) {
        index = levelCount - 1;
    }
    GD->curLevelIndex = index;
    _level = levelCount > 0 ? gameManager->Levels()[static_cast<std::size_t>(index)] : nullptr;
    if (gameManager != nullptr) {
        gameManager->SetCurrentLevel(_level);
    }
}

bool SaveAndLoad::LoadLine(LineMetro& line) {
    return LoadLine(line, OpenPoints({&line}));
}

bool SaveAndLoad::LoadLine(LineMetro& line, const std::vector<const Point*>& openAtStart) {
    const SavedValueReader read(Store());
    const std::string name = line.GetGameObject().Name();
    const auto keys = LineKeys(name);
    int saved = 0;
    for (const std::string& key : keys) {
        saved += read.Has(key) ? 1 : 0;
    }
    if (saved == 0) {
        return false;  // never saved: the level starts as its map defines it
    }
    const auto reject = [&](std::size_t key, std::string_view stored, std::string_view why) {
        SavedValueReader::Report(keys[key], stored, why, kMapLine);
        return false;
    };
    std::array<std::string, 5> text;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (!read.Has(keys[k])) {
            return reject(k, "nothing", "while the other keys of its line are saved");
        }
        std::optional<std::string> value = read.String(keys[k], kMapLine);
        if (!value) {
            return false;
        }
        text[k] = std::move(*value);
    }
    const auto& [open, train, level, priceText, trainsLevel] = text;
    const std::vector<std::string> prices = ParseStationsPrice(priceText);
    const std::size_t count = line.points.size();
    const auto quoted = [&](std::size_t k) { return SavedValueReader::Quoted(text[k]); };
    const std::string forPoints = "for a line of " + std::to_string(count) + " points";

    // Wrong lengths: the map changed since the save, or the text is damaged. A station with
    // several trains wrote several train-level digits in older saves, hence "at least".
    if (open.size() != count) {
        return reject(0, quoted(0), forPoints);
    }
    if (train.size() != count) {
        return reject(1, quoted(1), forPoints);
    }
    if (level.size() != count) {
        return reject(2, quoted(2), forPoints);
    }
    if (prices.size() != count + 1 || !prices.back().empty()) {
        return reject(3, quoted(3), forPoints);
    }
    if (trainsLevel.size() < count) {
        return reject(4, quoted(4), forPoints);
    }
    const int stationLevels =
        gameManager != nullptr ? gameManager->UpgradeStationData().LevelCount() : 10;
    const int trainLevels =
        gameManager != nullptr ? gameManager->UpgradeTrainData().LevelCount() : 10;

    std::vector<StoredPoint> stored(count);
    for (std::size_t i = 0; i < count; ++i) {
        StoredPoint& p = stored[i];
        const Point& point = *line.points[i];
        if (open[i] != '0' && open[i] != '1') {
            return reject(0, quoted(0), "with an open flag other than 0 or 1 " + AtPoint(i));
        }
        p.open = open[i] == '1';
        const bool station = point.IsStation();
        // Open already: the map opens it, or an earlier line of this save did (an interchange
        // is one station, and its lines disagree only when the save is damaged). Closing it
        // would leave its trains at a closed station.
        if (!p.open && station && point.IsActive) {
            const bool atStart =
                std::find(openAtStart.begin(), openAtStart.end(), &point) != openAtStart.end();
            SavedValueReader::Report(keys[0], quoted(0),
                                     (atStart ? "closing a station its map opens at start "
                                              : "closing a station another of its lines opens ") +
                                         AtPoint(i),
                                     "the station open");
            p.open = true;
            p.keptOpen = true;
        }
        if (!p.open || !station || p.keptOpen) {
            continue;
        }
        p.stationLevel = DigitAt(level, i);
        if (p.stationLevel < 0 || p.stationLevel >= stationLevels) {
            return reject(2, quoted(2), "with a station level outside the table " + AtPoint(i));
        }
        const auto price = SaveFormat::ReadDouble(prices[i]);
        if (!price || !kStationPrice.Contains(*price)) {
            return reject(3, quoted(3),
                          "with a price that is not a number from 0 up " + AtPoint(i));
        }
        p.price = *price;
        if (train[i] != '0' && train[i] != '1') {
            return reject(1, quoted(1), "with a train flag other than 0 or 1 " + AtPoint(i));
        }
        p.hasTrain = train[i] == '1';
        if (p.hasTrain) {
            p.trainLevel = DigitAt(trainsLevel, i);
            if (p.trainLevel < 0 || p.trainLevel >= trainLevels) {
                return reject(4, quoted(4), "with a train level outside the table " + AtPoint(i));
            }
        }
    }
    const std::optional<std::vector<int>> trainsOnLine = LoadTrainsOnLine(read, name, stored);

    for (std::size_t i = 0; i < count; ++i) {
        Point& point = *line.points[i];
        const StoredPoint& p = stored[i];
        point.IsActive = p.open;
        StationMetro* station = point.AsStation();
        if (station == nullptr) {
            continue;
        }
        if (trainsOnLine) {
            station->SetSavedTrainsOn(line, (*trainsOnLine)[i]);
        }
        if (!p.open || p.keptOpen) {
            continue;
        }
        station->SetStationLevel(p.stationLevel);
        station->SetStationPrice(p.price);
        if (p.hasTrain) {
            station->SetIsActiveTrain(true);
            station->TrainStartLevel = p.trainLevel;
        }
    }
    return true;
}

std::vector<std::string> SaveAndLoad::ParseStationsPrice(std::string_view stationsPrice) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = stationsPrice.find('/', start);
        if (slash == std::string_view::npos) {
            parts.emplace_back(stationsPrice.substr(start));
            return parts;
        }
        parts.emplace_back(stationsPrice.substr(start, slash - start));
        start = slash + 1;
    }
}

// ---- saving -----------------------------------------------------------------------------------

void SaveAndLoad::SaveGame() {
    if (!loaded_) {
        return;
    }
    GD->lastSessionDate = NowText();
    SaveLevel();
}

void SaveAndLoad::SaveLevel() {
    if (!loaded_) {
        return;
    }
    engine::PreferencesStore* store = Store();
    if (store == nullptr) {
        engine::Log::Error("save: no preferences store; the game is not saved");
        SaveStatus::Of(GetRuntime()).Record(false);
        return;
    }
    SavedValueWriter write(*store);
    write.Int(kTutorialStepKey, TutorialProgress::CurrentStep());
    write.Int(kLevelIndexKey, GD->curLevelIndex);
    if (_level != nullptr && !levelCleared_) {
        for (const LineMetro* line : _level->LinesMetro()) {
            SaveLine(*line);
        }
    }
    SavedGlobals::Save(*store, *GD);
    saveAlongside(*store);
    SaveKeeper keeper(GetRuntime());
    const std::optional<float> backupDue = keeper.CountPlay(playedSinceSave_);
    // A failure is logged by the store, which keeps the values for the next save.
    const bool saved = store->Save();
    SaveStatus::Of(GetRuntime()).Record(saved);
    keeper.AfterSave(backupDue, saved);
    sinceSave_ = 0.0f;
    playedSinceSave_ = 0.0f;
    markAtSave_ = PurchaseMark();
}

void SaveAndLoad::SaveLine(const LineMetro& line) {
    engine::PreferencesStore* store = Store();
    if (store == nullptr) {
        return;
    }
    const UnpaidUpgrade unpaid = unpaidUpgrade();
    std::string open, train, level, price, trainsLevel, trainsOnLine;
    for (const Point* point : line.points) {
        const StationMetro* station = point->AsStation();
        if (station == nullptr || !point->IsActive) {
            open += point->IsActive ? "1" : "0";
            train += "0";
            level += "0";
            price += "0/";
            trainsLevel += "0";
            trainsOnLine += "0";
            continue;
        }
        open += "1";
        train += station->IsActiveTrain() ? "1" : "0";
        const bool onTrial = unpaid.station == station;
        level += std::to_string(onTrial && !unpaid.trains ? unpaid.levelBefore
                                                          : station->StationLevel());
        price += SaveFormat::WriteDouble(station->StationPrice()) + "/";
        // One digit per point, the level all trains of the station share, so the entries stay
        // aligned with the points when a station holds more than one train.
        if (!station->IsActiveTrain()) {
            trainsLevel += "0";
        } else if (station->Trains().empty()) {
            trainsLevel += std::to_string(station->TrainStartLevel);
        } else if (onTrial && unpaid.trains) {
            trainsLevel += std::to_string(unpaid.levelBefore);
        } else {
            trainsLevel += std::to_string(station->TrainLevel());
        }
        trainsOnLine += std::to_string(TrainsOn(*station, line));
    }
    const auto keys = LineKeys(line.GetGameObject().Name());
    SavedValueWriter write(*store);
    write.String(keys[0], open);
    write.String(keys[1], train);
    write.String(keys[2], level);
    write.String(keys[3], price);
    write.String(keys[4], trainsLevel);
    write.String(TrainsOnLineKey(line.GetGameObject().Name()), trainsOnLine);
}

// ---- level change -------------------------------------------------------------------------------

void SaveAndLoad::ClearData() {
    SavedGlobals::ResetForNextLevel(*GD, NowText());
    if (engine::PreferencesStore* store = Store()) {
        store->DeleteKey(kTutorialStepKey);
        store->DeleteKey(kLevelIndexKey);
        if (_level != nullptr) {
            for (const LineMetro* line : _level->LinesMetro()) {
                DeleteLineKeys(*store, *line);
            }
        }
        SavedGlobals::DeleteKeys(*store);
    }
    levelCleared_ = true;
}

void SaveAndLoad::DeleteLineKeys(engine::PreferencesStore& store, const LineMetro& line) {
    for (const std::string& key : LineKeys(line.GetGameObject().Name())) {
        store.DeleteKey(key);
    }
    store.DeleteKey(TrainsOnLineKey(line.GetGameObject().Name()));
}

// ---- autosave ---------------------------------------------------------------------------------

std::uint64_t SaveAndLoad::PurchaseMark() const {
    // Every purchase or upgrade changes one of these: the two counters (global upgrades and
    // station openings, free ones included), the metro level, or a station's level, trains or
    // train level. Income changes none, so the mark tells a purchase from play.
    std::uint64_t mark = 1469598103934665603ULL;
    const auto mix = [&mark](std::int64_t value) {
        mark = (mark ^ static_cast<std::uint64_t>(value)) * 1099511628211ULL;
    };
    mix(GD->upgradesCount);
    mix(GD->openedStationsCount);
    mix(GD->MetroLevel);
    if (_level != nullptr) {
        for (const LineMetro* line : _level->LinesMetro()) {
            for (const Point* point : line->points) {
                if (const StationMetro* station = point->AsStation()) {
                    mix(station->StationLevel());
                    mix(station->TrainsCount());
                    mix(station->TrainLevel());
                }
            }
        }
    }
    return mark;
}

void SaveAndLoad::Update() {
    const float unscaled = GetRuntime().Clock().UnscaledDeltaTime();
    sinceSave_ += unscaled;
    // A frame after the window was hidden or minimised spans the time away, which is no play.
    playedSinceSave_ += std::min(unscaled, engine::FrameClock::kMaximumDeltaTime);
}

void SaveAndLoad::LateUpdate() {
    // A scene about to be replaced has had its last say: the tuning panel's wipe empties the
    // store and reloads, and an autosave now would write the wiped game back.
    if (!loaded_ || GetRuntime().SceneLoadPending()) {
        return;
    }
    // At the end of the frame, so one save holds everything a purchase changed. The first mark
    // is taken once the level has made its trains.
    const std::uint64_t mark = PurchaseMark();
    if (!markTaken_) {
        markAtSave_ = mark;
        markTaken_ = true;
    }
    if (sinceSave_ >= kAutosaveSeconds || mark != markAtSave_) {
        SaveGame();
    }
}

// ---- application events -----------------------------------------------------------------------

void SaveAndLoad::Awake() {
    const engine::PreferencesStore* store = Store();
    if (store != nullptr && store->HasKey("lastSessionDate")) {
        StartRoutine(OfflineCheckAfterDelay());
    }
}

engine::Routine SaveAndLoad::OfflineCheckAfterDelay() {
    co_await engine::WaitUnscaledSeconds{kOfflineCheckDelay};
    StartCheckingOfflineReward();
}

void SaveAndLoad::StartCheckingOfflineReward() {
    checkOfflineReward();
}

void SaveAndLoad::OnApplicationFocus(bool focused) {
    gameManager = GameManager::Instance();
    if (!focused) {
        SaveGame();
    }
}

void SaveAndLoad::OnApplicationPause(bool paused) {
    if (paused) {
        SaveGame();
    }
}

void SaveAndLoad::OnApplicationQuit() {
    dropUpgradeBeforeSaveGame();
    SaveGame();
}

}  // namespace game
