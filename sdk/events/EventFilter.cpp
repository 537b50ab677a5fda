/*
 * Tests one record against the filter's criteria, stopping at the first that fails.
 */
#include "sdk/events/EventFilter.h"

#include <algorithm>

namespace sdk::events {
namespace {

bool OneOf(const std::vector<std::string>& allowed, const std::string& value) {
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

}  // namespace

// The time range is half-open: with sinceMs 1000 and beforeMs 2000, a record at 1000 matches and
// one at 2000 does not.
bool EventFilter::Matches(const EventRecord& record) const {
    return OneOf(names, record.name) && OneOf(sources, record.source) &&
           (!sinceMs || record.timeMs >= *sinceMs) && (!beforeMs || record.timeMs < *beforeMs) &&
           (!run || record.run == *run);
}

}  // namespace sdk::events
