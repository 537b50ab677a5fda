// JsonObjectText — builds the parameters of an SDK event: one JSON object whose members keep
// the order they were added in.
//
// A member whose key is empty or already present is left out with a warning (starting with
// the SDK's own prefix), so an event never carries an empty or a repeated key.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace sdk::events {

class JsonObjectText {
public:
    /// `logPrefix` starts the warnings, for example "[Revenue]".
    explicit JsonObjectText(std::string logPrefix) : prefix_(std::move(logPrefix)) {}

    /// Adds `key` with a value already in JSON form (a number, true, a quoted text, ...).
    void Add(const std::string& key, const std::string& jsonValue);
    /// Adds `key` with a text value.
    void AddText(const std::string& key, const std::string& text);
    /// Adds `key` with a number (null when JSON has no number for it).
    void AddNumber(const std::string& key, double value);
    /// The object's text.
    std::string Text() const { return text_ + "}"; }

private:
    std::string prefix_;
    std::string text_ = "{";
    std::set<std::string, std::less<>> keys_;
};

}  // namespace sdk::events
