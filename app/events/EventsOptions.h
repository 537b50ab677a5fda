// EventsOptions — the command line of rushline-events, the reader of the local event store.
//
//   rushline-events [--data-dir DIR | --store FILE] [--name NAME ...] [--source SOURCE ...]
//                   [--since TIME] [--until TIME] [--run N | --last-run]
//                   [--counts | --export [--output FILE]]
//
// Parsing (CLI11, the flags shared in app/common) never exits or prints: a bad command line comes
// back as an error text, and the entry point prints it with the usage and ends with status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/events/EventFilter.h"

namespace events_tool {

enum class EventsOutput { List, Counts, Export };

struct EventsOptions {
    std::string dataDir;    ///< the game's data directory; empty: the default one
    std::string storeFile;  ///< a store file named directly; wins over dataDir
    sdk::events::EventFilter filter;
    bool lastRun = false;  ///< keep only the newest run in the store
    EventsOutput output = EventsOutput::List;
    std::string outputFile;  ///< --export to this file instead of standard output
    bool help = false;
};

class EventsOptionsParser {
public:
    struct Result {
        std::optional<EventsOptions> options;
        std::string error;  ///< set when options is empty
    };
    static Result Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace events_tool
