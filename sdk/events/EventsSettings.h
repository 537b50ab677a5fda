// EventsSettings — the event store's and the collector's settings (assets/sdk/events.json).
//
//   {"desktop": {"file": "events.sqlite", "maxBytes": 268435456},
//    "web": {"storageKey": "rushline.events", "maxEvents": 5000, "maxBytes": 500000},
//    "unwrittenLimit": 1000,
//    "collector": {"address": "", "batchEvents": 50, "intervalSeconds": 10, "timeoutSeconds": 10,
//                  "retryFirstSeconds": 2, "retryMostSeconds": 300, "queueLimit": 2000}}
//
// Every member is optional and has the default shown.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/JsonReader.h"
#include "sdk/events/CollectorSettings.h"

namespace sdk::events {

struct EventsSettings {
    std::string desktopFile = "events.sqlite";   ///< file name inside the data directory
    std::int64_t desktopMaxBytes = 256LL << 20;  ///< the file stops growing here (0: no limit)
    std::string webStorageKey = "rushline.events";
    int webMaxEvents = 5000;            ///< the web log keeps the newest this many events
    std::int64_t webMaxBytes = 500000;  ///< and at most about this many characters of text
    int unwrittenLimit = 1000;          ///< events kept in memory while the store refuses them
    CollectorSettings collector;

    /// Reads the settings; a wrong type or a value out of range throws AssetError naming it.
    static EventsSettings FromJson(const engine::JsonReader& json);
};

}  // namespace sdk::events
