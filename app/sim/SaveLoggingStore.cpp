/*
 * Brackets each save of the wrapped store between two JSON lines in a log. Save numbers the
 * attempt, writes out the store's table, lets the store save and then logs the outcome. A null
 * log_ means logging is off; trouble with the log never changes what Save returns.
 */
#include "app/sim/SaveLoggingStore.h"

#include <cmath>
#include <variant>

#include <nlohmann/json.hpp>

namespace sim {
namespace {

// The tag keeps the stored type, so the int 0 becomes ["i",0] and the string 0 becomes ["s","0"].
// A further type in PreferenceValue needs its own branch before the last line, where std::get
// throws for anything but a string.
nlohmann::json EntryJson(const engine::PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return nlohmann::json::array({"i", *i});
    }
    if (const float* f = std::get_if<float>(&value)) {
        const double widened = static_cast<double>(*f);
        return nlohmann::json::array(
            {"f", std::isfinite(widened) ? nlohmann::json(widened) : nlohmann::json()});
    }
    return nlohmann::json::array({"s", std::get<std::string>(value)});
}

}  // namespace

SaveLoggingStore::SaveLoggingStore(std::unique_ptr<engine::BufferedPreferences> store,
                                   const std::string& logPath)
    : store_(std::move(store)), log_(std::fopen(logPath.c_str(), "a")) {
    if (log_ == nullptr) {
        std::fprintf(stderr, "rushline-sim: cannot write the save log '%s'; saving without it\n",
                     logPath.c_str());
    }
}

SaveLoggingStore::~SaveLoggingStore() {
    if (log_ != nullptr) {
        std::fclose(log_);
    }
}

bool SaveLoggingStore::Save() {
    // Failed saves count too. Numbering starts at 1 in each object while the file is appended to,
    // so a log of several runs repeats its numbers.
    const long long save = ++saves_;
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : store_->Entries()) {
        entries[key] = EntryJson(value);
    }
    // The ordered type keeps "save" in front; plain json would sort "entries" before it.
    nlohmann::ordered_json before;
    before["save"] = save;
    before["entries"] = std::move(entries);
    // By default dump throws on invalid UTF-8; with `replace` a damaged string is still logged and
    // the save goes on. The indent of -1 keeps the table on one line.
    WriteLine(before.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    const bool ok = store_->Save();
    nlohmann::ordered_json after;
    after["saved"] = save;
    after["ok"] = ok;
    WriteLine(after.dump());
    return ok;
}

void SaveLoggingStore::WriteLine(const std::string& line) {
    if (log_ == nullptr) {
        return;
    }
    const std::string text = line + "\n";
    // One buffer flushed at once: the line is in the file before the save goes on.
    if (std::fwrite(text.data(), 1, text.size(), log_) != text.size() || std::fflush(log_) != 0) {
        std::fprintf(stderr, "rushline-sim: the save log cannot be written; saving without it\n");
        // With log_ null, later calls return early and the destructor does not close the file a
        // second time.
        std::fclose(log_);
        log_ = nullptr;
    }
}

}  // namespace sim
