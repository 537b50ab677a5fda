// Sections: [the table] · [field access] · [fields by name] · [the save's use of the table]
#include "game/progress/SavedGlobals.h"

#include <limits>
#include <type_traits>
#include <vector>

#include "engine/prefs/PreferencesStore.h"
#include "game/metro/GameData.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SavedValueWriter.h"

namespace game {
namespace {

// [SECTION] the table

/// How a field is kept in the store; NotGlobal fields are not among the global keys.
enum class Entry { Int, Float, Text, Date, NotGlobal };
using enum Entry;

/// Money, the estimate and the progress are properties: their setters raise the change events.
struct DoubleProperty {
    double (GameData::*get)() const;
    void (GameData::*set)(double);
};
struct FloatProperty {
    float (GameData::*get)() const;
    void (GameData::*set)(float);
};

using Member = std::variant<int GameData::*, float GameData::*, double GameData::*,
                            std::string GameData::*, DoubleProperty, FloatProperty>;

/// What the level change does with a field that has no base (one with a base is set to it).
struct LevelChange {
    enum Kind { Kept, ToValue, ToNow };
    Kind kind = Kept;
    double value = 0.0;
};

constexpr LevelChange kKept{};
constexpr LevelChange kToNow{LevelChange::ToNow};
constexpr LevelChange To(double value) {
    return {LevelChange::ToValue, value};
}

/// The current value of a base: the level change sets it to the base. `raised`: a load lifts it
/// to the base when it is below; `freshIsBase`: a missing key takes the base just loaded.
struct Base {
    Member field;
    bool raised = false;
    bool freshIsBase = false;
};

struct Row {
    std::string_view name;  ///< the GameData field's own name
    Entry entry;
    Member member;
    double fresh;  ///< the fresh-game value (a missing key)
    LevelChange change;
    SavedRange domain;
    std::optional<Base> base = {};
    std::string_view storeKey = {};  ///< when the key is not the field's name

