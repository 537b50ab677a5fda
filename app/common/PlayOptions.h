// PlayOptions — what a run of the game can be asked from outside, the same on the desktop's
// command line (`--frames 30`) and in the web page's address (`frames=30`): the scene, a run of N
// frames at the fixed test step, scripted taps, a pretend notch or safe area, and the developer's
// tuning panel, and what the outside services should do. CommandLineFlags::AddPlayFlags and
// AddSdkFlags read them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/common/CommandLine.h"
#include "engine/platform/SafeAreaSimulation.h"
#include "sdk/setup/SdkOptions.h"

namespace app {

struct PlayOptions {
    std::string scene;  ///< empty: the default scene of the build
    long frames = 0;    ///< 0: run until the window or the page is closed
    bool fixedStep = false;
    std::vector<ScriptedTap> taps;
    /// Empty: the surface's own safe area (the whole window on the desktop).
    std::optional<engine::SafeAreaSimulation> safeArea;
    bool tuningPanel = false;  ///< the developer's tuning panel is in the game
    /// What the ad network, the consent service and the other SDK stand-ins are asked to do
    /// (CommandLineFlags::AddSdkFlags).
    sdk::SdkOptions sdk;

    static constexpr double kFixedStepSeconds = 1.0 / 60.0;
};

}  // namespace app
