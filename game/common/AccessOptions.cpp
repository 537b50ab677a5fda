/*
 * Holds three accessibility switches in memory, loaded from the preferences store at construction
 * and written through on each change. Every setter updates its field, persists it and only then
 * raises `changed`, so handlers read the new value. Without a store the switches still work but
 * are not kept.
 */
#include "game/common/AccessOptions.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferencesStore.h"

namespace game {

AccessOptions& AccessOptions::Of(engine::Runtime& runtime) {
    if (AccessOptions* options = runtime.GetService<AccessOptions>()) {
        return *options;
    }
    return runtime.EmplaceService<AccessOptions>(runtime);
}

AccessOptions::AccessOptions(engine::Runtime& runtime) : runtime_(runtime) {
    if (const auto* store = runtime.GetService<engine::PreferencesStore>()) {
        colourBlindLines_ = store->GetInt(kColourBlindLinesKey, 0) != 0;
        largeText_ = store->GetInt(kLargeTextKey, 0) != 0;
        // HasKey tells "never chosen" from a stored 0: without the key the optional stays empty
        // and ReducedMotion asks the platform, while a stored 0 is an explicit off that overrides
        // it.
        if (store->HasKey(kReducedMotionKey)) {
            reducedMotion_ = store->GetInt(kReducedMotionKey, 0) != 0;
        }
    }
}

bool AccessOptions::ReducedMotion() const {
    if (reducedMotion_.has_value()) {
        return *reducedMotion_;
    }
    const engine::Platform* platform = engine::Platform::Of(runtime_);
    return platform != nullptr && platform->PrefersReducedMotion();
}

void AccessOptions::SetColourBlindLines(bool on) {
    colourBlindLines_ = on;
    Persist(kColourBlindLinesKey, on);
    changed.Raise();
}

void AccessOptions::SetLargeText(bool on) {
    largeText_ = on;
    Persist(kLargeTextKey, on);
    changed.Raise();
}

void AccessOptions::SetReducedMotion(bool on) {
    reducedMotion_ = on;
    Persist(kReducedMotionKey, on);
    changed.Raise();
}

void AccessOptions::Persist(const char* key, bool on) const {
    if (auto* store = runtime_.GetService<engine::PreferencesStore>()) {
        store->SetInt(key, on ? 1 : 0);
        store->Save();
    }
}

}  // namespace game
