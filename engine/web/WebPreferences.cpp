/*
 * Keeps a preference table as one JSON text in the browser's local storage, through small
 * JavaScript functions that answer with status codes. Construction reads the text: a missing item
 * leaves the table empty, a parsed one goes to the base class through Adopt, and an unreadable one
 * is copied to a second key. Commit later writes the whole table back, unless a failed copy has
 * set protectDamaged_.
 */
#include "engine/web/WebPreferences.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesJson.h"

// clang-format off
// Storage access. Each returns a status: 0 done, 1 no such item (read only), 2 storage
// unavailable, 3 storage full or refused.
EM_JS(int, rushline_storage_read, (const char* key, char** out), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 1;
        // lengthBytesUTF8 leaves out the terminating zero, so a three-letter ASCII text needs 4
        // bytes. The caller owns the _malloc buffer and must free it.
        var size = lengthBytesUTF8(text) + 1;
        var p = _malloc(size);
        stringToUTF8(text, p, size);
        HEAP32[out >> 2] = p;
        return 0;
    } catch (e) {
        return 2;
    }
});

EM_JS(int, rushline_storage_write, (const char* key, const char* text), {
    var storage;
    try {
        // Merely reading window.localStorage can throw when site data is blocked; its own try
        // block keeps that case (2) apart from a refused setItem (3).
        storage = window.localStorage;
        if (!storage) return 2;
    } catch (e) {
        return 2;
    }
    try {
        storage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        return 3;
    }
});

EM_JS(double, rushline_storage_now, (), { return Date.now(); });

EM_JS(void, rushline_storage_persist, (), {
    try {
        if (navigator.storage && navigator.storage.persist) {
            navigator.storage.persist().then(function(granted) {
                if (!granted) console.info("Rushline: the browser may clear saved progress after a long absence");
            });
        }
    } catch (e) {
    }
});
// clang-format on

namespace engine {
namespace {

const char* Reason(int status) {
    return status == 2
               ? "the browser's local storage is not available (private mode or blocked site data?)"
               : "the browser's local storage is full or refused the write";
}

}  // namespace

WebPreferences::WebPreferences(std::string storageKey) : key_(std::move(storageKey)) {
    Load();
    rushline_storage_persist();
}

void WebPreferences::Load() {
    char* raw = nullptr;
    const int status = rushline_storage_read(key_.c_str(), &raw);
    if (status == 1) {
        return;  // first start
    }
    if (status != 0) {
        Log::Error("preferences: " + std::string(Reason(status)) +
                   "; progress is kept only until the page closes");
        return;
    }
    const std::string text(raw);
    std::free(raw);
    PreferenceTable entries;
    std::string error;
    if (PreferencesJson::Read(text, entries, error)) {
        Adopt(std::move(entries));
        return;
    }
    // The time in milliseconds arrives as a double; the cast to an integer keeps std::to_string
    // from adding decimals to the key.
    damagedCopy_ =
        key_ + ".damaged-" + std::to_string(static_cast<long long>(rushline_storage_now()));
    // The copy has to succeed before any save is allowed, because the next Commit replaces the
    // text under the original key.
    if (rushline_storage_write(damagedCopy_.c_str(), text.c_str()) == 0) {
        Log::Error("preferences: local storage '" + key_ + "' is damaged (" + error +
                   "); kept a copy as '" + damagedCopy_ + "' and started empty");
    } else {
        protectDamaged_ = true;
        Log::Error(
            "preferences: local storage '" + key_ + "' is damaged (" + error +
            ") and no copy could be made; started empty and will not write over it in this run");
        damagedCopy_.clear();
    }
}

std::optional<StoreDamage> WebPreferences::DamageFoundAtOpen() const {
    if (damagedCopy_.empty()) {
        return std::nullopt;
    }
    return StoreDamage{.rebuilt = false, .keptAt = damagedCopy_};
}

bool WebPreferences::Commit(const PreferenceChanges& changes, const PreferenceTable& entries) {
    if (protectDamaged_) {
        Log::Error("preferences: not saved, to keep the damaged '" + key_ +
                   "' that could not be copied");
        return false;
    }
    // The change set only decides whether to write at all; the text is built from the full table,
    // since one storage item holds everything.
    if (changes.Empty()) {
        return true;
    }
    const int status =
        rushline_storage_write(key_.c_str(), PreferencesJson::Write(entries).c_str());
    if (status != 0) {
        Log::Error("preferences: not saved: " + std::string(Reason(status)));
        return false;
    }
    return true;
}

}  // namespace engine
