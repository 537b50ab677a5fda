#include "sdk/events/EventsSettings.h"

namespace sdk::events {
namespace {

int IntIn(const engine::JsonReader& json, std::string_view key, int fallback, int low, int high) {
    const int value = json.Int(key, fallback);
    if (value < low || value > high) {
        json[key].Fail("must be from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return value;
}

double SecondsIn(const engine::JsonReader& json, std::string_view key, double fallback,
                 double low) {
    const double value = json.Double(key, fallback);
    if (!(value >= low) || value > 86400.0) {
        json[key].Fail("must be seconds from " + std::to_string(low) + " to 86400");
    }
    return value;
}

CollectorSettings CollectorFromJson(const engine::JsonReader& json) {
    CollectorSettings c;
    c.address = json.String("address", c.address);
    if (!c.address.empty() && !c.address.starts_with("http://") &&
        !c.address.starts_with("https://")) {
        json["address"].Fail("must be an http or https address, or empty");
    }
    c.batchEvents = IntIn(json, "batchEvents", c.batchEvents, 1, 10000);
    c.intervalSeconds = SecondsIn(json, "intervalSeconds", c.intervalSeconds, 0.0);
    c.timeoutSeconds = SecondsIn(json, "timeoutSeconds", c.timeoutSeconds, 0.1);
    c.retryFirstSeconds = SecondsIn(json, "retryFirstSeconds", c.retryFirstSeconds, 0.0);
    c.retryMostSeconds =
        SecondsIn(json, "retryMostSeconds", c.retryMostSeconds, c.retryFirstSeconds);
    c.queueLimit = IntIn(json, "queueLimit", c.queueLimit, 1, 1000000);
    return c;
}

}  // namespace

EventsSettings EventsSettings::FromJson(const engine::JsonReader& json) {
    EventsSettings s;
    if (auto desktop = json.Find("desktop")) {
        s.desktopFile = desktop->String("file", s.desktopFile);
        if (s.desktopFile.empty() || s.desktopFile.find('/') != std::string::npos ||
            s.desktopFile == "." || s.desktopFile == "..") {
            (*desktop)["file"].Fail("must be a plain file name");
        }
        s.desktopMaxBytes = static_cast<std::int64_t>(
            desktop->Double("maxBytes", static_cast<double>(s.desktopMaxBytes)));
        if (s.desktopMaxBytes < 0) {
            (*desktop)["maxBytes"].Fail("must be 0 (no limit) or more");
        }
    }
    if (auto web = json.Find("web")) {
        s.webStorageKey = web->String("storageKey", s.webStorageKey);
        if (s.webStorageKey.empty()) {
            (*web)["storageKey"].Fail("must not be empty");
        }
        s.webMaxEvents = IntIn(*web, "maxEvents", s.webMaxEvents, 1, 1000000);
        s.webMaxBytes = IntIn(*web, "maxBytes", static_cast<int>(s.webMaxBytes), 1000, 100000000);
    }
    s.unwrittenLimit = IntIn(json, "unwrittenLimit", s.unwrittenLimit, 0, 1000000);
    if (auto collector = json.Find("collector")) {
        s.collector = CollectorFromJson(*collector);
    }
    return s;
}

}  // namespace sdk::events
