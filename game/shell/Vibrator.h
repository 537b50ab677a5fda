// Vibrator — the game's one haptics entry point, with the switch the player sets in settings.
//
// The switch is "VibratorActive" in the preferences store (1 on, 0 off; a missing key reads as
// on), read once at creation without writing; setting it to a new value stores it, saves the
// store and, when switched on, vibrates once as a sample.
//
// `Vibrate()` (a station opened) does something only where the device can vibrate — support is
// asked of the platform service once, at creation — and at most once per 0.2 s of game time;
// then, while the switch is on, the platform's default vibration runs. `VibrateHack()` runs the
// platform's vibration unconditionally. The rate-limit time and the support flag belong to the
// run (ShellSession), not to one scene.
//
// Frame phase: whichever phase calls it. Never: vibrates with the switch off, or without a
// platform service (headless runs have none unless a test installs one).
#pragma once

#include <string_view>

#include "game/common/Singleton.h"

namespace engine {
class Platform;
class PreferencesStore;
class Runtime;
}  // namespace engine

namespace game {

class Vibrator : public Singleton<Vibrator> {
public:
    static constexpr std::string_view VibratorActiveID = "VibratorActive";
    /// Game seconds that must pass between two vibrations.
    static constexpr float kMinimumInterval = 0.2f;

    bool VibratorActive() const { return m_VibratorActive; }
    void SetVibratorActive(bool active);
    /// True when the device can vibrate (as the platform reported it at creation).
    static bool IsSupported(engine::Runtime& runtime);

    void Vibrate();
    void VibrateHack();

protected:
    void OnAwake() override;

private:
    engine::Platform* GetPlatform() const;
    engine::PreferencesStore* Store() const;

    bool m_VibratorActive = true;
};

}  // namespace game
