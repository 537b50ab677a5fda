/*
 * Turns the tuning JSON into the game's record and its two upgrade tables, refusing a file at its
 * first fault. The record is read through a table of names and member pointers, in one pass that
 * only reads and a second that only writes. The upgrade tables are built as new objects, checked
 * by their own rules and returned whole. Load runs the three readers one after another and turns a
 * thrown AssetError into a message, so a bad file does not keep the others from being read.
 */
#include "game/scenes/TuningAssets.h"

#include <variant>

#include "engine/assets/Assets.h"
#include "game/scenes/ColorText.h"

namespace game {
namespace {

using Member = std::variant<int GameData::*, float GameData::*, double GameData::*>;

// Ties a JSON key to the field it fills. The member's type also selects how the number is read, so
// a new plain number needs only one more row in the table below.
struct NumberField {
    const char* name;
    Member member;
};

// Every plain number of the record, in declaration order.
const NumberField kNumberFields[] = {
    {"MetroLevel", &GameData::MetroLevel},
    {"metroUpBasePrice", &GameData::metroUpBasePrice},
    {"metroUpCurrentPrice", &GameData::metroUpCurrentPrice},
    {"metroUpProgression", &GameData::metroUpProgression},
    {"openStationBasePrice", &GameData::openStationBasePrice},
    {"openStationCurrentPrice", &GameData::openStationCurrentPrice},
    {"openStationProgression", &GameData::openStationProgression},
    {"openedStationsCount", &GameData::openedStationsCount},
    {"costBase", &GameData::costBase},
    {"costCurrent", &GameData::costCurrent},
    {"costProgression", &GameData::costProgression},
    {"costUpBasePrice", &GameData::costUpBasePrice},
    {"costUpCurrentPrice", &GameData::costUpCurrentPrice},
    {"costUpProgression", &GameData::costUpProgression},
    {"upgradesCount", &GameData::upgradesCount},
    {"speedTrainBase", &GameData::speedTrainBase},
    {"speedTrainCurrent", &GameData::speedTrainCurrent},
    {"speedTrainMax", &GameData::speedTrainMax},
    {"speedTrainProgressionIndex", &GameData::speedTrainProgressionIndex},
    {"speedUpBasePrice", &GameData::speedUpBasePrice},
    {"speedUpCurrentPrice", &GameData::speedUpCurrentPrice},
    {"speedUpProgression", &GameData::speedUpProgression},
    {"intervalPassager", &GameData::intervalPassager},
    {"spreadPercent", &GameData::spreadPercent},
    {"loadSpeed", &GameData::loadSpeed},
    {"maxOfflineSecBase", &GameData::maxOfflineSecBase},
    {"maxOfflineSecCurrent", &GameData::maxOfflineSecCurrent},
    {"maxOfflineSecPluseLevel", &GameData::maxOfflineSecPluseLevel},
    {"maxPercentOfflineBase", &GameData::maxPercentOfflineBase},
    {"maxPercentOfflineCurrent", &GameData::maxPercentOfflineCurrent},
    {"maxPercentOfflinePluse", &GameData::maxPercentOfflinePluse},
    {"offlineUpBasePrice", &GameData::offlineUpBasePrice},
    {"offlineUpCurPrice", &GameData::offlineUpCurPrice},
    {"offlineUpPriceProgression", &GameData::offlineUpPriceProgression},
    {"offlineLevel", &GameData::offlineLevel},
    {"curLevelIndex", &GameData::curLevelIndex},
};

// Keys that ReadGameData reads by hand and stores outside the number table. They are listed here
// so that the unknown-member check lets them through; a key added there must be added here as
// well.
constexpr const char* kPropertyFields[] = {"_money", "maxMoneyPerSec", "lastSessionDate",
                                           "_currentLevelProgress"};

bool IsKnownGameDataKey(std::string_view key) {
    for (const NumberField& f : kNumberFields) {
        if (key == f.name) {
            return true;
        }
    }
    for (const char* name : kPropertyFields) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

// Catches only keys that should not be there; a missing one shows up when its array is read.
void RejectUnknown(const engine::JsonReader& root, std::initializer_list<std::string_view> known) {
    for (const auto& item : root.Json().items()) {
        bool found = false;
        for (std::string_view k : known) {
            found = found || item.key() == k;
        }
        if (!found) {
            // Failing through the member's own reader makes the error name that field and not just
            // the file.
            root[item.key()].Fail("unknown member");
        }
    }
}

// Applies read to the elements in order, so an empty array gives an empty vector. T has to be
// named by the caller, as it cannot be deduced from the arguments.
template <class T, class Read>
std::vector<T> ReadArray(const engine::JsonReader& array, Read read) {
    std::vector<T> out;
    for (const engine::JsonReader& e : array.Elements()) {
        out.push_back(read(e));
    }
    return out;
}

std::vector<int> Ints(const engine::JsonReader& a) {
    return ReadArray<int>(a, [](const engine::JsonReader& e) { return e.Int(); });
}
std::vector<float> Floats(const engine::JsonReader& a) {
    return ReadArray<float>(a, [](const engine::JsonReader& e) { return e.Float(); });
}
std::vector<engine::Color> Colors(const engine::JsonReader& a) {
    return ReadArray<engine::Color>(a,
                                    [](const engine::JsonReader& e) { return ColorText::Read(e); });
}

/// The table's own length rules, reported at the array they name.
template <class Table>
void CheckTable(const engine::JsonReader& root, const Table& table) {
    // Problem() gives an empty text for a good table and otherwise "array: reason", a shape the
    // split below relies on.
    const std::string problem = table.Problem();
    if (problem.empty()) {
        return;
    }
    // For "TrainColor: too short" the colon is at 10, so the array is "TrainColor"; the reason
    // starts at 12, past the colon and the space.
    const std::string array = problem.substr(0, problem.find(':'));
    root[array].Fail(problem.substr(problem.find(':') + 2));
}

}  // namespace

// Checks the keys, reads all values into locals and only then touches the record. Load fills the
// live context through this method, so a read added after the first write would let a fault leave
// the record half changed.
void TuningAssets::ReadGameData(const engine::JsonReader& root, GameData& data) {
    for (const auto& item : root.Json().items()) {
        if (!IsKnownGameDataKey(item.key())) {
            root[item.key()].Fail("unknown member");
        }
    }
    // Read everything first, so a fault leaves the record as it was.
    std::vector<double> values;  // ints and floats are exact in a double
    // Values are pushed in the order of kNumberFields, and the second pass finds them again by
    // position; both loops must visit the same rows.
    for (const NumberField& f : kNumberFields) {
        const engine::JsonReader r = root[f.name];
        // The visit turns the stored member pointer back into its real type, and that type picks
        // Int, Float or Double at compile time. The record itself is not used here, only its type.
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(std::declval<GameData&>().*member)>;
                if constexpr (std::is_same_v<T, int>) {
                    values.push_back(r.Int());
                } else if constexpr (std::is_same_v<T, float>) {
                    values.push_back(r.Float());
                } else {
                    values.push_back(r.Double());
                }
            },
            f.member);
    }
    const double money = root.Double("_money");
    const double perSec = root.Double("maxMoneyPerSec");
    const std::string lastSession = root.String("lastSessionDate", "");
    // A file without this member gives a progress of 0.
    const float progress = root.Float("_currentLevelProgress", 0.0f);

