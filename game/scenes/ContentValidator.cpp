// [SECTION] problem text
// [SECTION] level rules
// [SECTION] files
#include "game/scenes/ContentValidator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/audio/AudioClip.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/metro/UpgradeStationData.h"
#include "game/progress/SaveFormat.h"
#include "game/scenes/LevelIndex.h"
#include "game/scenes/TuningAssets.h"
#include "game/shell/AudioClipsStorage.h"
#include "game/shell/ShellSettings.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/attribution/AttributionSettings.h"
#include "sdk/consent/ConsentSettings.h"
#include "sdk/events/EventsSettings.h"
#include "sdk/revenue/RevenueSettings.h"
#include "sdk/setup/SdkSettings.h"
#include "sdk/social/SocialSettings.h"

namespace game {
namespace {

// [SECTION] problem text

std::string Problem(const std::string& file, const std::string& field, const std::string& reason) {
    // With a field the text reads "a.json: lines: reason"; without one the middle part and its
    // colon drop out, as in "a.json: reason".
    return field.empty() ? file + ": " + reason : file + ": " + field + ": " + reason;
}

// Compared with a squared length, which spares a square root; the distance it stands for is its
// root, about 0.00001 in map units.
constexpr float kSamePositionSqr = 9.99999944e-11f;

// [SECTION] level rules

void CheckLines(const LevelMap& map, std::vector<std::string>& out) {
    // A level without lines is reported but not cut short: the later checks still run and may
    // report the same map again, for example each station as being on no line.
    if (map.lines.empty()) {
        out.push_back(Problem(map.file, "lines", "a level needs at least one line"));
    }
    for (const LevelMap::Line& line : map.lines) {
        if (line.points.size() < 2) {
            out.push_back(
                Problem(map.file, line.field + ".points",
                        std::to_string(line.points.size()) + " points; a line needs at least 2"));
        }
        // Holds the station indices met on this line only, so lines may share a station but one
        // line may not repeat it. The second value from insert is false for an index already
        // there; points that are no station skip the set.
        std::set<int> seen;
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            const LevelMap::Point& p = line.points[i];
            if (p.IsStation() && !seen.insert(p.station).second) {
                out.push_back(Problem(map.file, p.field,
                                      "station \"" +
                                          map.stations[static_cast<std::size_t>(p.station)].id +
                                          "\" is already on this line"));
            }
            // The first point has no neighbour before it. Only neighbouring points are compared,
            // so a line may pass the same place again later; two in a row would make a segment of
            // practically no length.
            if (i > 0) {
                const engine::Vector2 a = map.PositionOf(line.points[i - 1]);
                const engine::Vector2 b = map.PositionOf(p);
                const engine::Vector3 d = engine::Vector3(b) - engine::Vector3(a);
                if (d.SqrMagnitude() < kSamePositionSqr) {
                    out.push_back(
                        Problem(map.file, p.field, "at the same position as the point before it"));
                }
            }
        }
    }
}

// Checks each station's own numbers, then whether a line refers to it by its index in
// map.stations. trains may be null.
void CheckStations(const LevelMap& map, const UpgradeTrainData* trains,
                   std::vector<std::string>& out) {
    for (std::size_t i = 0; i < map.stations.size(); ++i) {
        const LevelMap::Station& s = map.stations[i];
        // Written as "not above 0" so that NaN, for which the comparison is false, is refused as
        // well.
        if (!(s.multiStationIndex > 0.0f)) {
            out.push_back(Problem(map.file, s.field + ".multiStationIndex", "must be above 0"));
        }
        // Levels count from 0, so the highest start allowed is one below the count: a table of 10
        // levels takes 0 to 9. Without a table kMaxLevels is the bound, so a level can be checked
        // on its own.
        const int levels = trains != nullptr ? trains->LevelCount() : UpgradeTrainData::kMaxLevels;
        if (s.trainStartLevel < 0 || s.trainStartLevel >= levels) {
            out.push_back(Problem(map.file, s.field + ".trainStartLevel",
                                  "must be 0 to " + std::to_string(levels - 1)));
        }
        bool onLine = false;
        for (const LevelMap::Line& line : map.lines) {
            for (const LevelMap::Point& p : line.points) {
                onLine = onLine || p.station == static_cast<int>(i);
            }
        }
        if (!onLine) {
            out.push_back(Problem(map.file, s.field, "station \"" + s.id + "\" is on no line"));
        }
    }
}

void CheckOpenStations(const LevelMap& map, std::vector<std::string>& out) {
    std::vector<int> open;
    for (std::size_t i = 0; i < map.stations.size(); ++i) {
        if (map.stations[i].open) {
            open.push_back(static_cast<int>(i));
        }
    }
    if (open.size() != 2) {
        out.push_back(Problem(
            map.file, "stations",
            std::to_string(open.size()) + " stations open at the start; exactly 2 must be"));
        // The search below reads open[0] and open[1], so it must not run with fewer than two
        // entries; with three or more it would test just the first two.
        return;
    }
    for (const LevelMap::Line& line : map.lines) {
        int count = 0;
        for (const LevelMap::Point& p : line.points) {
            count += p.station == open[0] || p.station == open[1] ? 1 : 0;
        }
        if (count == 2) {
            return;
        }
    }
    out.push_back(Problem(map.file, "stations",
                          "the two open stations share no line, so no train could run"));
}

// An opening station gives first trains only to its own `Line`, the last line listing it. A line
// met by other lines at several interchanges can be reached from two of them before its own
// stations open; unless it is the line of each of them (or starts with its train), the second of
// them may leave it with two open stations and no train until the level is next loaded.
void CheckInterchangeLines(const LevelMap& map, std::vector<std::string>& out) {
    // Both tables are indexed by station. lastLine ends as the highest index of a line listing the
    // station, and -1 marks one not met yet; lineCount is the number of different lines listing
    // it.
    std::vector<int> lastLine(map.stations.size(), -1);
    std::vector<int> lineCount(map.stations.size(), 0);
    for (std::size_t l = 0; l < map.lines.size(); ++l) {
        for (const LevelMap::Point& p : map.lines[l].points) {
            if (p.IsStation() && lastLine[p.station] != static_cast<int>(l)) {
                lastLine[p.station] = static_cast<int>(l);
                ++lineCount[p.station];
            }
        }
    }
    for (std::size_t l = 0; l < map.lines.size(); ++l) {
        const LevelMap::Line& line = map.lines[l];
        int open = 0;
        std::vector<int> interchanges;
        for (const LevelMap::Point& p : line.points) {
            if (p.IsStation()) {
                open += map.stations[p.station].open ? 1 : 0;
                if (lineCount[p.station] > 1) {
                    interchanges.push_back(p.station);
                }
            }
        }
        // A line is let through if it starts with two open stations, or if fewer than two of its
        // stations are shared, since the order of the lines then cannot set two interchanges
        // against each other.
        if (open >= 2 || interchanges.size() < 2) {
            continue;
        }
        // Each shared station that belongs to another line gives its own problem. A line at index
        // 1 whose shared stations have lastLine 1 and 3 gets one, naming the line at index 3;
        // moved to the end of the list, it owns both and gets none.
        for (const int s : interchanges) {
            if (lastLine[s] != static_cast<int>(l)) {
                out.push_back(Problem(
                    map.file, line.field,
                    "meets other lines at several stations, but \"" + map.stations[s].id +
                        "\" belongs to " + map.lines[lastLine[s]].field +
                        " (the last line listing it): opened from there it may leave this line "
                        "without a train; list this line after the others it meets"));
            }
        }
    }
}

// [SECTION] files

std::string ReadText(const std::filesystem::path& path) {
    // The error-code form makes a missing path return false instead of throwing filesystem_error,
    // so the failure leaves as the AssetError that callers catch. A folder is not a regular file
    // and ends here too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw engine::AssetError(path.generic_string(), "", "no such file");
    }
    // Binary mode keeps the bytes unchanged: CheckSounds hands this text to the audio decoder, and
    // the line-end translation of some platforms would damage it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw engine::AssetError(path.generic_string(), "", "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::JsonReader ReadFile(const std::filesystem::path& path) {
    return engine::JsonReader::Parse(ReadText(path), path.generic_string());
}