    std::string_view Key() const { return storeKey.empty() ? name : storeKey; }
    bool Global() const { return entry != Entry::NotGlobal; }
};

constexpr double kLargest = std::numeric_limits<double>::max();

// Domains: what play can reach, with room for what the tuning panel sets.
constexpr SavedRange kPrice{0.0, kLargest};  // prices and money only grow, up to the cap
/// A price factor per purchase; play never changes it, the tuning panel may.
constexpr SavedRange kProgression{0.0, 1000.0};
/// Each metro upgrade costs 1.5 times the last, so the price passes the largest double after
/// about 1,750 of them; the bound also keeps 13 × (level / 12) × seats far inside an int.
constexpr SavedRange kMetroLevel{0.0, 1'000'000.0};
/// Global upgrades bought in one level: every price grows, so play stays far below.
constexpr SavedRange kUpgradeCount{0.0, 1'000'000.0};
/// Stations bought in one level; the largest map has a few dozen.
constexpr SavedRange kStationCount{0.0, 10'000.0};
/// Map units per second; 0 would stop every train.
constexpr SavedRange kSpeed{0.0, 1000.0, true};
constexpr SavedRange kSpeedStep{0.0, 1000.0};
/// Seconds between two passengers; 0 would make one every frame.
constexpr SavedRange kInterval{0.0, 3600.0, true};
constexpr SavedRange kSpread{0.0, 1000.0};
/// Seconds a train waits per boarded passenger.
constexpr SavedRange kLoadSpeed{0.0, 3600.0};
constexpr SavedRange kOfflineSeconds{0.0, 1e9};
constexpr SavedRange kShare{0.0, 1.0};
/// The offline upgrade stops once the share reaches 1, so the last one may pass it by a step.
constexpr SavedRange kShareCurrent{0.0, 2.0};
/// Offline upgrades stop at a share of 1; at the fresh step that is level 21.
constexpr SavedRange kOfflineLevel{1.0, 10'000.0};
constexpr SavedRange kNoRange{};

using G = GameData;

/// The current value of `base`, lifted to it by a load when below; `freshIsBase` as in Base.
Base RaisedTo(Member base, bool freshIsBase = false) {
    return {base, true, freshIsBase};
}
/// The current value of `base`, which a missing key starts at; a load leaves it as saved.
Base StartsAt(Member base) {
    return {base, false, true};
}
constexpr bool kFreshIsBase = true;

const DoubleProperty kMoney{&G::Money, &G::SetMoney};
const DoubleProperty kMoneyPerSec{&G::MoneyPerSec, &G::SetMoneyPerSec};
const FloatProperty kProgress{&G::CurrentLevelProgress, &G::SetCurrentLevelProgress};

// clang-format off
const Row kRows[] = {
//   name                          entry      field                           fresh      level change  domain           base of a current value
    {"MetroLevel",                 Int,       &G::MetroLevel,                 0,         To(0),        kMetroLevel},
    {"metroUpBasePrice",           Text,      &G::metroUpBasePrice,           100,       kKept,        kPrice},
    {"metroUpCurrentPrice",        Text,      &G::metroUpCurrentPrice,        100,       kKept,        kPrice,          RaisedTo(&G::metroUpBasePrice)},
    {"metroUpProgression",         Float,     &G::metroUpProgression,         1.5f,      kKept,        kProgression},
    {"openStationBasePrice",       Text,      &G::openStationBasePrice,       100,       kKept,        kPrice},
    {"openStationCurrentPrice",    Text,      &G::openStationCurrentPrice,    100,       kKept,        kPrice,          RaisedTo(&G::openStationBasePrice)},
    {"openStationProgression",     Text,      &G::openStationProgression,     1.5,       kKept,        kProgression},
    {"openedStationsCount",        Int,       &G::openedStationsCount,        0,         To(0),        kStationCount},
    {"_money",                     Text,      kMoney,                         190,       To(100),      kPrice,          {}, "money"},
    {"costBase",                   Text,      &G::costBase,                   10,        kKept,        kPrice},
    {"costCurrent",                Text,      &G::costCurrent,                10,        kKept,        kPrice,          RaisedTo(&G::costBase)},
    {"costProgression",            Float,     &G::costProgression,            1.08f,     kKept,        kProgression},
    {"costUpBasePrice",            Text,      &G::costUpBasePrice,            100,       kKept,        kPrice},
    {"costUpCurrentPrice",         Text,      &G::costUpCurrentPrice,         100,       kKept,        kPrice,          RaisedTo(&G::costUpBasePrice)},
    {"costUpProgression",          Float,     &G::costUpProgression,          1.2f,      kKept,        kProgression},
    {"upgradesCount",              Int,       &G::upgradesCount,              0,         To(0),        kUpgradeCount},
    {"speedTrainBase",             Float,     &G::speedTrainBase,             0.5f,      kKept,        kSpeed},
    {"speedTrainCurrent",          Float,     &G::speedTrainCurrent,          0,         kKept,        kSpeed,          RaisedTo(&G::speedTrainBase, kFreshIsBase)},
    {"speedTrainMax",              NotGlobal, &G::speedTrainMax,              0,         kKept,        kNoRange},
    {"speedTrainProgressionIndex", Float,     &G::speedTrainProgressionIndex, 0.033334f, kKept,        kSpeedStep},
    {"speedUpBasePrice",           Text,      &G::speedUpBasePrice,           100,       kKept,        kPrice},
    {"speedUpCurrentPrice",        Text,      &G::speedUpCurrentPrice,        100,       kKept,        kPrice,          RaisedTo(&G::speedUpBasePrice)},
    {"speedUpProgression",         Float,     &G::speedUpProgression,         1.2f,      kKept,        kProgression},
    {"intervalPassager",           Float,     &G::intervalPassager,           1.2f,      kKept,        kInterval},
    {"spreadPercent",              Float,     &G::spreadPercent,              1.5f,      kKept,        kSpread},
    {"loadSpeed",                  Float,     &G::loadSpeed,                  0.2f,      kKept,        kLoadSpeed},
    {"maxMoneyPerSec",             Text,      kMoneyPerSec,                   1,         To(1),        kPrice},
    {"lastSessionDate",            Date,      &G::lastSessionDate,            0,         kToNow,       kNoRange},
    {"maxOfflineSecBase",          Text,      &G::maxOfflineSecBase,          10800,     kKept,        kOfflineSeconds},
    {"maxOfflineSecCurrent",       Text,      &G::maxOfflineSecCurrent,       0,         kKept,        kOfflineSeconds, StartsAt(&G::maxOfflineSecBase)},
    {"maxOfflineSecPluseLevel",    Text,      &G::maxOfflineSecPluseLevel,    1620,      kKept,        kOfflineSeconds},
    {"maxPercentOfflineBase",      Float,     &G::maxPercentOfflineBase,      0.1f,      kKept,        kShare},
    {"maxPercentOfflineCurrent",   Float,     &G::maxPercentOfflineCurrent,   0,         kKept,        kShareCurrent,   StartsAt(&G::maxPercentOfflineBase)},
    {"maxPercentOfflinePluse",     Float,     &G::maxPercentOfflinePluse,     0.045f,    To(0.045f),   kShare},
    {"offlineUpBasePrice",         Text,      &G::offlineUpBasePrice,         100,       kKept,        kPrice},
    {"offlineUpCurPrice",          Text,      &G::offlineUpCurPrice,          0,         kKept,        kPrice,          StartsAt(&G::offlineUpBasePrice)},
    {"offlineUpPriceProgression",  Text,      &G::offlineUpPriceProgression,  2,         kKept,        kProgression},
    {"offlineLevel",               Int,       &G::offlineLevel,               1,         To(1),        kOfflineLevel},
    // Saved by SaveAndLoad beside the lines, and moved on by the level change itself.
    {"curLevelIndex",              NotGlobal, &G::curLevelIndex,              0,         kKept,        kNoRange},
    {"_currentLevelProgress",      NotGlobal, kProgress,                      0,         To(0),        kNoRange},
};
// clang-format on

// [SECTION] field access

/// A numeric field's value; ints and floats are exact in a double, text reads as 0.
double GetNumber(const Member& member, const GameData& data) {
    return std::visit(
        [&](auto m) -> double {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, DoubleProperty> || std::is_same_v<M, FloatProperty>) {
                return static_cast<double>((data.*m.get)());
            } else if constexpr (std::is_same_v<M, std::string GameData::*>) {
                return 0.0;
            } else {
                return static_cast<double>(data.*m);
            }
        },
        member);
}

/// Stores a number read for the field's own entry kind (or its own type), so the narrowing is
/// exact.
void SetNumber(const Member& member, GameData& data, double value) {
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, DoubleProperty>) {
                (data.*m.set)(value);
            } else if constexpr (std::is_same_v<M, FloatProperty>) {
                (data.*m.set)(static_cast<float>(value));
            } else if constexpr (!std::is_same_v<M, std::string GameData::*>) {
                using T = std::remove_reference_t<decltype(data.*m)>;
                data.*m = static_cast<T>(value);
            }
        },
        member);
}

