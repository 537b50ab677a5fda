/*
 * Turns the entries of a preferences store into the values a load asks for, putting the caller's
 * fallback in place of what it cannot use. A typed read runs in a fixed order: Has, then a probe
 * of the entry's kind, then the text's form where there is one, then the range. A failure after
 * Has is logged once through Report, with Describe reading the store again to show what is there.
 * No state is kept between reads beyond the store pointer.
 */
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

// Counted in bytes of the source text before escaping, so 80 unprintable bytes come out as 320
// characters.
constexpr std::size_t kShownBytes = 80;

// The store answers a read of another kind with the caller's fallback, so a key holds an entry of
// a kind exactly when two different fallbacks give the same answer. The second read is only
// needed when the first one gave its fallback back: a load reads every key this way.
std::optional<int> IntEntry(const engine::PreferencesStore& store, std::string_view key) {
    const int a = store.GetInt(key, 0);
    // A stored 7 returns after one read. A stored 0 needs the second, which answers 0 again, while
    // an entry of another kind answers 0 and then 1.
    if (a != 0 || store.GetInt(key, 1) == 0) {
        return a;
    }
    return std::nullopt;
}

std::optional<float> FloatEntry(const engine::PreferencesStore& store, std::string_view key) {
    // Bit for bit, so a stored NaN or -0 counts (the web toolchain's library has no
    // std::bit_cast).
    const auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    const float a = store.GetFloat(key, 0.0f);
    // A stored NaN differs in its bits from 0.0f and is returned as a float entry, so InRange is
    // what refuses it and the report gives the range, not the kind.
    if (!same(a, 0.0f) || same(store.GetFloat(key, 1.0f), 0.0f)) {
        return a;
    }
    return std::nullopt;
}

std::optional<std::string> StringEntry(const engine::PreferencesStore& store,
                                       std::string_view key) {
    std::string a = store.GetString(key, "a");
    // A stored "a" answers "a" to both reads and counts; an empty stored text differs from "a" at
    // once and is returned as a value.
    if (a != "a" || store.GetString(key, "b") == "a") {
        return a;
    }
    return std::nullopt;
}

std::string NumberText(double value) {
    return SaveFormat::WriteDouble(value);
}

// The text of a fallback in a report. Only made when a value is reported: a load reads every
// key, and nearly all of them are fine.
std::string FallbackText(int value) {
    return std::to_string(value);
}
std::string FallbackText(float value) {
    return SaveFormat::WriteFloat(value);
}
std::string FallbackText(double value) {
    return NumberText(value);
}

}  // namespace

// ---- ranges -----------------------------------------------------------------------------------

bool SavedRange::Contains(double value) const {
    // NaN and the infinities are refused whatever the bounds are, even if max were infinite.
    if (!std::isfinite(value) || value > max) {
        return false;
    }
    // With min 0 and aboveMin set, 0 fails and 0.5 goes on to pass; a default range, 0 to 0,
    // accepts only zero.
    return aboveMin ? value > min : value >= min;
}

std::string SavedRange::Text() const {
    return (aboveMin ? "(" : "[") + NumberText(min) + ", " + NumberText(max) + "]";
}

// ---- readers ----------------------------------------------------------------------------------

bool SavedValueReader::Has(std::string_view key) const {
    // The null check here is what lets the readers dereference store_ once Has has returned true.
    return store_ != nullptr && store_->HasKey(key);
}

int SavedValueReader::Int(std::string_view key, int fallback, SavedRange range) const {
    if (!Has(key)) {
        return fallback;
    }
    const std::optional<int> value = IntEntry(*store_, key);
    if (!value) {
        Report(key, Describe(key), "where a whole number belongs", FallbackText(fallback));
        return fallback;
    }
    return InRange(key, *value, fallback, range);
}

