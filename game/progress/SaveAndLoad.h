// SaveAndLoad — keeps the player's progress in the preferences store.
//
// What is kept: the tutorial step, the level index, five strings per line of the current level
// (open points, trains, station levels, station prices, train levels) and the economy of
// GameData. Loading runs once at the start of the game scene (the game manager's start-up);
// saving runs when the application pauses, loses focus or quits, on a level change and on the
// tuning panel's apply. The key names and the per-line strings are the save format:
//
//   per line N, one entry per point in line order:
//     N                "1" open, "0" closed
//     N+"Train"        "1" open station with trains, else "0"
//     N+"StationLevel" station level digit of an open station, else "0"
//     N+"StationPrice" price of an open station followed by "/", else "0/"
//     N+"TrainsLevel"  train level digit of an open station with trains, else "0"
//   doubles as SaveFormat text, floats and ints as the store's own entries, dates ISO 8601 UTC.
//
// Bad stored data never stops a load: a global value that is missing, of another type or
// malformed takes its fresh-game default; a line with any key missing or any entry malformed
// (wrong length, a character that is not a digit, a level outside the tables, a price that is
// not a non-negative number) is left as the level map defines it. The other keys still load.
//
// Frame phase: application events (pause, focus, quit) and the start-up; a delayed call
// (unscaled time) for the offline check. Never commits the store anywhere but in SaveLevel.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class PreferencesStore;
}

namespace game {

class GameData;
class GameManager;
class Level;
class LineMetro;

class SaveAndLoad : public engine::Component {
public:
    /// Seconds (unscaled) from creation to the offline-earnings check of a returning player.
    static constexpr float kOfflineCheckDelay = 0.5f;
    /// The global keys, in the order they are written and read.
    static std::span<const std::string_view> GlobalKeys();
    /// The five per-line keys of a line named `lineName`, in the order above.
    static std::array<std::string, 5> LineKeys(std::string_view lineName);

    // ---- set in the scene ---------------------------------------------------------------------
    game::GameData* GD = nullptr;
    /// The offline reward's check (RewardController.CheckOfflineReward); run 0.5 s after
    /// creation when a save exists. Filled by the scene builder once the reward exists.
    std::function<void()> checkOfflineReward;
    /// Ends a free station-upgrade trial before the quit save, so the trial level is not kept
    /// (FreeUpgradeController.DropUpgradeBeforeSaveGame). Filled once that offer exists.
    std::function<void()> dropUpgradeBeforeSaveGame;

    // ---- operations -----------------------------------------------------------------------------
    /// Fills GameData, the level index and the current level's lines from the store.
    void LoadGame();
    /// Stamps lastSessionDate with the current UTC time, then SaveLevel.
    void SaveGame();
    /// Writes every key and commits the store. Before LoadGame has run (an application event
    /// before the scene's first frame) it writes nothing: GameData does not hold the player's
    /// game yet, and writing it would replace the save with the tuning asset's values.
    void SaveLevel();
    /// LoadGame has run in this scene.
    bool Loaded() const { return _loaded; }
    void SaveLine(const LineMetro& line);
    /// Restores one line's points; false (line unchanged) when its keys are missing or bad.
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
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::PreferencesStore* Store() const;
    std::string NowText() const;
    void LoadGlobals();
    void SaveGlobals(engine::PreferencesStore& store);
    void RaiseCurrentValuesToBases();
    void DeleteLineKeys(engine::PreferencesStore& store, const LineMetro& line);
    engine::Routine OfflineCheckAfterDelay();

    Level* _level = nullptr;
    game::GameManager* gameManager = nullptr;
    /// ClearData ran: the finished level's lines are not written again, so a return to that
    /// level (after the last one) starts it as its map defines.
    bool _levelCleared = false;
    bool _loaded = false;
};

}  // namespace game
