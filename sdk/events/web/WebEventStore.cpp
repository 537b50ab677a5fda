/*
 * Keeps the log in memory and mirrors it to one local-storage value. The constructor loads that
 * value; from then on queries use only the memory copy. `Append` and `SetMarker` change a copy of
 * the log and hand it to `Store`, which replaces `log_` only after the browser accepted the text.
 */
#include "sdk/events/web/WebEventStore.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"

// clang-format off
// Each returns a status: 0 done, 1 no such item (read only), 2 storage unavailable, 3 full.
EM_JS(int, rushline_events_read, (const char* key, char** out), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 1;
        // `lengthBytesUTF8` leaves out the closing zero, hence the extra byte. The buffer passes
        // to the C++ caller, which must free it.
        var size = lengthBytesUTF8(text) + 1;
        var p = _malloc(size);
        stringToUTF8(text, p, size);
        HEAP32[out >> 2] = p;
        return 0;
    } catch (e) {
        return 2;
    }
});

EM_JS(int, rushline_events_write, (const char* key, const char* text), {
    var storage;
    try {
        // Merely reaching local storage can throw, so it has its own `try`. An exception from
        // `setItem` can then be reported as 3 and not as 2.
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
// clang-format on

namespace sdk::events {

WebEventStore::WebEventStore(std::string storageKey, std::size_t maxEvents, std::size_t maxBytes)
    : key_(std::move(storageKey)), log_(maxEvents, maxBytes) {
    char* raw = nullptr;
    if (rushline_events_read(key_.c_str(), &raw) != 0) {
        return;  // nothing stored yet, or no storage (appends will say so)
    }
    const std::string text(raw);
    std::free(raw);
    std::string error;
    if (!log_.Read(text, error)) {
        engine::Log::Warning("events: " + Describe() + " is not an event log (" + error +
                             "); starting a new one");
    }
}

AppendOutcome WebEventStore::Store(WebEventLog next) {
    int status = rushline_events_write(key_.c_str(), next.Write().c_str());
    if (status == 3 && next.Size() > 1) {
        // Half is rounded down: 5 events lose 2. A single event is never dropped to make room.
        next.DropOldest(next.Size() / 2);
        status = rushline_events_write(key_.c_str(), next.Write().c_str());
    }
    if (status == 0) {
        log_ = std::move(next);
        return {};
    }
    if (status == 2) {
        return {AppendOutcome::Kind::Failed, "the browser's local storage is not available"};
    }
    return {AppendOutcome::Kind::Full, "the browser's local storage is full"};
}

AppendOutcome WebEventStore::Append(std::vector<EventRecord>& records) {
    WebEventLog next = log_;
    // Numbering happens on a copy, so the caller's records change only when the write succeeded.
    std::vector<EventRecord> numbered = records;
    next.Append(numbered);
    AppendOutcome outcome = Store(std::move(next));
    if (outcome.Written()) {
        records = std::move(numbered);
    }
    return outcome;
}

bool WebEventStore::SetMarker(std::string_view key, std::string_view value) {
    WebEventLog next = log_;
    next.SetMarker(std::string(key), std::string(value));
    // A marker rewrites the whole log too, so a full storage can cost old events here as well.
    return Store(std::move(next)).Written();
}

}  // namespace sdk::events
