// ShellScene — adds the presentation shell to the game scene: the audio player and the vibrator
// (root objects that live across the reloads), the screen canvas with the safe area, the settings
// button and the popup root with the win, settings and rate-us popups, and the camera layer with
// the gesture components on the map's camera. It connects the calls the rest of the game makes
// into the shell: the game manager's camera bounds, rate-us check, money sound, station-opening
// zoom, sound and vibration; the level completion's win popup and sound; the purchase button's
// camera move; the station panel's visible area; the click sound of the kit's buttons.
//
// Installed after the parts whose records it takes; a part left out hands over an empty record,
// and what would connect to it is left out too. Content problems (a malformed audio or shell
// tuning asset) are logged naming the file and the field; the game then runs without sounds or
// without the privacy and store web addresses, never stops.
//
// Object names (for scripted taps): "ShellCanvas/SafeArea/SettingsButton",
// "ShellCanvas/Popups/<WinPopup|SettingsPopup|RateUsPopup>/Panel/<button>", each popup's close
// button "…/Panel/Close"; the settings' switches "…/SettingsPopup/Panel/<Music|Sounds|Vibration>"
// and its column of buttons "…/SettingsPopup/Panel/Rows/<RateUs|Policy|PrivacySettings|
// ExportEvents|SaveBackups>"; "SaveBackups" opens the popups of SavePopups.
#pragma once

#include "game/economy/EconomyScene.h"
#include "game/economy/UpgradeScene.h"
#include "game/metro/MetroParts.h"
#include "game/progress/ProgressScene.h"

namespace game {

class CameraManager;
class Popup;
class RateUsPopup;
class UiKit;

/// What the shell built, for the parts installed after it.
struct ShellParts {
    /// The manager of the map's camera.
    CameraManager* camera = nullptr;
    Popup* popups = nullptr;
    RateUsPopup* rateUs = nullptr;
};

class ShellScene {
public:
    static constexpr const char* kCanvas = "ShellCanvas";
    static constexpr const char* kAudio = "AudioSystem";
    static constexpr const char* kVibrator = "Vibrator";
    /// The settings popup's column of buttons; a part that adds a row puts it here.
    static constexpr const char* kSettingsRows = "Rows";

    static ShellParts Install(const UiKit& kit, const MetroParts& metro,
                              const EconomyParts& economy, const UpgradeParts& upgrades,
                              const ProgressParts& progress);
};

}  // namespace game
