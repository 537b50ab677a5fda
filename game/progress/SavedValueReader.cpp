#include "game/progress/SavedValueReader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/progress/SaveFormat.h"

namespace game {
namespace {

constexpr std::size_t kShownBytes = 80;

// The store answers a read of another kind with the caller's fallback, so a key holds an entry of
// a kind exactly when two different fallbacks give the same answer.
bool HoldsInt(const engine::PreferencesStore& store, std::string_view key) {
    return store.GetInt(key, 0) == store.GetInt(key, 1);
}

bool HoldsFloat(const engine::PreferencesStore& store, std::string_view key) {
    // Bit for bit, so a stored NaN counts (the web toolchain's library has no std::bit_cast).
    const float a = store.GetFloat(key, 0.0f);
    const float b = store.GetFloat(key, 1.0f);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool HoldsString(const engine::PreferencesStore& store, std::string_view key) {
    return store.GetString(key, "a") == store.GetString(key, "b");
}

std::string NumberText(double value) {
    return SaveFormat::WriteDouble(value);
}

}  // namespace

// ---- ranges -----------------------------------------------------------------------------------

bool SavedRange::Contains(double value) const {
    if (!std::isfinite(value) || value > max) {
        return false;
    }
    return aboveMin ? value > min : value >= min;
}

std::string SavedRange::Text() const {
    return (aboveMin ? "(" : "[") + NumberText(min) + ", " + NumberText(max) + "]";
}

// ---- readers ----------------------------------------------------------------------------------

bool SavedValueReader::Has(std::string_view key) const {
    return store_ != nullptr && store_->HasKey(key);
}

int SavedValueReader::Int(std::string_view key, int fallback, SavedRange range) const {
    if (!Has(key)) {
        return fallback;
    }
    const std::string used = std::to_string(fallback);
    if (!HoldsInt(*store_, key)) {
        Report(key, Describe(key), "where a whole number belongs", used);
        return fallback;
    }
    return InRange(key, store_->GetInt(key, fallback), fallback, range, used);
}

float SavedValueReader::Float(std::string_view key, float fallback, SavedRange range) const {
    if (!Has(key)) {
        return fallback;
    }
    const std::string used = SaveFormat::WriteFloat(fallback);
    if (!HoldsFloat(*store_, key)) {
        Report(key, Describe(key), "where a number belongs", used);
        return fallback;
    }
    return InRange(key, store_->GetFloat(key, fallback), fallback, range, used);
}

template <class T>
T SavedValueReader::InRange(std::string_view key, T value, T fallback, SavedRange range,
                            const std::string& used) const {
    if (!range.Contains(static_cast<double>(value))) {
        Report(key, Describe(key), "outside " + range.Text(), used);
        return fallback;
    }
    return value;
}

double SavedValueReader::TextDouble(std::string_view key, double fallback, SavedRange range) const {
    const std::string used = NumberText(fallback);
    const std::optional<std::string> text = String(key, used);
    if (!text) {
        return fallback;
    }
    const std::optional<double> value = SaveFormat::ReadDouble(*text);
    if (!value) {
        Report(key, Describe(key), "which is not a number", used);
        return fallback;
    }
    return InRange(key, *value, fallback, range, used);
}

std::string SavedValueReader::Date(std::string_view key, const std::string& fallback) const {
    const std::optional<std::string> text = String(key, Quoted(fallback));
    if (!text) {
        return fallback;
    }
    if (!SaveFormat::ReadDate(*text)) {
        Report(key, Describe(key), "which is not a date", Quoted(fallback));
        return fallback;
    }
    return *text;
}

std::optional<std::string> SavedValueReader::String(std::string_view key,
                                                    std::string_view fallbackText) const {
    if (!Has(key)) {
        return std::nullopt;
    }
    if (!HoldsString(*store_, key)) {
        Report(key, Describe(key), "where a text belongs", fallbackText);
        return std::nullopt;
    }
    return store_->GetString(key);
}

// ---- reports ----------------------------------------------------------------------------------

std::string SavedValueReader::Describe(std::string_view key) const {
    if (HoldsString(*store_, key)) {
        return Quoted(store_->GetString(key));
    }
    if (HoldsFloat(*store_, key)) {
        return "the float " + SaveFormat::WriteFloat(store_->GetFloat(key));
    }
    return "the whole number " + std::to_string(store_->GetInt(key));
}

void SavedValueReader::Report(std::string_view key, std::string_view stored,
                              std::string_view problem, std::string_view used) {
    engine::Log::Error("save: " + Quoted(key) + " holds " + std::string(stored) + " " +
                       std::string(problem) + "; " + std::string(used) + " is used instead");
}

std::string SavedValueReader::Quoted(std::string_view text) {
    std::string out = "\"";
    const std::size_t shown = text.size() < kShownBytes ? text.size() : kShownBytes;
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    out += '"';
    if (shown < text.size()) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

}  // namespace game
