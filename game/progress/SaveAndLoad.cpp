#include "game/progress/SaveAndLoad.h"

#include <cmath>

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
#include "game/progress/TutorialProgress.h"

namespace game {
namespace {

constexpr std::string_view kTutorialStepKey = "TutorialStep";
constexpr std::string_view kLevelIndexKey = "CurLevelIndex";

constexpr std::string_view kGlobalKeys[] = {
    "MetroLevel",
    "metroUpBasePrice",
    "metroUpCurrentPrice",
    "metroUpProgression",
    "openStationBasePrice",
    "openStationCurrentPrice",
    "openStationProgression",
    "openedStationsCount",
    "upgradesCount",
    "money",
    "costBase",
    "costCurrent",
    "costProgression",
    "costUpBasePrice",
    "costUpCurrentPrice",
    "costUpProgression",
    "speedTrainBase",
    "speedTrainCurrent",
    "speedTrainProgressionIndex",
    "speedUpBasePrice",
    "speedUpCurrentPrice",
    "speedUpProgression",
    "intervalPassager",
    "spreadPercent",
    "loadSpeed",
    "maxMoneyPerSec",
    "lastSessionDate",
    "maxOfflineSecBase",
    "maxOfflineSecCurrent",
    "maxOfflineSecPluseLevel",
    "maxPercentOfflineBase",
    "maxPercentOfflineCurrent",
    "maxPercentOfflinePluse",
    "offlineUpBasePrice",
    "offlineUpCurPrice",
    "offlineUpPriceProgression",
    "offlineLevel",
};

// Readers: a missing key, a value of another type or malformed text give the default.
class StoreReader {
public:
    explicit StoreReader(const engine::PreferencesStore* store) : store_(store) {}

