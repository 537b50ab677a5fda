/*
 * Appends each member to an object text that stays open; Text() closes a copy, so members can
 * still be added after it was read.
 */
#include "sdk/events/JsonObjectText.h"

#include "engine/core/Log.h"
#include "sdk/events/EventJsonLines.h"

namespace sdk::events {

void JsonObjectText::Add(const std::string& key, const std::string& jsonValue) {
    // The insert both tests and records the key.
    if (key.empty() || !keys_.insert(key).second) {
        engine::Log::Warning(prefix_ + " parameter \"" + key +
                             "\" left out: keys must be present and unique");
        return;
    }
    // Size 1 is the opening brace alone, so no comma yet.
    if (text_.size() > 1) {
        text_ += ',';
    }
    text_ += EventJsonLines::Quote(key) + ":" + jsonValue;
}

void JsonObjectText::AddText(const std::string& key, const std::string& text) {
    Add(key, EventJsonLines::Quote(text));
}

void JsonObjectText::AddNumber(const std::string& key, double value) {
    Add(key, EventJsonLines::Number(value));
}

}  // namespace sdk::events