    // No JSON is read from here on, so a malformed file can no longer interrupt the writing.
    std::size_t i = 0;
    for (const NumberField& f : kNumberFields) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(data.*member)>;
                // The cast restores the field's own type: an int 3 was kept as 3.0 and is stored
                // as 3 again.
                data.*member = static_cast<T>(values[i]);
            },
            f.member);
        ++i;
    }
    // These values go through the record's setters where it has them, and by then the plain
    // numbers are already in place.
    data.SetMoney(money);
    data.SetMoneyPerSec(perSec);
    data.lastSessionDate = lastSession;
    data.SetCurrentLevelProgress(progress);
}

UpgradeStationData TuningAssets::ReadStationTable(const engine::JsonReader& root) {
    RejectUnknown(root, {"StationUpgradeMultiplier", "PassengerColor", "BasicIncomeMultiplier",
                         "StationScale"});
    // C++ does not fix the order in which these arguments are evaluated, so with two broken arrays
    // either one may be the one reported.
    UpgradeStationData table(Ints(root["StationUpgradeMultiplier"]), Colors(root["PassengerColor"]),
                             Ints(root["BasicIncomeMultiplier"]), Floats(root["StationScale"]));
    // The check comes before the return, so a table that breaks its length rules never reaches the
    // caller.
    CheckTable(root, table);
    return table;
}

// Follows the same steps as the station table: unknown keys, arrays, then length rules.
UpgradeTrainData TuningAssets::ReadTrainTable(const engine::JsonReader& root) {
    RejectUnknown(root, {"TrainUpgradeMultiplier", "TrainColor", "SpeedMultiplier"});
    UpgradeTrainData table(Ints(root["TrainUpgradeMultiplier"]), Colors(root["TrainColor"]),
                           Ints(root["SpeedMultiplier"]));
    CheckTable(root, table);
    return table;
}

std::vector<std::string> TuningAssets::Load(GameContext& context) {
    std::vector<std::string> errors;
    // Only AssetError is caught; another exception leaves Load. A reader stops at its first fault,
    // so a file adds at most one message and the list holds three at the most.
    auto attempt = [&](auto load) {
        try {
            load();
        } catch (const engine::AssetError& e) {
            errors.emplace_back(e.what());
        }
    };
    // This reader writes straight into the context and depends on its own two passes to leave it
    // unchanged on a fault.
    attempt([&] { ReadGameData(engine::Assets::ReadJson(kGameDataAsset), context.gameData); });
    attempt([&] {
        // The assignment happens only once the reader has returned, so a throw leaves the previous
        // table standing.
        context.upgradeStationData = ReadStationTable(engine::Assets::ReadJson(kStationTableAsset));
    });
    attempt([&] {
        context.upgradeTrainData = ReadTrainTable(engine::Assets::ReadJson(kTrainTableAsset));
    });
    return errors;
}

}  // namespace game
