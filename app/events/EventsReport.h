// EventsReport — what rushline-events prints: a list, counts per event, or the JSON-lines export.
//
//   list:    7  2027-01-15T08:30:00.250Z  run 3  analytics    level_start  flushed
//   {"level_number":"0", ...} counts:  12  analytics    Open_station        (then a total line)
//   export:  one EventJsonLines line per event
#pragma once

#include <ostream>
#include <vector>

#include "app/events/EventsOptions.h"
#include "sdk/events/EventRecord.h"

namespace events_tool {

class EventsReport {
public:
    static void List(const std::vector<sdk::events::EventRecord>& records, std::ostream& out);
    static void Counts(const std::vector<sdk::events::EventRecord>& records, std::ostream& out);
    static void Export(const std::vector<sdk::events::EventRecord>& records, std::ostream& out);
};

}  // namespace events_tool
