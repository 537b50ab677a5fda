// EventFilter — which records a query of the event store returns.
//
// Every criterion that is set must hold; an empty list or an unset bound holds for all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/events/EventRecord.h"

namespace sdk::events {

struct EventFilter {
    std::vector<std::string> names;        ///< one of these names (exact)
    std::vector<std::string> sources;      ///< one of these sources (exact)
    std::optional<std::int64_t> sinceMs;   ///< at or after this time, ms since the Unix epoch
    std::optional<std::int64_t> beforeMs;  ///< strictly before this time
    std::optional<std::int64_t> run;       ///< of this run only

    bool Matches(const EventRecord& record) const;
};

}  // namespace sdk::events
