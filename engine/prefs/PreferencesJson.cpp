/*
 * Converts a preferences table to JSON text and back, tagging each value with its type so that an
 * int, a float and a string stay distinct. Writing visits every entry and stores floats as text.
 * Reading checks the syntax, then the format number, then each entry, and stops at the first
 * mismatch. It builds a separate table and hands it over only when the whole text has passed.
 */
#include "engine/prefs/PreferencesJson.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Nine significant digits are enough to restore any finite float exactly: 0.1f becomes
// "0.100000001".
std::string FloatText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

bool ParseFloat(const std::string& text, float& out) {
    // The empty check matters because strtof would consume nothing and the end pointer would still
    // equal the end of the text.
    if (text.empty() || text.size() > 64) {
        return false;
    }
    char* end = nullptr;
    // strtof sets errno on a range error but does not reset it, so an older ERANGE must be cleared
    // first.
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    // Underflow (a denormal) reads fine; overflow means the text was not one of ours.
    if (end != text.c_str() + text.size() || (errno == ERANGE && std::isinf(v))) {
        return false;
    }
    out = v;
    return true;
}

// Accepts whole numbers in the 32-bit range. Unsigned values are tested first because
// is_number_integer is true for them too, and a huge one read as signed could wrap into range. So
// 3000000000 is refused, as is 1.0, which JSON parsing yields as a floating-point number.
bool ParseInt(const Json& v, int& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT32_MAX)) {
            return false;
        }
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) {
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

}  // namespace

std::string PreferencesJson::Write(const PreferenceTable& entries) {
    Json values = Json::object();
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            values[key] = Json::array({"i", *i});
        } else if (const float* f = std::get_if<float>(&value)) {
            // JSON numbers cannot express NaN or infinity; text can.
            values[key] = Json::array({"f", FloatText(*f)});
        } else {
            values[key] = Json::array({"s", std::get<std::string>(value)});
        }
    }
    // Bytes that are not UTF-8 in a key or string are replaced rather than losing the save.
    return Json{{"format", 1}, {"values", values}}.dump(-1, ' ', false,
                                                        Json::error_handler_t::replace);
}

bool PreferencesJson::Read(const std::string& text, PreferenceTable& entries, std::string& error) {
    // The last argument turns exceptions off: bad syntax yields a discarded value, checked next.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return false;
    }
    // For a document that is not an object, end() stands for "not found", so one test covers both
    // cases.
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    const auto values = doc.is_object() ? doc.find("values") : doc.end();
    int version = 0;
    if (format == doc.end() || !ParseInt(*format, version) || version != 1) {
        error = "format: expected 1";
        return false;
    }
    if (values == doc.end() || !values->is_object()) {
        error = "values: expected an object";
        return false;
    }
    PreferenceTable table;
    for (const auto& [key, item] : values->items()) {
        const bool pair = item.is_array() && item.size() == 2 && item[0].is_string();
        // An item of the wrong shape gets a type that matches no branch, so item[1] is not touched
        // unless the pair check passed.
        const std::string type = pair ? item[0].get<std::string>() : "";
        int i = 0;
        float f = 0.0f;
        if (type == "i" && ParseInt(item[1], i)) {
            table.emplace(key, i);
        } else if (type == "f" && item[1].is_string() &&
                   ParseFloat(item[1].get<std::string>(), f)) {
            table.emplace(key, f);
        } else if (type == "s" && item[1].is_string()) {
            table.emplace(key, item[1].get<std::string>());
        } else {
            error = "values." + key +
                    ": expected [\"i\", whole number], [\"f\", number text] or [\"s\", text]";
            return false;
        }
    }
    // Reached only when every entry was valid; a failure above leaves the caller's table as it
    // was.
    entries = std::move(table);
    return true;
}

}  // namespace engine
