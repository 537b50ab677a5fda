/*
 * Ties setting names to the caller's own variables through pairs of closures, one that parses
 * option text and one that reads JSON. The `Add` overloads build these pairs and append them to
 * `fields_`; after that `ReadJson` and `ApplyOptions` look names up and run the matching closure.
 * The closures hold references, so the variables must outlive this object and stay at their
 * address. Fields must be added before anything is read, because a name not in the list is an
 * error on both paths.
 */
#include "sdk/common/SettingFields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sdkcommon {
namespace {

// Whole text or nothing: no spaces, no '+', no trailing characters. strtod because the web
// toolchain's library has no floating-point from_chars.
bool ReadDouble(std::string_view text, double& out) {
    // strtod itself would skip leading spaces and accept a plus sign, so both are turned away
    // before it runs.
    if (text.empty() || text.size() > 64 || text.front() == ' ' || text.front() == '+') {
        return false;
    }
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    // Parsing must use up the text: "1.5x" stops at the x and fails. The finite check refuses
    // "inf", "nan" and overflow such as "1e999".
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

bool ReadInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    // from_chars reports a number too large for int through `ec`, and "12a" through a `ptr` that
    // stops short of the end.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// "%g" writes a bound the way a stream would (six significant digits), without the C++
// library's stream and locale code, which the web build would otherwise carry.
std::string Bound(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Range(const char* what, double min, double max) {
    return std::string(what) + " from " + Bound(min) + " to " + Bound(max);
}

template <class T>
bool InRange(T value, T min, T max) {
    // Both bounds are included. NaN fails both comparisons and so counts as out of range.
    return value >= min && value <= max;
}

}  // namespace

void SettingFields::AddField(Field field) {
    fields_.push_back(std::move(field));
}

void SettingFields::Add(std::string name, bool& field) {
    auto fromText = [&field](std::string_view text) {
        if (text == "true" || text == "1") {
            field = true;
        } else if (text == "false" || text == "0") {
            field = false;
        } else {
            return false;
        }
        return true;
    };
    auto fromJson = [&field](const engine::JsonReader& value) { field = value.Bool(); };
    // The closures are copied into the list and keep only a reference to `field`; nothing is
    // written until one of them runs.
    AddField({std::move(name), "true or false", fromText, fromJson});
}

// One range-checked number field; `Stored` is the field's type, `Read` what the text is read as.
template <class Stored, class Read>
void SettingFields::AddNumber(std::string name, Stored& field, Stored min, Stored max,
                              const char* what, bool (*readText)(std::string_view, Read&),
                              Stored (engine::JsonReader::*readJson)() const) {
    std::string expected = Range(what, static_cast<double>(min), static_cast<double>(max));
    auto fromText = [&field, min, max, readText](std::string_view text) {
        Read value{};
        // The check is made in the type that was read, before narrowing. For a float field with
        // maximum 1, "1.0000000001" is refused here, while a cast to float first would round it to
        // 1 and let it pass.
        if (!readText(text, value) ||
            !InRange(value, static_cast<Read>(min), static_cast<Read>(max))) {
            return false;
        }
        field = static_cast<Stored>(value);
        return true;
    };
    auto fromJson = [&field, min, max, expected, readJson](const engine::JsonReader& value) {
        // `readJson` points to the reader method for the stored type, which lets one body serve
        // int, float and double.
        const Stored read = (value.*readJson)();
        if (!InRange(read, min, max)) {
            // `Fail` reports by throwing, so the assignment below is not reached and the field
            // keeps its old value.
            value.Fail("expected " + expected);
        }
        field = read;
    };
    // `fromJson` took its own copy of `expected` above, so the string can be moved away only now.
    AddField({std::move(name), std::move(expected), fromText, fromJson});
}

void SettingFields::Add(std::string name, int& field, int min, int max) {
    AddNumber<int, int>(std::move(name), field, min, max, "a whole number", ReadInt,
                        &engine::JsonReader::Int);
}

void SettingFields::Add(std::string name, double& field, double min, double max) {
    AddNumber<double, double>(std::move(name), field, min, max, "a number", ReadDouble,
                              &engine::JsonReader::Double);
}

void SettingFields::Add(std::string name, float& field, float min, float max) {
    AddNumber<float, double>(std::move(name), field, min, max, "a number", ReadDouble,
                             &engine::JsonReader::Float);
}

void SettingFields::Add(std::string name, std::string& field) {
    auto fromText = [&field](std::string_view text) {
        field = std::string(text);
        return true;
    };
    auto fromJson = [&field](const engine::JsonReader& value) { field = value.String(); };
    AddField({std::move(name), "a text", fromText, fromJson});
}

void SettingFields::AddJsonOnly(std::string name,
                                std::function<void(const engine::JsonReader&)> read) {
    // The empty `fromText` is what marks a field as closed to options: `ApplyOptions` and
    // `OptionNames` both test for it.
    AddField({std::move(name), "", {}, std::move(read)});
}

const SettingFields::Field* SettingFields::Find(std::string_view name) const {
    // With two fields of the same name the first one added wins. The returned pointer lasts only
    // until another field is added, as the vector may then move its elements.
    for (const Field& f : fields_) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

bool SettingFields::HasNested(const std::string& prefix) const {
    for (const Field& f : fields_) {
        // Callers pass the prefix with its dot, so "rewarded." does not match a field called
        // "rewardedCount".
        if (f.name.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

void SettingFields::ReadJson(const engine::JsonReader& object) const {
    ReadMembers(object, "");
}

void SettingFields::ReadMembers(const engine::JsonReader& object, const std::string& prefix) const {
    if (!object.Json().is_object()) {
        object.Fail("expected an object");
    }
    for (const auto& item : object.Json().items()) {
        const std::string& key = item.key();
        const std::string name = prefix + key;
        const engine::JsonReader member = object[key];
        // A whole-name match comes first, so a field whose value is itself an object or a list
        // gets it unopened. Otherwise the dotted name grows by one level: "rewarded" has no field,
        // "rewarded." has nested ones, so the call recurses and finds "rewarded.loadDelay".
        if (const Field* field = Find(name)) {
            field->fromJson(member);
        } else if (HasNested(name + ".")) {
            ReadMembers(member, name + ".");
        } else {
            member.Fail("unknown setting");
        }
    }
}

std::string SettingFields::ApplyOptions(std::string_view text) const {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view pair = text.substr(start, end - start);
        // For "a=1,b=2" the first comma is at 3, so the next pair starts at 4. The last pair moves
        // `start` past the end, which stops the loop. One trailing comma is accepted, but an empty
        // piece before another comma is an error.
        start = end + 1;
        // Only the first equals sign splits the pair, so a text value may contain more of them.
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            return "'" + std::string(pair) + "' is not key=value";
        }
        const std::string_view key = pair.substr(0, equals);
        const std::string_view value = pair.substr(equals + 1);
        const Field* field = Find(key);
        if (field == nullptr || !field->fromText) {
            std::string known;
            for (const std::string& name : OptionNames()) {
                known += (known.empty() ? "" : ", ") + name;
            }
            return "unknown setting '" + std::string(key) + "' (known: " + known + ")";
        }
        // Pairs take effect from left to right, so a key given twice ends with its last value.
        if (!field->fromText(value)) {
            return "'" + std::string(key) + "' expects " + field->expected + ", not '" +
                   std::string(value) + "'";
        }
    }
    return {};
}

std::vector<std::string> SettingFields::OptionNames() const {
    std::vector<std::string> names;
    for (const Field& f : fields_) {
        if (f.fromText) {
            names.push_back(f.name);
        }
    }
    return names;
}

}  // namespace sdkcommon
