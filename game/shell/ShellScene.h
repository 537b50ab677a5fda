// ShellScene — adds the presentation shell to the game scene: the audio player and the vibrator
// (root objects that live across the reloads), the screen canvas with the safe area, the settings
// button and the popup root with the win, settings and rate-us popups, and the camera layer with
// the gesture components on the main camera. It fills the calls the rest of the game makes into
// the shell: the game manager's camera bounds, rate-us check, money sound, station-opening zoom,
// sound and vibration; the level completion's win popup and sound; the purchase button's camera
// move.
//
// Called by the scene's extension after the map is built, after EconomyScene::Install and
// ProgressScene::Install (it wires their level completion and purchase button when present).
// Content problems (a malformed audio or shell tuning asset) are logged naming the file and the
// field; the game then runs without sounds or without the privacy and store web addresses, never
// stops.
//
// Object names (for scripted taps): "ShellCanvas/SafeArea/SettingsButton",
// "ShellCanvas/Popups/<WinPopup|SettingsPopup|RateUsPopup>/Panel/<button>", each popup's close
// button "…/Panel/Close".
#pragma once

#include "engine/core/Runtime.h"

namespace game {

class GameManager;

class ShellScene {
public:
    static constexpr const char* kCanvas = "ShellCanvas";
    static constexpr const char* kAudio = "AudioSystem";
    static constexpr const char* kVibrator = "Vibrator";
    static constexpr const char* kCamera = "Main Camera";

    static void Install(engine::Runtime& rt, GameManager& manager);
};

}  // namespace game
