// StartupStep — the game manager's start-up sequence, in the order it runs.
//
// The one place the steps are named: GameManager::Start runs `kStartupSteps` in this order, and
// each hook of GameHooks that a step calls says which step that is. A step either is the
// manager's own work or calls the hook of the same name (or both, where noted).
#pragma once

#include <array>

namespace game {

enum class StartupStep {
    CapFrameRate,             ///< ask the engine for 60 frames per second
    SilenceLog,               ///< switch the engine's log output off
    LoadGame,                 ///< hook loadGame; without a current level then, curLevelIndex's
    InitBonuses,              ///< hook initBonuses
    CreateControllers,        ///< hook createControllers
    ShowCurrentLevel,         ///< every level's object inactive, the current level's active
    InitializeLevel,          ///< the current level's points, stations and trains
    CreateStationController,  ///< hook createStationController (needs the initialised lines)
    SetCameraBorder,          ///< hook setCameraBorder, with the current level's bounds
    Unpause,                  ///< Pause = false
    ScheduleChecks,           ///< the estimate after 0.5 s, hook checkLevelComplete after 1 s
    TrackLevelStarted,        ///< hook trackLevelStarted
};

inline constexpr std::array kStartupSteps{
    StartupStep::CapFrameRate,      StartupStep::SilenceLog,
    StartupStep::LoadGame,          StartupStep::InitBonuses,
    StartupStep::CreateControllers, StartupStep::ShowCurrentLevel,
    StartupStep::InitializeLevel,   StartupStep::CreateStationController,
    StartupStep::SetCameraBorder,   StartupStep::Unpause,
    StartupStep::ScheduleChecks,    StartupStep::TrackLevelStarted,
};

}  // namespace game
