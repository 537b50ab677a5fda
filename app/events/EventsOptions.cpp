/*
 * Turns the event reader's arguments into an EventsOptions: which store to read, which events to
 * keep and how to print them. CLI11 fills most fields directly and refuses flags that do not go
 * together. The two times are first held as plain strings, and Parse converts them into the
 * filter's bounds after CLI11 has finished. The parser refers to the options and to both strings,
 * so all three must outlive it.
 */
#include "app/events/EventsOptions.h"

#include <algorithm>
#include <memory>

#include "app/common/CommandLineFlags.h"
#include "sdk/events/EventTime.h"

namespace events_tool {
namespace {

// The values --source accepts. Any other is refused as a bad command line, so a new source must be
// added here before it can be filtered for.
const std::vector<std::string> kSources = {"analytics", "attribution", "revenue", "social"};

// The parser with every option bound to `o`.
std::unique_ptr<CLI::App> MakeApp(EventsOptions& o, std::string& since, std::string& until) {
    auto app = app::CommandLineFlags::MakeApp(
        "Lists, counts and exports the events the game's SDKs wrote to the local event store.",
        "rushline-events");
    app::CommandLineFlags::AddHelp(*app, o.help);
    auto* dataDir = app::CommandLineFlags::AddDataDir(*app, o.dataDir);
    // Both flags say where to read, so giving the two together is an error.
    app->add_option("--store", o.storeFile, "an event store file to read")
        ->type_name("FILE")
        ->excludes(dataDir);
    app->add_option("--name", o.filter.names, "only events of this name (repeatable)")
        ->type_name("NAME")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app->add_option("--source", o.filter.sources, "only events of this SDK (repeatable)")
        ->check(CLI::IsMember(kSources))
        ->type_name("SOURCE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app->add_option("--since", since, "only events at or after TIME (ISO 8601, UTC)")
        ->type_name("TIME");
    app->add_option("--until", until, "only events before TIME (ISO 8601, UTC)")->type_name("TIME");
    // Runs are numbered from 1 on the command line; 0 and negative numbers are refused. The option
    // is kept in `run` so that --last-run can exclude it.
    auto* run = app->add_option("--run", o.filter.run, "only events of run N")
                    ->check(CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()))
                    ->type_name("N");
    // Only the wish is stored, because the number of the newest run is not known until a store is
    // read.
    app->add_flag("--last-run", o.lastRun, "only events of the newest run")->excludes(run);
    // This callback and the one of --export write the same field, so the two flags must exclude
    // each other or one would silently undo the other. With neither, the output stays List.
    auto* counts = app->add_flag_callback(
        "--counts", [&o] { o.output = EventsOutput::Counts; }, "print the count of each event");
    auto* exportFlag = app->add_flag_callback(
        "--export", [&o] { o.output = EventsOutput::Export; },
        "print the events as JSON lines, the parameters as sent");
    // CLI11 makes an exclusion mutual, so this one call covers both flags.
    counts->excludes(exportFlag);
    app->add_option("--output", o.outputFile, "write the export to FILE")
        ->type_name("FILE")
        ->needs(exportFlag);
    return app;
}

}  // namespace

EventsOptionsParser::Result EventsOptionsParser::Parse(const std::vector<std::string>& args) {
    EventsOptions o;
    std::string since, until;
    auto app = MakeApp(o, since, until);
    if (std::string error = app::CommandLineFlags::Parse(*app, args); !error.empty()) {
        return {std::nullopt, error};
    }
    // Each pair ties a typed text to the bound it fills. An empty text, as when the flag is not
    // given, leaves the bound as the filter had it.
    for (auto [text, bound] :
         {std::pair{&since, &o.filter.sinceMs}, {&until, &o.filter.beforeMs}}) {
        if (text->empty()) {
            continue;
        }
        *bound = sdk::events::EventTime::Parse(*text);
        // --since is converted first, so when both times are unreadable the error names that one.
        if (!*bound) {
            return {std::nullopt, "'" + *text +
                                      "' is not a time: use 2027-01-15, 2027-01-15T08:30:00 or "
                                      "2027-01-15T08:30:00.250Z (UTC)"};
        }
    }
    return {o, {}};
}

std::string EventsOptionsParser::Usage() {
    EventsOptions o;
    std::string since, until;
    return MakeApp(o, since, until)->help();
}

}  // namespace events_tool
