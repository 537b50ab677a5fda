/*
 * Passes vibration requests to the platform, filtered by device support, a rate limit and the
 * player's switch. The switch is a member loaded from the preferences on awake, while the support
 * flag and the last time sit in ShellSession and so survive a scene reload.
 */
#include "game/shell/Vibrator.h"

#include "engine/platform/Platform.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/shell/ShellSession.h"

namespace game {

engine::Platform* Vibrator::GetPlatform() const {
    return GetRuntime().GetService<engine::Platform>();
}

engine::PreferencesStore* Vibrator::Store() const {
    return GetRuntime().GetService<engine::PreferencesStore>();
}

void Vibrator::OnAwake() {
    if (const engine::PreferencesStore* store = Store()) {
        m_VibratorActive = store->GetInt(VibratorActiveID, 1) != 0;
    }
    ShellSession& session = ShellSession::Of(GetRuntime());
    // Asked once per run: a missing platform is recorded as 0 too, so later scenes do not ask
    // again.
    if (session.vibratorIsSupported < 0) {
        const engine::Platform* platform = GetPlatform();
        session.vibratorIsSupported = platform != nullptr && platform->SupportsVibration() ? 1 : 0;
    }
}

bool Vibrator::IsSupported(engine::Runtime& runtime) {
    return ShellSession::Of(runtime).vibratorIsSupported == 1;
}

void Vibrator::SetVibratorActive(bool active) {
    // Setting the same value again neither writes the store nor gives a sample vibration.
    if (active == m_VibratorActive) {
        return;
    }
    m_VibratorActive = active;
    if (engine::PreferencesStore* store = Store()) {
        store->SetInt(VibratorActiveID, active ? 1 : 0);
        store->Save();
    }
    if (active) {
        Vibrate();
    }
}

void Vibrator::Vibrate() {
    engine::Runtime& runtime = GetRuntime();
    if (!IsSupported(runtime)) {
        return;
    }
    ShellSession& session = ShellSession::Of(runtime);
    const float now = runtime.Clock().Time();
    // With the last one at 5.0 s, a call at 5.1 s is dropped and one at 5.3 s passes. The stored
    // time starts at 0, so calls in the first 0.2 s of game time are dropped too.
    if (now - session.lastVibrateTime < kMinimumInterval) {
        return;
    }
    // Stamped before the switch is looked at, so a call made with the switch off also uses up the
    // interval.
    session.lastVibrateTime = now;
    if (m_VibratorActive) {
        if (engine::Platform* platform = GetPlatform()) {
            platform->Vibrate();
        }
    }
}

void Vibrator::VibrateHack() {
    if (engine::Platform* platform = GetPlatform()) {
        platform->Vibrate();
    }
}

}  // namespace game
