/*
 * Keeps numbered text backups in the browser's local storage through small JavaScript functions.
 * List and Add both begin with Keys, which scans the storage afresh, so the prefix is the only
 * state held between calls. Text comes back from JavaScript as a malloc'd buffer that Owned copies
 * and frees, with null standing for a missing item or a failed access.
 */
#include "engine/web/WebBackups.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"

// clang-format off
// The keys of local storage that start with `prefix`, one per line; null when storage is off.
EM_JS(char*, rushline_backups_keys, (const char* prefix), {
    try {
        var start = UTF8ToString(prefix);
        var keys = [];
        // Merely touching localStorage can throw when the browser blocks it, so the scan sits
        // inside the try.
        for (var i = 0; i < window.localStorage.length; ++i) {
            var key = window.localStorage.key(i);
            if (key !== null && key.indexOf(start) === 0) keys.push(key);
        }
        var joined = keys.join("\n");
        // lengthBytesUTF8 leaves out the terminating zero, hence the extra byte.
        var size = lengthBytesUTF8(joined) + 1;
        var p = _malloc(size);
        stringToUTF8(joined, p, size);
        return p;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, rushline_backups_read, (const char* key), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var p = _malloc(size);
        stringToUTF8(text, p, size);
        return p;
    } catch (e) {
        return 0;
    }
});

// 0 stored, 1 refused (full or unavailable).
EM_JS(int, rushline_backups_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        return 1;
    }
});

EM_JS(void, rushline_backups_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on

namespace engine {
namespace {

// Takes ownership of the buffer, which must come from malloc. Null becomes nullopt, so a missing
// item stays distinct from an empty text.
std::optional<std::string> Owned(char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string copy(text);
    std::free(text);
    return copy;
}

/// The number of a backup's key; empty for any other key.
std::optional<std::uint64_t> NumberOf(const std::string& key, const std::string& prefix) {
    // The key must start with the prefix, as the JavaScript filter ensures; otherwise substr could
    // throw or cut in the wrong place.
    const std::string digits = key.substr(prefix.size());
    // Eighteen digits always fit in 64 bits, so stoull below cannot throw on a foreign key that
    // shares the prefix.
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoull(digits);
}

struct Found {
    std::uint64_t number;
    std::string key;
};

/// The backups' keys, newest first.
std::vector<Found> Keys(const std::string& prefix) {
    std::vector<Found> found;
    const std::optional<std::string> lines = Owned(rushline_backups_keys(prefix.c_str()));
    std::size_t at = 0;
    // The last line has no newline and ends at the text's size. When storage is off, lines is
    // empty and the loop is skipped.
    while (lines && at < lines->size()) {
        std::size_t end = lines->find('\n', at);
        end = end == std::string::npos ? lines->size() : end;
        std::string key = lines->substr(at, end - at);
        if (const auto number = NumberOf(key, prefix)) {
            found.push_back({*number, std::move(key)});
        }
        at = end + 1;
    }
    // The browser promises no useful key order, and comparing as text would put 9 ahead of 10.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.number > b.number; });
    return found;
}

}  // namespace

WebBackups::WebBackups(const std::string& storageKey) : prefix_(storageKey + ".backup-") {}

std::vector<PreferencesBackups::Backup> WebBackups::List() const {
    std::vector<Backup> backups;
    for (const Found& found : Keys(prefix_)) {
        // An item that vanished since the scan, for instance through another tab, is left out.
        if (std::optional<std::string> text = Owned(rushline_backups_read(found.key.c_str()))) {
            backups.push_back({found.number, std::move(*text)});
        }
    }
    return backups;
}

bool WebBackups::Add(std::string_view text, std::size_t keep) {
    const std::vector<Found> before = Keys(prefix_);
    // Counting on from the highest number keeps the newest first even when there are gaps.
    const std::uint64_t number = before.empty() ? 1 : before.front().number + 1;
    const std::string key = prefix_ + std::to_string(number);
    // The view need not end in a zero byte, which UTF8ToString relies on.
    const std::string value(text);
    // How many existing backups may stay beside the new one. A keep of 0 counts as 1, which also
    // stops the unsigned subtraction from wrapping.
    const std::size_t older = std::max<std::size_t>(keep, 1) - 1;
    if (rushline_backups_write(key.c_str(), value.c_str()) != 0) {
        Log::Error(
            "backups: the browser's local storage refused a backup of the game (full or "
            "not available); the older backups are kept");
        return false;
    }
    // With 7, 6, 5 stored and keep 3, the new one is 8, older is 2, and only index 2 (number 5) is
    // removed.
    for (std::size_t i = older; i < before.size(); ++i) {
        rushline_backups_remove(before[i].key.c_str());
    }
    return true;
}

}  // namespace engine
