// LevelCompletion — a level's progress, the win when its last station opens, and the move to
// the next level (the two level operations CheckLevelComplete and NextLevelStart).
//
// A component on the game manager's object, set up by the scene builder. The completion check
// runs 1 s after the scene starts and at the end of every station opening (the game manager's
// `checkLevelComplete` hook), and from the tuning panel. A complete level pauses the game and
// calls the win hooks; the level change (closing the win popup, the tuning panel, the headless
// player) resets the economy, advances the index (wrapping to the first level), saves, and
// reloads the game scene at the end of the frame.
#pragma once

#include "engine/core/Component.h"
#include "game/common/Hook.h"

namespace game {

class GameManager;
class Level;
class SaveAndLoad;

class LevelCompletion : public engine::Component {
public:
    /// The component beside the registered game manager, or nullptr.
    static LevelCompletion* Instance();

    // ---- set in the scene ----------------------------------------------------------------------
    SaveAndLoad* saveAndLoad = nullptr;
    /// Shows the level-complete popup (Popup.Show<WinPopup>); the shell connects it.
    Hook<void()> showWinPopup;
    /// The win sound (AudioSystem.PlayWin); the shell connects it.
    Hook<void()> playWin;
    /// Reports the finished level (AnalyticSystem.TrackLevelFinished); the analytics side
    /// connects it.
    Hook<void()> trackLevelFinished;
    /// The level change is starting (NextLevelStart, before the reset and its save); the transit
    /// statistics connect it to close the level's counters.
    Hook<void()> nextLevelStarting;

    /// Recomputes the level's progress (0..1; a level with no station to buy counts as 1) and
    /// starts the win sequence when every station is open. Returns the stations still to open.
    /// Has no memory: every call on a complete level runs the win sequence again.
    int CheckLevelComplete(Level& level);
    /// Resets the economy, advances the level index (0 after the last level) and saves. The
    /// caller reloads the game scene.
    void NextLevelStart(Level& level);
    /// NextLevelStart on the current level, then a reload of the active scene by name (what
    /// closing the win popup does).
    void StartNextLevelAndReload();

private:
    GameManager* Manager() const;
};

}  // namespace game
