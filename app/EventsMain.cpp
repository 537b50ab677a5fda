// rushline-events — reads the local event store the game's SDKs write.
// Exit status: 0 done, 1 the store cannot be read, 2 a bad command line (usage on stderr).
#include <algorithm>
#include <fstream>
#include <iostream>

#include "app/common/CommandLine.h"
#include "app/events/EventsOptions.h"
#include "app/events/EventsReport.h"
#include "engine/prefs/PreferencesPath.h"
#include "sdk/events/EventsSettings.h"
#include "sdk/events/desktop/SqliteEventStore.h"

// Turns the command line into one read of the event store: parse, pick the store file, query, and
// hand the records to one of three EventsReport writers. The query runs before an output file is
// opened and emptied, and that file then takes the place of std::cout. A bad command line, an
// unreadable store or an unwritable output file ends the run early with a message on stderr.
int main(int argc, char** argv) {
    using namespace events_tool;
    const auto parsed = EventsOptionsParser::Parse(app::ArgumentsOf(argc, argv));
    if (!parsed.options) {
        std::cerr << "rushline-events: " << parsed.error << "\n\n" << EventsOptionsParser::Usage();
        return 2;
    }
    const EventsOptions& o = *parsed.options;
    if (o.help) {
        std::cout << EventsOptionsParser::Usage();
        return 0;
    }
    // An explicit store file wins outright; otherwise the default file name is appended to the
    // data directory, with an empty dataDir passed on as nullopt.
    const std::filesystem::path file =
        !o.storeFile.empty()
            ? std::filesystem::path(o.storeFile)
            : engine::ResolveDataDirectory(
                  o.dataDir.empty() ? std::nullopt : std::optional<std::string>(o.dataDir)) /
                  sdk::events::EventsSettings{}.desktopFile;
    std::string error;
    const auto store = sdk::events::SqliteEventStore::OpenForReading(file, error);
    if (!store) {
        std::cerr << "rushline-events: " << error << "\n";
        return 1;
    }
    sdk::events::EventFilter filter = o.filter;
    if (o.lastRun) {
        const auto all = store->Query();
        // The highest run number counts as the last run and replaces any run already in the
        // filter: records from runs 3, 7 and 5 give 7. An empty list has no maximum to
        // dereference, hence the 0.
        filter.run =
            all.empty()
                ? 0
                : std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) {
                      return a.run < b.run;
                  })->run;
    }
    const auto records = store->Query(filter);
    std::ofstream output;
    if (!o.outputFile.empty()) {
        output.open(o.outputFile, std::ios::binary | std::ios::trunc);
        if (!output) {
            std::cerr << "rushline-events: cannot write '" << o.outputFile << "'\n";
            return 1;
        }
    }
    std::ostream& out = output.is_open() ? output : std::cout;
    switch (o.output) {
        case EventsOutput::List:
            EventsReport::List(records, out);
            break;
        case EventsOutput::Counts:
            EventsReport::Counts(records, out);
            break;
        case EventsOutput::Export:
            EventsReport::Export(records, out);
            break;
    }
    // Flushed before the state is tested, so a write that fails only when the buffer empties still
    // gives status 1.
    out.flush();
    return out ? 0 : 1;
}