const Row* FindField(std::string_view name) {
    for (const Row& row : kRows) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

const Row* FindKey(std::string_view key) {
    for (const Row& row : kRows) {
        if (row.Global() && row.Key() == key) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<std::string_view> Names(bool globalKeys) {
    std::vector<std::string_view> out;
    for (const Row& row : kRows) {
        if (!globalKeys) {
            out.push_back(row.name);
        } else if (row.Global()) {
            out.push_back(row.Key());
        }
    }
    return out;
}

}  // namespace

// [SECTION] fields by name

std::span<const std::string_view> SavedGlobals::Fields() {
    static const std::vector<std::string_view> names = Names(false);
    return names;
}

std::optional<SavedGlobals::Value> SavedGlobals::Get(std::string_view name, const GameData& data) {
    const Row* row = FindField(name);
    if (row == nullptr) {
        return std::nullopt;
    }
    return std::visit(
        [&](auto m) -> Value {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, DoubleProperty> || std::is_same_v<M, FloatProperty>) {
                return (data.*m.get)();
            } else {
                return data.*m;
            }
        },
        row->member);
}

bool SavedGlobals::Set(std::string_view name, GameData& data, const Value& value) {
    const Row* row = FindField(name);
    if (row == nullptr) {
        return false;
    }
    return std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, DoubleProperty> || std::is_same_v<M, FloatProperty>) {
                using T = std::invoke_result_t<decltype(m.get), const GameData&>;
                if (!std::holds_alternative<T>(value)) {
                    return false;
                }
                (data.*m.set)(std::get<T>(value));
            } else {
                using T = std::remove_reference_t<decltype(data.*m)>;
                if (!std::holds_alternative<T>(value)) {
                    return false;
                }
                data.*m = std::get<T>(value);
            }
            return true;
        },
        row->member);
}

std::span<const std::string_view> SavedGlobals::Keys() {
    static const std::vector<std::string_view> keys = Names(true);
    return keys;
}

std::optional<SavedRange> SavedGlobals::DomainOf(std::string_view key) {
    const Row* row = FindKey(key);
    if (row == nullptr || row->entry == Entry::Date) {
        return std::nullopt;
    }
    return row->domain;
}