/// What the game reads a content file as.
enum class Kind {
    Other,
    Level,
    LevelIndex,
    GameData,
    StationTable,
    TrainTable,
    AudioClips,
    Shell,
    AdNetwork,
    Consent,
    Tarnwick,
    Events,
    Analytics,
    Attribution,
    Revenue,
    Social
};

/// The game's assets with fixed names, as "folder/name" below the asset root.
const std::pair<std::string_view, Kind> kFixedAssets[] = {
    {TuningAssets::kGameDataAsset, Kind::GameData},
    {TuningAssets::kStationTableAsset, Kind::StationTable},
    {TuningAssets::kTrainTableAsset, Kind::TrainTable},
    {AudioClipsStorage::kDefaultAsset, Kind::AudioClips},
    {ShellSettings::kDefaultAsset, Kind::Shell},
    {LevelIndex::kAsset, Kind::LevelIndex},
    {adnet::AdNetworkSettings::kAssetName, Kind::AdNetwork},
    {consentsvc::ConsentSettings::kAssetName, Kind::Consent},
    {Tarnwick::TarnwickCustomSettings::kAssetName, Kind::Tarnwick},
    {"sdk/events", Kind::Events},
    {"sdk/analytics", Kind::Analytics},
    {"sdk/attribution", Kind::Attribution},
    {"sdk/revenue", Kind::Revenue},
    {"sdk/social", Kind::Social},
};

