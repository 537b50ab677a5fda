#include "game/progress/SavedGlobals.h"

#include <limits>
#include <variant>
#include <vector>

#include "engine/prefs/PreferencesStore.h"
#include "game/metro/GameData.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SavedValueWriter.h"

namespace game {
namespace {

// [SECTION] the table

enum class Entry { Int, Float, Text, Date };

/// Money and the estimate are properties: their setters raise the change events.
struct Property {
    double (GameData::*get)() const;
    void (GameData::*set)(double);
};

using Field = std::variant<int GameData::*, float GameData::*, double GameData::*, Property,
                           std::string GameData::*>;

struct GlobalKey {
    std::string_view key;
    Entry entry;
    Field field;
    double fresh;
    /// The field whose value, loaded just before, is the fresh value instead of `fresh`.
    std::optional<Field> freshFrom;
    SavedRange domain;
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

const GlobalKey kGlobals[] = {
    {"MetroLevel", Entry::Int, &GameData::MetroLevel, 0, {}, kMetroLevel},
    {"metroUpBasePrice", Entry::Text, &GameData::metroUpBasePrice, 100, {}, kPrice},
    {"metroUpCurrentPrice", Entry::Text, &GameData::metroUpCurrentPrice, 100, {}, kPrice},
    {"metroUpProgression", Entry::Float, &GameData::metroUpProgression, 1.5f, {}, kProgression},
    {"openStationBasePrice", Entry::Text, &GameData::openStationBasePrice, 100, {}, kPrice},
    {"openStationCurrentPrice", Entry::Text, &GameData::openStationCurrentPrice, 100, {}, kPrice},
    {"openStationProgression",
     Entry::Text,
     &GameData::openStationProgression,
     1.5,
     {},
     kProgression},
    {"openedStationsCount", Entry::Int, &GameData::openedStationsCount, 0, {}, kStationCount},
    {"upgradesCount", Entry::Int, &GameData::upgradesCount, 0, {}, kUpgradeCount},
    {"money", Entry::Text, Property{&GameData::Money, &GameData::SetMoney}, 190, {}, kPrice},
    {"costBase", Entry::Text, &GameData::costBase, 10, {}, kPrice},
    {"costCurrent", Entry::Text, &GameData::costCurrent, 10, {}, kPrice},
    {"costProgression", Entry::Float, &GameData::costProgression, 1.08f, {}, kProgression},
    {"costUpBasePrice", Entry::Text, &GameData::costUpBasePrice, 100, {}, kPrice},
    {"costUpCurrentPrice", Entry::Text, &GameData::costUpCurrentPrice, 100, {}, kPrice},
    {"costUpProgression", Entry::Float, &GameData::costUpProgression, 1.2f, {}, kProgression},
    {"speedTrainBase", Entry::Float, &GameData::speedTrainBase, 0.5f, {}, kSpeed},
    {"speedTrainCurrent", Entry::Float, &GameData::speedTrainCurrent, 0, &GameData::speedTrainBase,
     kSpeed},
    {"speedTrainProgressionIndex",
     Entry::Float,
     &GameData::speedTrainProgressionIndex,
     0.033334f,
     {},
     kSpeedStep},
    {"speedUpBasePrice", Entry::Text, &GameData::speedUpBasePrice, 100, {}, kPrice},
    {"speedUpCurrentPrice", Entry::Text, &GameData::speedUpCurrentPrice, 100, {}, kPrice},
    {"speedUpProgression", Entry::Float, &GameData::speedUpProgression, 1.2f, {}, kProgression},
    {"intervalPassager", Entry::Float, &GameData::intervalPassager, 1.2f, {}, kInterval},
    {"spreadPercent", Entry::Float, &GameData::spreadPercent, 1.5f, {}, kSpread},
    {"loadSpeed", Entry::Float, &GameData::loadSpeed, 0.2f, {}, kLoadSpeed},
    {"maxMoneyPerSec",
     Entry::Text,
     Property{&GameData::MoneyPerSec, &GameData::SetMoneyPerSec},
     1,
     {},
     kPrice},
    {"lastSessionDate", Entry::Date, &GameData::lastSessionDate, 0, {}, kNoRange},
    {"maxOfflineSecBase", Entry::Text, &GameData::maxOfflineSecBase, 10800, {}, kOfflineSeconds},
    {"maxOfflineSecCurrent", Entry::Text, &GameData::maxOfflineSecCurrent, 0,
     &GameData::maxOfflineSecBase, kOfflineSeconds},
    {"maxOfflineSecPluseLevel",
     Entry::Text,
     &GameData::maxOfflineSecPluseLevel,
     1620,
     {},
     kOfflineSeconds},
    {"maxPercentOfflineBase", Entry::Float, &GameData::maxPercentOfflineBase, 0.1f, {}, kShare},
    {"maxPercentOfflineCurrent", Entry::Float, &GameData::maxPercentOfflineCurrent, 0,
     &GameData::maxPercentOfflineBase, kShareCurrent},
    {"maxPercentOfflinePluse", Entry::Float, &GameData::maxPercentOfflinePluse, 0.045f, {}, kShare},
    {"offlineUpBasePrice", Entry::Text, &GameData::offlineUpBasePrice, 100, {}, kPrice},
    {"offlineUpCurPrice", Entry::Text, &GameData::offlineUpCurPrice, 0,
     &GameData::offlineUpBasePrice, kPrice},
    {"offlineUpPriceProgression",
     Entry::Text,
     &GameData::offlineUpPriceProgression,
     2,
     {},
     kProgression},
    {"offlineLevel", Entry::Int, &GameData::offlineLevel, 1, {}, kOfflineLevel},
};

// [SECTION] field access

/// A numeric field's value; ints and floats are exact in a double.
double Get(const Field& field, const GameData& data) {
    return std::visit(
        [&](auto member) -> double {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, Property>) {
                return (data.*member.get)();
            } else if constexpr (std::is_same_v<M, std::string GameData::*>) {
                return 0.0;
            } else {
                return static_cast<double>(data.*member);
            }
        },
        field);
}

/// Stores a value read for the field's own entry kind, so the narrowing is exact.
void Set(const Field& field, GameData& data, double value) {
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, Property>) {
                (data.*member.set)(value);
            } else if constexpr (!std::is_same_v<M, std::string GameData::*>) {
                using T = std::remove_reference_t<decltype(data.*member)>;
                data.*member = static_cast<T>(value);
            }
        },
        field);
}

