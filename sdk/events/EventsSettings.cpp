/*
 * Builds the settings from parsed JSON, starting from the struct's defaults and replacing a value
 * only where the file has the member. Values are checked as they are read, so a wrong one ends the
 * reading through Fail and no half-checked settings are returned.
 */
#include "sdk/events/EventsSettings.h"

#include "sdk/events/SettingsReading.h"

namespace sdk::events {
namespace {

/// The largest byte limit a settings file may give: every whole number up to it is a double.
constexpr double kMostDesktopBytes = 9007199254740992.0;

CollectorSettings CollectorFromJson(const engine::JsonReader& json) {
    CollectorSettings c;
    c.address = json.String("address", c.address);
    if (!c.address.empty() && !c.address.starts_with("http://") &&
        !c.address.starts_with("https://")) {
        json["address"].Fail("must be an http or https address, or empty");
    }
    c.batchEvents = ReadCount(json, "batchEvents", c.batchEvents, 1, 10000);
    c.intervalSeconds = ReadSeconds(json, "intervalSeconds", c.intervalSeconds, 0.0, 86400.0);
    c.timeoutSeconds = ReadSeconds(json, "timeoutSeconds", c.timeoutSeconds, 0.1, 86400.0);
    c.retryFirstSeconds = ReadSeconds(json, "retryFirstSeconds", c.retryFirstSeconds, 0.0, 86400.0);
    // The lower bound is the first wait read just above, so the order matters. A file that sets
    // retryFirstSeconds to 400 must also set this one, as its default of 300 would be refused.
    c.retryMostSeconds =
        ReadSeconds(json, "retryMostSeconds", c.retryMostSeconds, c.retryFirstSeconds, 86400.0);
    c.queueLimit = ReadCount(json, "queueLimit", c.queueLimit, 1, 1000000);
    return c;
}

}  // namespace

EventsSettings EventsSettings::FromJson(const engine::JsonReader& json) {
    EventsSettings s;
    if (auto desktop = json.Find("desktop")) {
        s.desktopFile = desktop->String("file", s.desktopFile);
        // A slash or a directory name would lead away from a file directly inside the data
        // directory.
        if (s.desktopFile.empty() || s.desktopFile.find('/') != std::string::npos ||
            s.desktopFile == "." || s.desktopFile == "..") {
            (*desktop)["file"].Fail("must be a plain file name");
        }
        // Checked as a double first: a number beyond int64 has no value as one.
        const double maxBytes = desktop->Double("maxBytes", static_cast<double>(s.desktopMaxBytes));
        // Written as a negated range so that NaN, which fails both comparisons, is refused too;
        // the cast below then stays within int64.
        if (!(maxBytes >= 0.0 && maxBytes <= kMostDesktopBytes)) {
            (*desktop)["maxBytes"].Fail("must be 0 (no limit) up to 2^53");
        }
        s.desktopMaxBytes = static_cast<std::int64_t>(maxBytes);
    }
    if (auto web = json.Find("web")) {
        s.webStorageKey = web->String("storageKey", s.webStorageKey);
        if (s.webStorageKey.empty()) {
            (*web)["storageKey"].Fail("must not be empty");
        }
        s.webMaxEvents = ReadCount(*web, "maxEvents", s.webMaxEvents, 1, 1000000);
        s.webMaxBytes =
            ReadCount(*web, "maxBytes", static_cast<int>(s.webMaxBytes), 1000, 100000000);
    }
    s.unwrittenLimit = ReadCount(json, "unwrittenLimit", s.unwrittenLimit, 0, 1000000);
    if (auto collector = json.Find("collector")) {
        s.collector = CollectorFromJson(*collector);
    }
    return s;
}

}  // namespace sdk::events