/// A file with the name of one of the game's fixed assets is that asset, whatever it holds (an
/// empty shell.json is a broken shell.json); any other file is known by its members.
Kind KindOf(const std::filesystem::path& path, const engine::JsonReader& root) {
    // The last folder and the file name without its extension form the key:
    // "content/sdk/events.json" gives "sdk/events". Folders further up do not count, so a copy of
    // the assets elsewhere is recognised too.
    const std::string name = (path.parent_path().filename() / path.stem()).generic_string();
    for (const auto& [asset, kind] : kFixedAssets) {
        if (name == asset) {
            return kind;
        }
    }
    if (!root.Json().is_object()) {
        return Kind::Other;
    }
    // Tested in this order, and the first member present decides: a file with both "lines" and
    // "levels" counts as a level map. Three members lead to GameData, so a file with just one of
    // them is still recognised.
    const std::pair<const char*, Kind> byMember[] = {
        {"lines", Kind::Level},
        {"levels", Kind::LevelIndex},
        {"StationUpgradeMultiplier", Kind::StationTable},
        {"TrainUpgradeMultiplier", Kind::TrainTable},
        {"costBase", Kind::GameData},
        {"MetroLevel", Kind::GameData},
        {"_money", Kind::GameData},
        {"privacyPolicyUrl", Kind::Shell},
        {"ambient", Kind::AudioClips},
        {"mediationAppKey", Kind::Tarnwick},
    };
    for (const auto& [member, kind] : byMember) {
        if (root.Has(member)) {
            return kind;
        }
    }
    return Kind::Other;
}

// What the reading pass gathers for CheckCollected, which runs afterwards because some rules need
// several files at once. The pointers in gameData belong to records; each record has its own
// allocation, so they stay valid while that vector grows.
struct Collected {
    std::vector<LevelMap> levels;
    std::vector<std::pair<std::string, GameData*>> gameData;
    std::unique_ptr<UpgradeTrainData> trains;
    std::vector<std::unique_ptr<GameData>> records;
    std::set<std::filesystem::path> seenLevels;
};

void AddLevel(const std::filesystem::path& path, Collected& c, std::vector<std::string>& out) {
    // weakly_canonical gives one key for different spellings of a path, such as
    // "levels/../levels/a.json" and "levels/a.json". A level reached both through the index and by
    // a folder search is thus read once; read twice, its line names would be reported as
    // duplicates of themselves.
    const std::filesystem::path key = std::filesystem::weakly_canonical(path);
    if (!c.seenLevels.insert(key).second) {
        return;
    }
    try {
        c.levels.push_back(LevelMap::Read(ReadFile(path)));
    } catch (const engine::AssetError& e) {
        // The key stays in seenLevels after a failure, so a broken level is reported once, and the
        // caller goes on with its next file.
        out.emplace_back(e.what());
    }
}