std::optional<double> SavedGlobals::ValueOf(std::string_view key, const GameData& data) {
    const Row* row = FindKey(key);
    if (row == nullptr || row->entry == Entry::Date) {
        return std::nullopt;
    }
    return GetNumber(row->member, data);
}

// [SECTION] the save's use of the table

void SavedGlobals::Load(const SavedValueReader& read, GameData& data, const std::string& now) {
    for (const Row& row : kRows) {
        const double fresh =
            row.base && row.base->freshIsBase ? GetNumber(row.base->field, data) : row.fresh;
        switch (row.entry) {
            case Entry::Int:
                SetNumber(row.member, data,
                          read.Int(row.Key(), static_cast<int>(fresh), row.domain));
                break;
            case Entry::Float:
                SetNumber(row.member, data,
                          read.Float(row.Key(), static_cast<float>(fresh), row.domain));
                break;
            case Entry::Text:
                SetNumber(row.member, data, read.TextDouble(row.Key(), fresh, row.domain));
                break;
            case Entry::Date:
                data.*std::get<std::string GameData::*>(row.member) = read.Date(row.Key(), now);
                break;
            case Entry::NotGlobal:
                break;
        }
    }
}

std::optional<std::string> SavedGlobals::FirstProblem(const engine::PreferenceTable& table) {
    for (const Row& row : kRows) {
        const auto it = row.Global() ? table.find(row.Key()) : table.end();
        if (it == table.end()) {
            continue;
        }
        const engine::PreferenceValue& value = it->second;
        const std::string* text = std::get_if<std::string>(&value);
        std::optional<double> number;
        switch (row.entry) {
            case Entry::Int:
                if (const int* i = std::get_if<int>(&value)) {
                    number = *i;
                }
                break;
            case Entry::Float:
                if (const float* f = std::get_if<float>(&value)) {
                    number = *f;
                }
                break;
            case Entry::Text:
                number = text != nullptr ? SaveFormat::ReadDouble(*text) : std::nullopt;
                break;
            case Entry::Date:
                if (text == nullptr || !SaveFormat::ReadDate(*text)) {
                    return std::string(row.Key()) + ": not a date";
                }
                continue;
            case Entry::NotGlobal:
                continue;
        }
        if (!number) {
            return std::string(row.Key()) + ": not a number of its kind";
        }
        if (!row.domain.Contains(*number)) {
            return std::string(row.Key()) + ": " + SaveFormat::WriteDouble(*number) +
                   " is outside " + row.domain.Text();
        }
    }
    return std::nullopt;
}

void SavedGlobals::RaiseToBases(GameData& data) {
    for (const Row& row : kRows) {
        if (!row.base || !row.base->raised) {
            continue;
        }
        const double base = GetNumber(row.base->field, data);
        if (GetNumber(row.member, data) < base) {
            SetNumber(row.member, data, base);
        }
    }
}

void SavedGlobals::Save(engine::PreferencesStore& store, const GameData& data) {
    SavedValueWriter write(store);
    for (const Row& row : kRows) {
        const double value = GetNumber(row.member, data);
        switch (row.entry) {
            case Entry::Int:
                write.Int(row.Key(), static_cast<int>(value));
                break;
            case Entry::Float:
                write.Float(row.Key(), static_cast<float>(value));
                break;
            case Entry::Text:
                write.String(row.Key(), SaveFormat::WriteDouble(value));
                break;
            case Entry::Date:
                write.String(row.Key(), data.*std::get<std::string GameData::*>(row.member));
                break;
            case Entry::NotGlobal:
                break;
        }
    }
}

void SavedGlobals::ResetForNextLevel(GameData& data, const std::string& now) {
    for (const Row& row : kRows) {
        if (row.base) {
            SetNumber(row.member, data, GetNumber(row.base->field, data));
            continue;
        }
        switch (row.change.kind) {
            case LevelChange::ToValue:
                SetNumber(row.member, data, row.change.value);
                break;
            case LevelChange::ToNow:
                data.*std::get<std::string GameData::*>(row.member) = now;
                break;
            case LevelChange::Kept:
                break;
        }
    }
}

void SavedGlobals::DeleteKeys(engine::PreferencesStore& store) {
    for (std::string_view key : Keys()) {
        store.DeleteKey(key);
    }
}

}  // namespace game
