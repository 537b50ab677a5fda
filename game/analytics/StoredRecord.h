// StoredRecord — how the advertising side keeps its small records in the preferences store
// ("afattrdataset", "afrofdataset", "playtimedata"): one JSON object of the record's fields in
// declaration order, scrambled with XOREncryption and the settings' key AF_ENCRKEY, as Base64
// text under the record's key.
//
// Reading: an absent or empty value is no record. A value that is not Base64, not JSON or not
// an object is no record either, and since that replaces what the player had, it is reported on
// the error tier (which the log switch never silences); the caller then starts afresh.
// Writing sets the value only: it does not save the store to disk.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace Tarnwick {

class StoredRecord {
public:
    /// The object stored under `key`; nullopt when there is none or it cannot be read.
    static std::optional<nlohmann::json> Read(engine::Runtime& runtime, std::string_view key);
    /// Stores `record` under `key`; false (logged) without a store or a scrambler key.
    static bool Write(engine::Runtime& runtime, std::string_view key,
                      const nlohmann::ordered_json& record);
    /// Reports that the value under `key` was unreadable (`why`) and is started afresh.
    static void ReportUnreadable(std::string_view key, std::string_view why);
};

}  // namespace Tarnwick