/// Every sound the clips asset names must be a file below `assetRoot` that decodes: the game
/// would play a missing or broken one as silence.
void CheckSounds(const engine::JsonReader& asset, const std::filesystem::path& assetRoot,
                 std::vector<std::string>& out) {
    // An error thrown while the names are read goes up to the caller; the try below covers one
    // clip at a time, so one bad sound does not hide the next.
    for (const AudioClipsStorage::ClipFile& clip : AudioClipsStorage::ReadFileNames(asset)) {
        const std::string field = asset[clip.member].Path();
        try {
            const std::filesystem::path path = engine::Assets::PathOf(clip.file, assetRoot);
            const std::string bytes = ReadText(path);
            const std::span<const std::uint8_t> data(
                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            std::string error;  // "<file>: <reason>"
            if (engine::AudioClip::Decode(clip.file, data, &error) == nullptr) {
                out.push_back(Problem(asset.File(), field, error));
            }
        } catch (const engine::AssetError& e) {
            out.push_back(Problem(asset.File(), field, clip.file + ": " + e.Reason()));
        }
    }
}

/// Reads one asset of a known kind into `c` (records and tables) or checks it on the spot.
/// `assetRoot` is the folder its sound names are relative to.
void CheckAsset(Kind kind, const engine::JsonReader& root, const std::filesystem::path& assetRoot,
                Collected& c, std::vector<std::string>& out) {
    // The settings and the station table are read only so that a reader's AssetError reaches the
    // caller; their results are dropped. Game data and the train table are kept in c for the later
    // checks.
    switch (kind) {
        case Kind::GameData:
            c.records.push_back(std::make_unique<GameData>());
            // If this throws, the record stays in records but gets no entry in gameData, so
            // half-read values are not checked and the file yields one problem.
            TuningAssets::ReadGameData(root, *c.records.back());
            c.gameData.emplace_back(root.File(), c.records.back().get());
            break;
        case Kind::StationTable:
            TuningAssets::ReadStationTable(root);
            break;
        case Kind::TrainTable:
            c.trains = std::make_unique<UpgradeTrainData>(TuningAssets::ReadTrainTable(root));
            break;
        case Kind::AudioClips:
            CheckSounds(root, assetRoot, out);
            break;
        case Kind::Shell:
            ShellSettings::Read(root);
            break;
        case Kind::AdNetwork:
            adnet::AdNetworkSettings::Read(root);
            break;
        case Kind::Consent:
            consentsvc::ConsentSettings::Read(root);
            break;
        case Kind::Tarnwick:
            Tarnwick::TarnwickCustomSettings::Read(root);
            break;
        case Kind::Events:
            sdk::events::EventsSettings::FromJson(root);
            break;
        case Kind::Analytics:
            sdk::analytics::AnalyticsSettings::FromJson(root);
            break;
        case Kind::Attribution:
            sdk::attribution::AttributionSettings::FromJson(root);
            break;
        case Kind::Revenue:
            sdk::revenue::RevenueSettings::FromJson(root);
            break;
        case Kind::Social:
            sdk::social::SocialSettings::FromJson(root);
            break;
        case Kind::Level:
        case Kind::LevelIndex:
        case Kind::Other:
            break;  // read by the callers, which know where the files are
    }
}

/// `named`: the file was given by name, so a file of another kind is a problem; files found in a
/// folder search may be assets the game does not read as content (images) and are passed over.
void Classify(const std::filesystem::path& path, bool named, Collected& c,
              std::vector<std::string>& out) {
    try {
        // The file is parsed before its kind is known, so one that fails to parse is reported even
        // when a folder search found it. The catch below ends the work on this file only.
        const engine::JsonReader root = ReadFile(path);
        const Kind kind = KindOf(path, root);
        if (kind == Kind::Level) {
            AddLevel(path, c, out);
        } else if (kind == Kind::LevelIndex) {
            for (const std::string& name : LevelIndex::Read(root)) {
                // The index names levels without folder or extension: "levels/index.json" naming
                // "a" leads to "levels/a.json". A missing one is reported against the index, and
                // the remaining names are still read.
                const std::filesystem::path level = path.parent_path() / (name + ".json");
                if (!std::filesystem::exists(level)) {
                    out.push_back(Problem(root.File(), "levels",
                                          "no level map \"" + level.generic_string() + "\""));
                    continue;
                }
                AddLevel(level, c, out);
            }
        } else if (kind != Kind::Other) {
            // Sound names are relative to the folder that holds the tuning folder.
            CheckAsset(kind, root, path.parent_path().parent_path(), c, out);
        } else if (named) {
            root.Fail("neither a level map, the level index nor a tuning asset");
        }
    } catch (const engine::AssetError& e) {
        out.emplace_back(e.what());
    }
}

// Checks the game data, then each level, then the line names across levels. It runs once the
// reading is over, so the train table is there whatever order the files came in; if none was read,
// c.trains is null and CheckStations uses its own bound. Problems already in out stay in front.
std::vector<std::string> CheckCollected(Collected& c, std::vector<std::string> out) {
    for (const auto& [file, data] : c.gameData) {
        for (std::string& p : ContentValidator::CheckGameData(*data, file)) {
            out.push_back(std::move(p));
        }
    }
    for (const LevelMap& map : c.levels) {
        for (std::string& p : ContentValidator::CheckLevel(map, c.trains.get())) {
            out.push_back(std::move(p));
        }
    }
    for (std::string& p : ContentValidator::CheckUniqueLineNames(c.levels)) {
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

std::vector<std::string> ContentValidator::CheckLevel(const LevelMap& map,
                                                      const UpgradeTrainData* trains) {
    std::vector<std::string> out;
    if (!(map.cameraBounds.width > 0.0f && map.cameraBounds.height > 0.0f)) {
        out.push_back(Problem(map.file, "camera.bounds", "width and height must be above 0"));
    }
    CheckLines(map, out);
    CheckStations(map, trains, out);
    CheckOpenStations(map, out);
    CheckInterchangeLines(map, out);
    return out;
}

std::vector<std::string> ContentValidator::CheckUniqueLineNames(const std::vector<LevelMap>& maps) {
    std::vector<std::string> out;
    std::map<std::string, std::string> firstUse;  // name → "file: field"
    for (const LevelMap& map : maps) {
        for (const LevelMap::Line& line : map.lines) {
            if (line.name.empty()) {
                out.push_back(Problem(map.file, line.field + ".name", "a line needs a name"));
                // An unnamed line stays out of the map, otherwise two of them would also be
                // reported as duplicates of each other.
                continue;
            }
            const std::string here = map.file + ": " + line.field + ".name";
            // emplace leaves an existing entry alone, so firstUse keeps the first place: with one
            // name used three times, the second and third are both reported against the first.
            auto [it, inserted] = firstUse.emplace(line.name, here);
            if (!inserted) {
                out.push_back(
                    Problem(map.file, line.field + ".name",
                            "\"" + line.name + "\" is already the name of " + it->second));
            }
        }
    }
    return out;
}

std::vector<std::string> ContentValidator::CheckGameData(const GameData& d,
                                                         const std::string& file) {
    std::vector<std::string> out;
    const auto require = [&](bool ok, const char* field, const std::string& reason) {
        if (!ok) {
            out.push_back(Problem(file, field, reason));
        }
    };
    // The comparisons are false for NaN, so every kind also refuses a value that is not a number.
    const auto above0 = [&](double v, const char* field) {
        // isfinite also refuses infinity, which would pass the comparison with 0.
        require(std::isfinite(v) && v > 0.0, field, "must be above 0");
    };
    const auto notNegative = [&](double v, const char* field) {
        require(std::isfinite(v) && v >= 0.0, field, "must not be negative");
    };
    const auto share = [&](double v, const char* field) {
        // Needs no isfinite: infinity fails the upper bound and NaN fails both.
        require(v >= 0.0 && v <= 1.0, field, "must be 0 to 1");
    };
    const auto count = [&](int v, const char* field, int lowest) {
        // Both ends are included; offlineLevel is the one counter below that starts at 1, the
        // others start at 0.
        require(v >= lowest && v <= kMaxCount, field,
                "must be " + std::to_string(lowest) + " to " + std::to_string(kMaxCount));
    };

    // Counters and levels.
    count(d.MetroLevel, "MetroLevel", 0);
    count(d.openedStationsCount, "openedStationsCount", 0);
    count(d.upgradesCount, "upgradesCount", 0);
    count(d.offlineLevel, "offlineLevel", 1);
    count(d.curLevelIndex, "curLevelIndex", 0);
    // Money is spent and earned, never owed.
    notNegative(d.Money(), "_money");
    notNegative(d.MoneyPerSec(), "maxMoneyPerSec");
    // A price of 0 makes an upgrade free for ever; a progression of 0 or less does the same
    // after one purchase, or turns prices negative.
    above0(d.metroUpBasePrice, "metroUpBasePrice");
    above0(d.metroUpCurrentPrice, "metroUpCurrentPrice");
    above0(d.metroUpProgression, "metroUpProgression");
    above0(d.openStationBasePrice, "openStationBasePrice");
    above0(d.openStationCurrentPrice, "openStationCurrentPrice");
    above0(d.openStationProgression, "openStationProgression");
    above0(d.costUpBasePrice, "costUpBasePrice");
    above0(d.costUpCurrentPrice, "costUpCurrentPrice");
    above0(d.costUpProgression, "costUpProgression");
    above0(d.speedUpBasePrice, "speedUpBasePrice");
    above0(d.speedUpCurrentPrice, "speedUpCurrentPrice");
    above0(d.speedUpProgression, "speedUpProgression");
    above0(d.offlineUpBasePrice, "offlineUpBasePrice");
    above0(d.offlineUpCurPrice, "offlineUpCurPrice");
    above0(d.offlineUpPriceProgression, "offlineUpPriceProgression");
    // Income and speed: without them nothing earns or moves.
    above0(d.costBase, "costBase");
    above0(d.costCurrent, "costCurrent");
    above0(d.costProgression, "costProgression");
    above0(d.speedTrainBase, "speedTrainBase");
    above0(d.speedTrainCurrent, "speedTrainCurrent");
    above0(d.speedTrainProgressionIndex, "speedTrainProgressionIndex");
    require(d.speedTrainMax >= d.speedTrainBase, "speedTrainMax",
            "must not be below speedTrainBase");
    // Passengers.
    above0(d.intervalPassager, "intervalPassager");
    notNegative(d.spreadPercent, "spreadPercent");
    notNegative(d.loadSpeed, "loadSpeed");
    // Offline earnings: times in seconds, shares of the income.
    notNegative(d.maxOfflineSecBase, "maxOfflineSecBase");
    notNegative(d.maxOfflineSecCurrent, "maxOfflineSecCurrent");
    notNegative(d.maxOfflineSecPluseLevel, "maxOfflineSecPluseLevel");
    share(d.maxPercentOfflineBase, "maxPercentOfflineBase");
    share(d.maxPercentOfflineCurrent, "maxPercentOfflineCurrent");
    share(d.maxPercentOfflinePluse, "maxPercentOfflinePluse");
    share(d.CurrentLevelProgress(), "_currentLevelProgress");
    // The empty string is tested first, so ReadDate is called only for a date that is set, and
    // what it can read decides which dates are valid.
    require(d.lastSessionDate.empty() || SaveFormat::ReadDate(d.lastSessionDate).has_value(),
            "lastSessionDate", "must be empty or a UTC time such as \"2026-12-23T04:11:51Z\"");
    return out;
}

// Lists the files first, then classifies each and checks what was collected. The flag beside each
// path records whether the caller named it, which decides in Classify whether an unknown kind is a
// problem.
std::vector<std::string> ContentValidator::ValidatePaths(
    const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> out;
    std::vector<std::pair<std::filesystem::path, bool>> files;  // path, named
    for (const std::filesystem::path& path : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec)) {
                if (entry.is_regular_file() && entry.path().extension() == ".json") {
                    found.push_back(entry.path());
                }
            }
            std::sort(found.begin(), found.end());  // a stable report whatever the file system
            for (auto& f : found) {
                files.emplace_back(std::move(f), false);
            }
        } else {
            // A path that does not exist also lands here, since is_directory is false for it;
            // ReadText then reports it as "no such file".
            files.emplace_back(path, true);
        }
    }
    // Tables before levels, so train start levels are checked against the train table.
    auto isTuning = [](const std::filesystem::path& p) {
        return p.parent_path().filename() == "tuning";
    };
    // A stable sort keeps the order within each group: levels/a, tuning/b, levels/c becomes
    // tuning/b, levels/a, levels/c.
    std::stable_sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
        return isTuning(a.first) && !isTuning(b.first);
    });
    Collected c;
    for (const auto& [file, named] : files) {
        Classify(file, named, c, out);
    }
    return CheckCollected(c, std::move(out));
}

// Checks the assets under the engine's asset root by their fixed names, so no kind has to be
// worked out, and ends in the same CheckCollected as ValidatePaths. Files that no fixed name or
// index entry leads to are not looked at.
std::vector<std::string> ContentValidator::ValidateAssetRoot() {
    std::vector<std::string> out;
    Collected c;
    for (const auto& [asset, kind] : kFixedAssets) {
        try {
            const engine::JsonReader root = engine::Assets::ReadJson(asset);
            if (kind != Kind::LevelIndex) {
                CheckAsset(kind, root, engine::Assets::Root(), c, out);
                continue;
            }
            for (const std::string& name : LevelIndex::Read(root)) {
                // An inner try, so one broken level does not cost the rest of the index; an error
                // in the index itself goes to the outer catch, and the loop moves on to the next
                // asset.
                try {
                    c.levels.push_back(
                        LevelMap::Read(engine::Assets::ReadJson(LevelIndex::kFolder + name)));
                } catch (const engine::AssetError& e) {
                    out.emplace_back(e.what());
                }
            }
        } catch (const engine::AssetError& e) {
            out.emplace_back(e.what());
        }
    }
    return CheckCollected(c, std::move(out));
}

}  // namespace game