const GlobalKey* Find(std::string_view key) {
    for (const GlobalKey& k : kGlobals) {
        if (k.key == key) {
            return &k;
        }
    }
    return nullptr;
}

}  // namespace

// [SECTION] the table's users

std::span<const std::string_view> SavedGlobals::Keys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> out;
        for (const GlobalKey& k : kGlobals) {
            out.push_back(k.key);
        }
        return out;
    }();
    return keys;
}

std::optional<SavedRange> SavedGlobals::DomainOf(std::string_view key) {
    const GlobalKey* k = Find(key);
    if (k == nullptr || k->entry == Entry::Date) {
        return std::nullopt;
    }
    return k->domain;
}

std::optional<double> SavedGlobals::ValueOf(std::string_view key, const GameData& data) {
    const GlobalKey* k = Find(key);
    if (k == nullptr || k->entry == Entry::Date) {
        return std::nullopt;
    }
    return Get(k->field, data);
}

void SavedGlobals::Load(const SavedValueReader& read, GameData& data, const std::string& now) {
    for (const GlobalKey& k : kGlobals) {
        const double fresh = k.freshFrom ? Get(*k.freshFrom, data) : k.fresh;
        switch (k.entry) {
            case Entry::Int:
                Set(k.field, data, read.Int(k.key, static_cast<int>(fresh), k.domain));
                break;
            case Entry::Float:
                Set(k.field, data, read.Float(k.key, static_cast<float>(fresh), k.domain));
                break;
            case Entry::Text:
                Set(k.field, data, read.TextDouble(k.key, fresh, k.domain));
                break;
            case Entry::Date:
                data.*std::get<std::string GameData::*>(k.field) = read.Date(k.key, now);
                break;
        }
    }
}

void SavedGlobals::Save(engine::PreferencesStore& store, const GameData& data) {
    SavedValueWriter write(store);
    for (const GlobalKey& k : kGlobals) {
        const double value = Get(k.field, data);
        switch (k.entry) {
            case Entry::Int:
                write.Int(k.key, static_cast<int>(value));
                break;
            case Entry::Float:
                write.Float(k.key, static_cast<float>(value));
                break;
            case Entry::Text:
                write.String(k.key, SaveFormat::WriteDouble(value));
                break;
            case Entry::Date:
                write.String(k.key, data.*std::get<std::string GameData::*>(k.field));
                break;
        }
    }
}

}  // namespace game
