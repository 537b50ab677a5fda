// SettingFields — the named settings of an outside-service stand-in, read from its content file
// and overridden from an option string, through one list of fields.
//
// What it is for: a settings record lists its fields once (`Bind`), each with a name, the field
// and its allowed range; the same list then reads the content file and applies the option string
// the app passes from the command line (`--ad-network key=value,...`) or the page address
// (`?ad-network=...`). A dotted name ("rewarded.loadDelay") is a member of a nested object in the
// content file and is written with its dots in the option string.
//
//   JSON    { "initFailures": 2, "rewarded": { "loadDelay": 1.5 } }
//   option  initFailures=2,rewarded.loadDelay=1.5
//
// Values in an option string: numbers in plain decimal ("0.25", "-1"), booleans as true/false or
// 1/0, choices by their names, text as it is (no commas). Every value is checked against the
// field's range.
//
// Frame phase: none; settings are read while a service is set up. Errors: the content file's
// throw AssetError naming the file and the field (an unknown member is an error, so a typo never
// goes unnoticed); an option string's come back as text and change nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/JsonReader.h"

namespace sdkcommon {

class SettingFields {
public:
    void Add(std::string name, bool& field);
    void Add(std::string name, int& field, int min, int max);
    void Add(std::string name, float& field, float min, float max);
    void Add(std::string name, double& field, double min, double max);
    void Add(std::string name, std::string& field);
    /// A field that takes one of the named values.
    template <class E>
    void AddChoice(std::string name, E& field, std::vector<std::pair<std::string, E>> choices);
    /// A member of the content file read by the caller itself (a list); options cannot set it.
    void AddJsonOnly(std::string name, std::function<void(const engine::JsonReader&)> read);

    /// Reads every member of `object`; members that are absent keep their values.
    void ReadJson(const engine::JsonReader& object) const;
    /// Applies "key=value,key=value" (an empty text changes nothing). Returns the error text, or
    /// empty on success; on error some fields may already be set, so apply to a copy.
    std::string ApplyOptions(std::string_view text) const;
    /// The names an option string may set, in the order they were added.
    std::vector<std::string> OptionNames() const;

private:
    struct Field {
        std::string name;
        std::string expected;  // for messages: "a number from 0 to 1"
        /// Sets the field from option text; false when the text is not a valid value.
        std::function<bool(std::string_view)> fromText;
        std::function<void(const engine::JsonReader&)> fromJson;
    };

    void AddField(Field field);
    template <class Stored, class Read>
    void AddNumber(std::string name, Stored& field, Stored min, Stored max, const char* what,
                   bool (*readText)(std::string_view, Read&),
                   Stored (engine::JsonReader::*readJson)() const);
    const Field* Find(std::string_view name) const;
    bool HasNested(const std::string& prefix) const;
    void ReadMembers(const engine::JsonReader& object, const std::string& prefix) const;

    std::vector<Field> fields_;
};

template <class E>
void SettingFields::AddChoice(std::string name, E& field,
                              std::vector<std::pair<std::string, E>> choices) {
    std::string expected = "one of";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        expected += (i == 0 ? " " : ", ") + choices[i].first;
    }
    auto fromText = [&field, choices](std::string_view text) {
        for (const auto& [choiceName, value] : choices) {
            if (text == choiceName) {
                field = value;
                return true;
            }
        }
        return false;
    };
    auto fromJson = [fromText, expected](const engine::JsonReader& value) {
        if (!fromText(value.String())) {
            value.Fail("expected " + expected);
        }
    };
    AddField({std::move(name), std::move(expected), fromText, fromJson});
}

/// Applies an option string to `settings` (a record with `Bind(SettingFields&)`), all or
/// nothing: on error `settings` is left as it was. Returns the error text, empty on success.
template <class Settings>
std::string ApplyOptionsTo(Settings& settings, std::string_view text) {
    Settings copy = settings;
    SettingFields fields;
    copy.Bind(fields);
    std::string error = fields.ApplyOptions(text);
    if (error.empty()) {
        settings = std::move(copy);
    }
    return error;
}

/// Reads a content file's object into `settings` (a record with `Bind(SettingFields&)`).
template <class Settings>
void ReadJsonInto(Settings& settings, const engine::JsonReader& object) {
    SettingFields fields;
    settings.Bind(fields);
    fields.ReadJson(object);
}

}  // namespace sdkcommon
