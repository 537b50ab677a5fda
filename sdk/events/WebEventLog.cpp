/*
 * Holds a bounded event log that is saved and loaded as one JSON text. Each event is kept with its
 * finished JSON, so Write only joins those strings and the size is known without dumping again.
 * Append numbers the events, adds them and then drops the oldest until both limits hold; Read
 * rebuilds the same state from a saved text.
 */
#include "sdk/events/WebEventLog.h"

#include <nlohmann/json.hpp>

namespace sdk::events {
namespace {

using nlohmann::json;

constexpr int kFormat = 1;

// Invalid UTF-8 is replaced by U+FFFD, where the default handler would throw.
std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Requires all seven fields with their types; on false the record may be half filled, and Read
// discards it.
bool ReadEvent(const json& e, EventRecord& r) {
    if (!e.is_object()) {
        return false;
    }
    auto integer = [&](const char* key, std::int64_t& out) {
        auto it = e.find(key);
        if (it == e.end() || !it->is_number_integer()) {
            return false;
        }
        out = it->get<std::int64_t>();
        return true;
    };
    auto text = [&](const char* key, std::string& out) {
        auto it = e.find(key);
        if (it == e.end() || !it->is_string()) {
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    auto flushed = e.find("flushed");
    if (flushed == e.end() || !flushed->is_boolean()) {
        return false;
    }
    r.flushed = flushed->get<bool>();
    return integer("id", r.id) && integer("time", r.timeMs) && integer("run", r.run) &&
           text("source", r.source) && text("name", r.name) && text("parameters", r.parameters);
}

}  // namespace

// The parameters go in as a JSON string and not as a nested object, so their spacing and key order
// survive saving and loading.
std::string WebEventLog::EventJson(const EventRecord& r) {
    return Dump(json{{"id", r.id},
                     {"time", r.timeMs},
                     {"run", r.run},
                     {"source", r.source},
                     {"name", r.name},
                     {"flushed", r.flushed},
                     {"parameters", r.parameters}});
}

bool WebEventLog::Read(const std::string& text, std::string& error) {
    // The false turns parse exceptions off: malformed text gives a discarded value instead.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (doc.value("format", 0) != kFormat) {
        error = "not format " + std::to_string(kFormat);
        return false;
    }
    const auto events = doc.find("events");
    const auto markers = doc.find("markers");
    if (events == doc.end() || !events->is_array() || markers == doc.end() ||
        !markers->is_object()) {
        error = "no \"events\" list or no \"markers\"";
        return false;
    }
    // Everything is read into a separate log that replaces this one only at the end, so a text
    // refused halfway leaves the current events as they were. The limits are not applied here; the
    // next Append does that.
    WebEventLog read(maxEvents_, maxBytes_);
    for (const json& e : *events) {
        EventRecord record;
        if (!ReadEvent(e, record)) {
            error = "event " + std::to_string(read.events_.size()) + " is not an event";
            return false;
        }
        std::string text = EventJson(record);
        // One more for the comma, the same count that Append adds and DropOldest takes off.
        read.bytes_ += text.size() + 1;
        read.nextId_ = std::max(read.nextId_, record.id + 1);
        read.events_.push_back(std::make_shared<const Stored>(Stored{record, std::move(text)}));
    }
    for (const auto& [key, value] : markers->items()) {
        if (!value.is_string()) {
            error = "marker \"" + key + "\" is not text";
            return false;
        }
        read.markers_[key] = value.get<std::string>();
    }
    const auto nextId = doc.value("nextId", std::int64_t{1});
    // The saved number can be beyond every kept id: if events 1 to 5 were all dropped, the next is
    // still 6 and their ids are not used again.
    read.nextId_ = std::max(read.nextId_, nextId);
    read.dropped_ = std::max(doc.value("dropped", std::int64_t{0}), std::int64_t{0});
    *this = std::move(read);
    return true;
}

std::string WebEventLog::Write() const {
    std::string text = "{\"format\":" + std::to_string(kFormat) +
                       ",\"nextId\":" + std::to_string(nextId_) +
                       ",\"dropped\":" + std::to_string(dropped_) +
                       ",\"markers\":" + Dump(json(markers_)) + ",\"events\":[";
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += events_[i]->json;
    }
    text += "]}";
    return text;
}

void WebEventLog::Append(std::vector<EventRecord>& records) {
    for (EventRecord& record : records) {
        record.id = nextId_++;
        std::string text = EventJson(record);
        bytes_ += text.size() + 1;
        events_.push_back(std::make_shared<const Stored>(Stored{record, std::move(text)}));
    }
    std::size_t excess = 0;
    // A copy, because DropOldest takes the same sizes off bytes_ itself.
    std::size_t bytes = bytes_;
    // With a limit of 3 events, 3 stored and 2 added, excess ends at 2. An event longer than
    // maxBytes_ is dropped too, along with all before it, and the second excess test stops the
    // loop once none is left.
    while (events_.size() - excess > maxEvents_ || (bytes > maxBytes_ && excess < events_.size())) {
        bytes -= events_[excess]->json.size() + 1;
        ++excess;
    }
    DropOldest(excess);
}

// The count is clamped, so pop_front is not reached on an empty list and dropped_ grows by what
// was really removed.
void WebEventLog::DropOldest(std::size_t count) {
    count = std::min(count, events_.size());
    for (std::size_t i = 0; i < count; ++i) {
        bytes_ -= events_.front()->json.size() + 1;
        events_.pop_front();
    }
    dropped_ += static_cast<std::int64_t>(count);
}

std::vector<EventRecord> WebEventLog::Query(const EventFilter& filter) const {
    std::vector<EventRecord> found;
    for (const auto& stored : events_) {
        if (filter.Matches(stored->record)) {
            found.push_back(stored->record);
        }
    }
    return found;
}

std::optional<std::string> WebEventLog::Marker(const std::string& key) const {
    auto it = markers_.find(key);
    return it == markers_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

}  // namespace sdk::events
