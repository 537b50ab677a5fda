/*
 * Prints event records to a stream as a list, as counts or as JSON lines. The methods share no
 * state, and each one works on all the records it is given, without filtering.
 */
#include "app/events/EventsReport.h"

#include <algorithm>
#include <iomanip>
#include <map>

#include "sdk/events/EventJsonLines.h"
#include "sdk/events/EventTime.h"

namespace events_tool {

using sdk::events::EventRecord;

// A width holds for one field only, but left alignment stays on the stream; each row therefore
// ends with std::right, or the next row's id would be aligned left. A value wider than its column
// is not cut, it pushes the rest along.
void EventsReport::List(const std::vector<EventRecord>& records, std::ostream& out) {
    for (const EventRecord& r : records) {
        out << std::setw(6) << r.id << "  " << sdk::events::EventTime::Iso(r.timeMs) << "  run "
            << r.run << "  " << std::left << std::setw(11) << r.source << "  " << r.name
            << (r.flushed ? "  flushed  " : "  ") << r.parameters << std::right << '\n';
    }
}

void EventsReport::Counts(const std::vector<EventRecord>& records, std::ostream& out) {
    std::map<std::pair<std::string, std::string>, std::int64_t> counts;
    for (const EventRecord& r : records) {
        ++counts[{r.source, r.name}];
    }
    std::vector<std::pair<std::pair<std::string, std::string>, std::int64_t>> rows(counts.begin(),
                                                                                   counts.end());
    // The map delivers the rows ordered by source and name, and a stable sort keeps that order
    // among equal counts: a 3, b 5, c 3 becomes b, a, c.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [key, count] : rows) {
        out << std::setw(8) << count << "  " << std::left << std::setw(11) << key.first << "  "
            << key.second << std::right << '\n';
    }
    out << std::setw(8) << records.size() << "  events in all\n";
}

void EventsReport::Export(const std::vector<EventRecord>& records, std::ostream& out) {
    out << sdk::events::EventJsonLines::Render(records);
}

}  // namespace events_tool
