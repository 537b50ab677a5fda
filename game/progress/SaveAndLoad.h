// SaveAndLoad — keeps the player's progress in the preferences store.
//
// What is kept: the tutorial step, the level index, six strings per line of the current level
// (open points, trains, station levels, station prices, train levels, trains per line) and the
// economy of GameData. Loading runs once at the start of the game scene (the game manager's
// start-up); saving runs when the application pauses, loses focus or quits, on a level change,
// on the tuning panel's apply, every 30 s of play and at the end of a frame in which something
// was bought or upgraded. The key names and the per-line strings are the save format:
//
//   per line N, one entry per point in line order:
//     N                 "1" open, "0" closed
//     N+"Train"         "1" open station with trains, else "0"
//     N+"StationLevel"  station level digit of an open station, else "0"
//     N+"StationPrice"  price of an open station followed by "/", else "0/"
//     N+"TrainsLevel"   train level digit of an open station with trains, else "0"
//     N+"TrainsOnLine"  how many of the station's trains run on this line, one digit, else "0"
//   doubles as SaveFormat text, floats and ints as the store's own entries, dates ISO 8601 UTC.
//
// "TrainsOnLine" came later than the other five: a station listed on several lines (an
// interchange) owns one train flag, and without the count it got a train on every line with two
// open stations at each load. Older saves lack it and load as before; older versions ignore it.
//
// Bad stored data never stops a load, and every value that cannot be used is reported on the
// error tier (SavedValueReader): a global value that is missing takes its fresh-game value in
// silence; one of another entry kind, malformed or outside its domain (SavedGlobals) takes it
// with a report. A line with a key missing or an entry malformed (wrong length, a character that
// is not a digit, a level outside the tables, a price that is not a non-negative number) is left
// as the level map defines it; a bad "TrainsOnLine" alone falls back to the older rule. A station
// the map opens at start stays open whatever the save says, so no save can close a whole line,
// and so does an interchange that an earlier line of the save opened.
// The other keys still load. A stored level index beyond the levels is lowered to the last one;
// without any level it is kept as saved.
//
// Each successful save after ten minutes of play since the last backup also keeps one
// (SaveKeeper): the play time between saves is what it counts.
//
// Frame phase: application events (pause, focus, quit), the start-up, LateUpdate (the saves
// after a purchase and every 30 s of play), a delayed call (unscaled time) for the offline check.
// Never commits the store anywhere but in SaveLevel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/common/Hook.h"

namespace engine {
class PreferencesStore;
}

namespace game {

class GameData;
class GameManager;
class Level;
class LineMetro;
class Point;
class StationMetro;

class SaveAndLoad : public engine::Component {
public:
    /// Seconds (unscaled) from creation to the offline-earnings check of a returning player.
    static constexpr float kOfflineCheckDelay = 0.5f;
    /// Seconds (unscaled) of play after which the game saves itself, counted from the last save.
    static constexpr float kAutosaveSeconds = 30.0f;
    static constexpr std::string_view kTutorialStepKey = "TutorialStep";
    static constexpr std::string_view kLevelIndexKey = "CurLevelIndex";
    /// The global keys, in the order they are written and read.
    static std::span<const std::string_view> GlobalKeys();
    /// The five per-line keys of a line named `lineName`, in the order above; a line is loaded
    /// only when all five are saved.
    static std::array<std::string, 5> LineKeys(std::string_view lineName);
    /// The sixth per-line key: how many of each station's trains run on the line.
    static std::string TrainsOnLineKey(std::string_view lineName);

    // ---- set in the scene ---------------------------------------------------------------------
    game::GameData* GD = nullptr;
    /// The offline reward's check (RewardController.CheckOfflineReward); run 0.5 s after
    /// creation when a save exists. The rewards side connects it.
    Hook<void()> checkOfflineReward;
    /// Ends a free station-upgrade trial before the quit save, so the trial level is not kept
    /// (FreeUpgradeController.DropUpgradeBeforeSaveGame). The free-upgrade offer connects it.
    Hook<void()> dropUpgradeBeforeSaveGame;
    /// A station upgrade on trial, not paid for: every save stores the level from before it,
    /// so a game that ends without a quit (the phone stops it in the background) never keeps
    /// it. The free-upgrade offer connects it; no station: nothing on trial.
    struct UnpaidUpgrade {
        const StationMetro* station = nullptr;
        bool trains = false;  ///< its trains' level, else its passenger level
        int levelBefore = 0;
    };
    Hook<UnpaidUpgrade()> unpaidUpgrade;
    /// Sets the keys other parts keep beside the save (never the save format's own), just before
    /// SaveLevel commits, so the same commit makes them durable. The transit statistics connect it.
    Hook<void(engine::PreferencesStore& store)> saveAlongside;

    // ---- operations -----------------------------------------------------------------------------
    /// Fills GameData, the level index and the current level's lines from the store.
    void LoadGame();
    /// Stamps lastSessionDate with the current UTC time, then SaveLevel.
    void SaveGame();
    /// Writes every key and commits the store; the outcome goes to the runtime's SaveStatus.
    /// Before LoadGame has run (an application event before the scene's first frame) it writes
    /// nothing: GameData does not hold the player's game yet, and writing it would replace the
    /// save with the tuning asset's values.
    void SaveLevel();
    /// LoadGame has run in this scene.
    bool Loaded() const { return loaded_; }
    void SaveLine(const LineMetro& line);
    /// Restores one line's points; false (line unchanged) when its keys are missing or bad.
    /// The stations open before the call count as the ones its map opens at start.
    bool LoadLine(LineMetro& line);
    /// Splits at every "/", keeping empty entries ("150/0/" gives "150", "0", "").
    static std::vector<std::string> ParseStationsPrice(std::string_view stationsPrice);
    /// The level change: per-level values back to their bases in memory, saved keys deleted.
    void ClearData();
    void StartCheckingOfflineReward();

    /// The level whose lines are saved (the one loaded at start).
    Level* LoadedLevel() const { return _level; }

    // ---- lifecycle ------------------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::PreferencesStore* Store() const;
    std::string NowText() const;
    void LoadLevelIndex();
    bool LoadLine(LineMetro& line, const std::vector<const Point*>& openAtStart);
    void DeleteLineKeys(engine::PreferencesStore& store, const LineMetro& line);
    /// A mark of everything a purchase or an upgrade changes.
    std::uint64_t PurchaseMark() const;
    engine::Routine OfflineCheckAfterDelay();

    Level* _level = nullptr;
    game::GameManager* gameManager = nullptr;
    /// ClearData ran: the finished level's lines are not written again, so a return to that
    /// level (after the last one) starts it as its map defines.
    bool levelCleared_ = false;
    bool loaded_ = false;

    // The autosave: unscaled seconds since the last save, and the purchase mark at that save.
    float sinceSave_ = 0.0f;
    /// The same, each frame counting at most the engine's cap: play, for the backups' rotation.
    float playedSinceSave_ = 0.0f;
    std::uint64_t markAtSave_ = 0;
    bool markTaken_ = false;
};

}  // namespace game
