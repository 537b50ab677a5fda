#include "sdk/events/EventJsonLines.h"

#include <nlohmann/json.hpp>

#include "sdk/events/EventTime.h"

namespace sdk::events {

std::string EventJsonLines::Quote(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string EventJsonLines::Number(double value) {
    return nlohmann::json(value).dump();  // non-finite values come out as null
}

bool EventJsonLines::IsJsonObject(const std::string& text) {
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

std::string EventJsonLines::Line(const EventRecord& record) {
    std::string line = "{";
    if (record.id != 0) {
        line += "\"id\":" + std::to_string(record.id) + ",";
    }
    line += "\"time\":\"" + EventTime::Iso(record.timeMs) + "\"";
    line += ",\"run\":" + std::to_string(record.run);
    line += ",\"source\":" + Quote(record.source);
    line += ",\"name\":" + Quote(record.name);
    line += std::string(",\"flushed\":") + (record.flushed ? "true" : "false");
    line += ",\"parameters\":";
    if (IsJsonObject(record.parameters)) {
        // Raw line breaks can only be whitespace between tokens of valid JSON: a space keeps
        // the object as it was and the event on one line.
        for (char c : record.parameters) {
            line += c == '\n' || c == '\r' ? ' ' : c;
        }
    } else {
        line += Quote(record.parameters);
    }
    line += "}";
    return line;
}

std::string EventJsonLines::Render(const std::vector<EventRecord>& records) {
    std::string text;
    for (const EventRecord& record : records) {
        text += Line(record);
        text += '\n';
    }
    return text;
}

}  // namespace sdk::events
