/*
 * Turns a JSON record into scrambled text in the preferences store and back again. Read undoes the
 * steps of Write in reverse order: Base64 and XOR first, then the JSON parse. Both take the key
 * from the settings, so a record must be read with the same key it was written with.
 */
#include "game/analytics/StoredRecord.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/ads/TarnwickCustomSettings.h"
#include "game/analytics/XOREncryption.h"

namespace Tarnwick {

std::optional<nlohmann::json> StoredRecord::Read(engine::Runtime& runtime, std::string_view key) {
    const auto* store = runtime.GetService<engine::PreferencesStore>();
    const TarnwickCustomSettings* settings = TarnwickCustomSettings::For(runtime);
    // A missing store or missing settings quietly counts as no record here, while Write logs it.
    if (store == nullptr || settings == nullptr || !store->HasKey(key)) {
        return std::nullopt;
    }
    const std::string stored = store->GetString(key);
    if (stored.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> text = XOREncryption::Decrypt(stored, settings->AF_ENCRKEY);
    if (!text) {
        ReportUnreadable(key, "not Base64 text");
        return std::nullopt;
    }
    // The last argument turns parse exceptions off: bad text gives a discarded value, which the
    // next check rejects together with arrays and bare numbers.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        ReportUnreadable(key, "not a JSON object");
        return std::nullopt;
    }
    return json;
}

bool StoredRecord::Write(engine::Runtime& runtime, std::string_view key,
                         const nlohmann::ordered_json& record) {
    auto* store = runtime.GetService<engine::PreferencesStore>();
    const TarnwickCustomSettings* settings = TarnwickCustomSettings::For(runtime);
    if (store == nullptr || settings == nullptr) {
        engine::Log::Error("[Tarnwick] the record \"" + std::string(key) +
                           "\" cannot be saved: no preferences store or no settings");
        return false;
    }
    // Compact output without indentation; bytes that are not valid UTF-8 are replaced, where the
    // library's default handler would throw.
    const std::string json = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string scrambled = XOREncryption::Encrypt(json, settings->AF_ENCRKEY);
    if (json.empty() || scrambled.empty()) {
        return false;
    }
    store->SetString(key, scrambled);
    return true;
}

void StoredRecord::ReportUnreadable(std::string_view key, std::string_view why) {
    engine::Log::Error("[Tarnwick] the saved record \"" + std::string(key) + "\" is unreadable (" +
                       std::string(why) + "); it is started afresh");
}

}  // namespace Tarnwick