float SavedValueReader::Float(std::string_view key, float fallback, SavedRange range) const {
    if (!Has(key)) {
        return fallback;
    }
    const std::optional<float> value = FloatEntry(*store_, key);
    if (!value) {
        Report(key, Describe(key), "where a number belongs", FallbackText(fallback));
        return fallback;
    }
    return InRange(key, *value, fallback, range);
}

template <class T>
T SavedValueReader::InRange(std::string_view key, T value, T fallback, SavedRange range) const {
    // The comparison is made in double, which holds every int and float exactly, so widening
    // cannot carry a value across a bound.
    if (!range.Contains(static_cast<double>(value))) {
        Report(key, Describe(key), "outside " + range.Text(), FallbackText(fallback));
        return fallback;
    }
    return value;
}

double SavedValueReader::TextDouble(std::string_view key, double fallback, SavedRange range) const {
    const std::optional<std::string> text = Text(key, [fallback] { return NumberText(fallback); });
    // Empty means either a missing key or a wrong kind that Text has already reported; reporting
    // here would log the second case twice.
    if (!text) {
        return fallback;
    }
    const std::optional<double> value = SaveFormat::ReadDouble(*text);
    if (!value) {
        Report(key, Describe(key), "which is not a number", NumberText(fallback));
        return fallback;
    }
    return InRange(key, *value, fallback, range);
}

std::string SavedValueReader::Date(std::string_view key, const std::string& fallback) const {
    const std::optional<std::string> text = Text(key, [&fallback] { return Quoted(fallback); });
    if (!text) {
        return fallback;
    }
    if (!SaveFormat::ReadDate(*text)) {
        Report(key, Describe(key), "which is not a date", Quoted(fallback));
        return fallback;
    }
    // The stored text is returned unchanged once it parses; the fallback is passed back without
    // that check.
    return *text;
}

std::optional<std::string> SavedValueReader::String(std::string_view key,
                                                    std::string_view fallbackText) const {
    return Text(key, [fallbackText] { return std::string(fallbackText); });
}

template <class UsedText>
std::optional<std::string> SavedValueReader::Text(std::string_view key, UsedText used) const {
    if (!Has(key)) {
        return std::nullopt;
    }
    std::optional<std::string> value = StringEntry(*store_, key);
    if (!value) {
        Report(key, Describe(key), "where a text belongs", used());
    }
    return value;
}

// ---- reports ----------------------------------------------------------------------------------

std::string SavedValueReader::Describe(std::string_view key) const {
    if (const std::optional<std::string> text = StringEntry(*store_, key)) {
        return Quoted(*text);
    }
    if (const std::optional<float> number = FloatEntry(*store_, key)) {
        return "the float " + SaveFormat::WriteFloat(*number);
    }
    // Reached when the entry is neither text nor float, so it is taken as an int. The key must
    // exist: a missing one would also end up here and be described as a number.
    return "the whole number " + std::to_string(store_->GetInt(key));
}

void SavedValueReader::Report(std::string_view key, std::string_view stored,
                              std::string_view problem, std::string_view used) {
    // The pieces form one sentence, so `problem` has to read on from `stored`: save: "MetroLevel"
    // holds the float 1.5 where a whole number belongs; 0 is used instead.
    engine::Log::Error("save: " + Quoted(key) + " holds " + std::string(stored) + " " +
                       std::string(problem) + "; " + std::string(used) + " is used instead");
}

std::string SavedValueReader::Quoted(std::string_view text) {
    std::string out = "\"";
    const std::size_t shown = text.size() < kShownBytes ? text.size() : kShownBytes;
    for (std::size_t i = 0; i < shown; ++i) {
        // Where char is signed, byte 0xE9 would be negative and %02X would print FFFFFFE9; as
        // unsigned it gives \xE9.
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
    // The mark goes after the closing quote so it cannot pass for stored text: 200 bytes show the
    // first 80, then ... (200 bytes).
    if (shown < text.size()) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

}  // namespace game