    int Int(std::string_view key, int fallback) const {
        return store_ != nullptr ? store_->GetInt(key, fallback) : fallback;
    }
    float Float(std::string_view key, float fallback) const {
        const float v = store_ != nullptr ? store_->GetFloat(key, fallback) : fallback;
        return std::isfinite(v) ? v : Malformed(key, fallback);
    }
    double Double(std::string_view key, double fallback) const {
        if (store_ == nullptr || !store_->HasKey(key)) {
            return fallback;
        }
        const auto v = SaveFormat::ReadDouble(store_->GetString(key));
        return v ? *v : Malformed(key, fallback);
    }
    std::string Date(std::string_view key, const std::string& fallback) const {
        if (store_ == nullptr || !store_->HasKey(key)) {
            return fallback;
        }
        std::string text = store_->GetString(key);
        return SaveFormat::ReadDate(text) ? text : Malformed(key, fallback);
    }

private:
    template <class T>
    static T Malformed(std::string_view key, T fallback) {
        engine::Log::Warning("save: the stored \"" + std::string(key) +
                             "\" cannot be read; the fresh-game value is used");
        return fallback;
    }
    const engine::PreferencesStore* store_;
};

int DigitAt(std::string_view text, std::size_t i) {
    const char c = text[i];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// One point of a stored line, decoded before anything is applied.
struct StoredPoint {
    bool open = false;
    int stationLevel = 0;
    double price = 0.0;
    bool hasTrain = false;
    int trainLevel = 0;
};

}  // namespace

std::span<const std::string_view> SaveAndLoad::GlobalKeys() {
    return kGlobalKeys;
}

std::array<std::string, 5> SaveAndLoad::LineKeys(std::string_view lineName) {
    const std::string n(lineName);
    return {n, n + "Train", n + "StationLevel", n + "StationPrice", n + "TrainsLevel"};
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
    const StoreReader read(Store());
    TutorialProgress::SetCurrentStep(read.Int(kTutorialStepKey, 0));

    int index = read.Int(kLevelIndexKey, 0);
    const int levelCount =
        gameManager != nullptr ? static_cast<int>(gameManager->Levels().size()) : 0;
    if (index >= levelCount) {
        index = levelCount - 1;
    }
    if (index < 0) {
        index = 0;  // a negative stored index would point before the first level
    }
    GD->curLevelIndex = index;
    _level = levelCount > 0 ? gameManager->Levels()[static_cast<std::size_t>(index)] : nullptr;
    if (gameManager != nullptr) {
        gameManager->SetCurrentLevel(_level);
    }
    if (_level != nullptr) {
        for (LineMetro* line : _level->LinesMetro()) {
            LoadLine(*line);
        }
    }
    LoadGlobals();
    RaiseCurrentValuesToBases();
    _loaded = true;
}

void SaveAndLoad::LoadGlobals() {
    const StoreReader read(Store());
    GameData& d = *GD;
    d.MetroLevel = read.Int("MetroLevel", 0);
    if (d.MetroLevel < 0) {
        d.MetroLevel = 0;  // seats and stages are only defined from 0 up
    }
    d.metroUpBasePrice = read.Double("metroUpBasePrice", 100.0);
    d.metroUpCurrentPrice = read.Double("metroUpCurrentPrice", 100.0);
    d.metroUpProgression = read.Float("metroUpProgression", 1.5f);
    d.openStationBasePrice = read.Double("openStationBasePrice", 100.0);
    d.openStationCurrentPrice = read.Double("openStationCurrentPrice", 100.0);
    d.openStationProgression = read.Double("openStationProgression", 1.5);
    d.openedStationsCount = read.Int("openedStationsCount", 0);
    d.upgradesCount = read.Int("upgradesCount", 0);
    d.SetMoney(read.Double("money", 190.0));
    d.costBase = read.Double("costBase", 10.0);
    d.costCurrent = read.Double("costCurrent", 10.0);
    d.costProgression = read.Float("costProgression", 1.08f);
    d.costUpBasePrice = read.Double("costUpBasePrice", 100.0);
    d.costUpCurrentPrice = read.Double("costUpCurrentPrice", 100.0);
    d.costUpProgression = read.Float("costUpProgression", 1.2f);
    d.speedTrainBase = read.Float("speedTrainBase", 0.5f);
    d.speedTrainCurrent = read.Float("speedTrainCurrent", d.speedTrainBase);
    d.speedTrainProgressionIndex = read.Float("speedTrainProgressionIndex", 0.033334f);
    d.speedUpBasePrice = read.Double("speedUpBasePrice", 100.0);
    d.speedUpCurrentPrice = read.Double("speedUpCurrentPrice", 100.0);
    d.speedUpProgression = read.Float("speedUpProgression", 1.2f);
    d.intervalPassager = read.Float("intervalPassager", 1.2f);
    d.spreadPercent = read.Float("spreadPercent", 1.5f);
    d.loadSpeed = read.Float("loadSpeed", 0.2f);
    d.SetMoneyPerSec(read.Double("maxMoneyPerSec", 1.0));
    d.lastSessionDate = read.Date("lastSessionDate", NowText());
    d.maxOfflineSecBase = read.Double("maxOfflineSecBase", 10800.0);
    d.maxOfflineSecCurrent = read.Double("maxOfflineSecCurrent", d.maxOfflineSecBase);
    d.maxOfflineSecPluseLevel = read.Double("maxOfflineSecPluseLevel", 1620.0);
    d.maxPercentOfflineBase = read.Float("maxPercentOfflineBase", 0.1f);
    d.maxPercentOfflineCurrent = read.Float("maxPercentOfflineCurrent", d.maxPercentOfflineBase);
    d.maxPercentOfflinePluse = read.Float("maxPercentOfflinePluse", 0.045f);
    d.offlineUpBasePrice = read.Double("offlineUpBasePrice", 100.0);
    d.offlineUpCurPrice = read.Double("offlineUpCurPrice", d.offlineUpBasePrice);
    d.offlineUpPriceProgression = read.Double("offlineUpPriceProgression", 2.0);
    d.offlineLevel = read.Int("offlineLevel", 1);
}

void SaveAndLoad::RaiseCurrentValuesToBases() {
    GameData& d = *GD;
    if (d.costCurrent < d.costBase) {
        d.costCurrent = d.costBase;
    }
    if (d.costUpCurrentPrice < d.costUpBasePrice) {
        d.costUpCurrentPrice = d.costUpBasePrice;
    }
    if (d.speedTrainCurrent < d.speedTrainBase) {
        d.speedTrainCurrent = d.speedTrainBase;
    }
    if (d.speedUpCurrentPrice < d.speedUpBasePrice) {
        d.speedUpCurrentPrice = d.speedUpBasePrice;
    }
    if (d.metroUpCurrentPrice < d.metroUpBasePrice) {
        d.metroUpCurrentPrice = d.metroUpBasePrice;
    }
    if (d.openStationCurrentPrice < d.openStationBasePrice) {
        d.openStationCurrentPrice = d.openStationBasePrice;
    }
}

bool SaveAndLoad::LoadLine(LineMetro& line) {
    const engine::PreferencesStore* store = Store();
    const auto keys = LineKeys(line.GetGameObject().Name());
    if (store == nullptr) {
        return false;
    }
    for (const std::string& key : keys) {
        if (!store->HasKey(key)) {
            return false;
        }
    }
    const std::string open = store->GetString(keys[0]);
    const std::string train = store->GetString(keys[1]);
    const std::string level = store->GetString(keys[2]);
    const std::vector<std::string> prices = ParseStationsPrice(store->GetString(keys[3]));
    const std::string trainsLevel = store->GetString(keys[4]);

    const std::size_t count = line.points.size();
    const auto reject = [&](std::string_view why) {
        engine::Log::Warning("save: line \"" + keys[0] + "\" is left as its map defines it (" +
                             std::string(why) + ")");
        return false;
    };
    if (open.size() != count) {
        return false;  // the map changed since the save: not an error in the stored data
    }
    // A station with several trains wrote several digits in older saves, hence "at least".
    if (train.size() != count || level.size() != count || trainsLevel.size() < count ||
        prices.size() != count + 1 || !prices.back().empty()) {
        return reject("entries of the wrong length");
    }
    const int stationLevels =
        gameManager != nullptr ? gameManager->UpgradeStationData().LevelCount() : 10;
    const int trainLevels =
        gameManager != nullptr ? gameManager->UpgradeTrainData().LevelCount() : 10;

    std::vector<StoredPoint> stored(count);
    for (std::size_t i = 0; i < count; ++i) {
        StoredPoint& p = stored[i];
        p.open = open[i] == '1';
        if (!p.open || !line.points[i]->IsStation()) {
            continue;
        }
        p.stationLevel = DigitAt(level, i);
        if (p.stationLevel < 0 || p.stationLevel >= stationLevels) {
            return reject("a station level outside the table");
        }
        const auto price = SaveFormat::ReadDouble(prices[i]);
        if (!price || *price < 0.0) {
            return reject("a station price that is not a number");
        }
        p.price = *price;
        p.hasTrain = train[i] == '1';
        if (p.hasTrain) {
            p.trainLevel = DigitAt(trainsLevel, i);
            if (p.trainLevel < 0 || p.trainLevel >= trainLevels) {
                return reject("a train level outside the table");
            }
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        Point& point = *line.points[i];
        const StoredPoint& p = stored[i];
        point.IsActive = p.open;
        StationMetro* station = point.AsStation();
        if (!p.open || station == nullptr) {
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
    if (!_loaded) {
        return;
    }
    GD->lastSessionDate = NowText();
    SaveLevel();
}

void SaveAndLoad::SaveLevel() {
    if (!_loaded) {
        return;
    }
    engine::PreferencesStore* store = Store();
    if (store == nullptr) {
        engine::Log::Error("save: no preferences store; the game is not saved");
        return;
    }
    store->SetInt(kTutorialStepKey, TutorialProgress::CurrentStep());
    store->SetInt(kLevelIndexKey, GD->curLevelIndex);
    if (_level != nullptr && !_levelCleared) {
        for (const LineMetro* line : _level->LinesMetro()) {
            SaveLine(*line);
        }
    }
    SaveGlobals(*store);
    store->Save();  // a failure is logged by the store, which keeps the values for the next save
}

void SaveAndLoad::SaveLine(const LineMetro& line) {
    engine::PreferencesStore* store = Store();
    if (store == nullptr) {
        return;
    }
    std::string open, train, level, price, trainsLevel;
    for (const Point* point : line.points) {
        const StationMetro* station = point->AsStation();
        if (station == nullptr || !point->IsActive) {
            open += point->IsActive ? "1" : "0";
            train += "0";
            level += "0";
            price += "0/";
            trainsLevel += "0";
            continue;
        }
        open += "1";
        train += station->IsActiveTrain() ? "1" : "0";
        level += std::to_string(station->StationLevel());
        price += SaveFormat::WriteDouble(station->StationPrice()) + "/";
        // One digit per point, the level all trains of the station share, so the entries stay
        // aligned with the points when a station holds more than one train.
        if (!station->IsActiveTrain()) {
            trainsLevel += "0";
        } else if (station->Trains().empty()) {
            trainsLevel += std::to_string(station->TrainStartLevel);
        } else {
            trainsLevel += std::to_string(station->TrainLevel());
        }
    }
    const auto keys = LineKeys(line.GetGameObject().Name());
    store->SetString(keys[0], open);
    store->SetString(keys[1], train);
    store->SetString(keys[2], level);
    store->SetString(keys[3], price);
    store->SetString(keys[4], trainsLevel);
}

void SaveAndLoad::SaveGlobals(engine::PreferencesStore& store) {
    const GameData& d = *GD;
    const auto text = [&](std::string_view key, double v) {
        store.SetString(key, SaveFormat::WriteDouble(v));
    };
    store.SetInt("MetroLevel", d.MetroLevel);
    text("metroUpBasePrice", d.metroUpBasePrice);
    text("metroUpCurrentPrice", d.metroUpCurrentPrice);
    store.SetFloat("metroUpProgression", d.metroUpProgression);
    text("openStationBasePrice", d.openStationBasePrice);
    text("openStationCurrentPrice", d.openStationCurrentPrice);
    text("openStationProgression", d.openStationProgression);
    store.SetInt("openedStationsCount", d.openedStationsCount);
    store.SetInt("upgradesCount", d.upgradesCount);
    text("money", d.Money());
    text("costBase", d.costBase);
    text("costCurrent", d.costCurrent);
    store.SetFloat("costProgression", d.costProgression);
    text("costUpBasePrice", d.costUpBasePrice);
    text("costUpCurrentPrice", d.costUpCurrentPrice);
    store.SetFloat("costUpProgression", d.costUpProgression);
    store.SetFloat("speedTrainBase", d.speedTrainBase);
    store.SetFloat("speedTrainCurrent", d.speedTrainCurrent);
    store.SetFloat("speedTrainProgressionIndex", d.speedTrainProgressionIndex);
    text("speedUpBasePrice", d.speedUpBasePrice);
    text("speedUpCurrentPrice", d.speedUpCurrentPrice);
    store.SetFloat("speedUpProgression", d.speedUpProgression);
    store.SetFloat("intervalPassager", d.intervalPassager);
    store.SetFloat("spreadPercent", d.spreadPercent);
    store.SetFloat("loadSpeed", d.loadSpeed);
    text("maxMoneyPerSec", d.MoneyPerSec());
    store.SetString("lastSessionDate", d.lastSessionDate);
    text("maxOfflineSecBase", d.maxOfflineSecBase);
    text("maxOfflineSecCurrent", d.maxOfflineSecCurrent);
    text("maxOfflineSecPluseLevel", d.maxOfflineSecPluseLevel);
    store.SetFloat("maxPercentOfflineBase", d.maxPercentOfflineBase);
    store.SetFloat("maxPercentOfflineCurrent", d.maxPercentOfflineCurrent);
    store.SetFloat("maxPercentOfflinePluse", d.maxPercentOfflinePluse);
    text("offlineUpBasePrice", d.offlineUpBasePrice);
    text("offlineUpCurPrice", d.offlineUpCurPrice);
    text("offlineUpPriceProgression", d.offlineUpPriceProgression);
    store.SetInt("offlineLevel", d.offlineLevel);
}

// ---- level change -------------------------------------------------------------------------------

void SaveAndLoad::ClearData() {
    GameData& d = *GD;
    d.MetroLevel = 0;
    d.metroUpCurrentPrice = d.metroUpBasePrice;
    d.openStationCurrentPrice = d.openStationBasePrice;
    d.openedStationsCount = 0;
    d.upgradesCount = 0;
    d.SetMoney(100.0);
    d.costCurrent = d.costBase;
    d.costUpCurrentPrice = d.costUpBasePrice;
    d.speedTrainCurrent = d.speedTrainBase;
    d.speedUpCurrentPrice = d.speedUpBasePrice;
    d.SetMoneyPerSec(1.0);
    d.lastSessionDate = NowText();
    d.maxOfflineSecCurrent = d.maxOfflineSecBase;
    d.maxPercentOfflineCurrent = d.maxPercentOfflineBase;
    d.maxPercentOfflinePluse = 0.045f;
    d.offlineUpCurPrice = d.offlineUpBasePrice;
    d.offlineLevel = 1;
    d.SetCurrentLevelProgress(0.0f);

    if (engine::PreferencesStore* store = Store()) {
        store->DeleteKey(kTutorialStepKey);
        store->DeleteKey(kLevelIndexKey);
        if (_level != nullptr) {
            for (const LineMetro* line : _level->LinesMetro()) {
                DeleteLineKeys(*store, *line);
            }
        }
        for (std::string_view key : kGlobalKeys) {
            store->DeleteKey(key);
        }
    }
    _levelCleared = true;
}

void SaveAndLoad::DeleteLineKeys(engine::PreferencesStore& store, const LineMetro& line) {
    for (const std::string& key : LineKeys(line.GetGameObject().Name())) {
        store.DeleteKey(key);
    }
}

// ---- application events
// ---------------------------------------------------------------------------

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
    if (checkOfflineReward) {
        checkOfflineReward();
    }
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
    if (dropUpgradeBeforeSaveGame) {
        dropUpgradeBeforeSaveGame();
    }
    SaveGame();
}

}  // namespace game
