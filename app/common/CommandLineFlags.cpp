/*
 * Builds CLI11 parsers whose options store straight into the caller's variables. A program calls
 * MakeApp first, then the Add methods, then Parse. Options with a value go through AddValue, which
 * runs the reader as a CLI11 check: the reader both validates and stores, and a non-empty text
 * from it becomes the parse error. Readers and flags hold references to the caller's variables, so
 * these must outlive the parse.
 */
#include "app/common/CommandLineFlags.h"

namespace app {

std::unique_ptr<CLI::App> CommandLineFlags::MakeApp(const std::string& description,
                                                    const std::string& name) {
    auto app = std::make_unique<CLI::App>(description, name);
    app->set_help_flag();  // --help is an ordinary flag, so parsing never prints
    app->allow_extras();   // Parse names the first word left over
    // Options copy these defaults when they are created, so this has to precede the Add calls.
    // With it, `--frames 10 --frames 20` ends with 20 instead of an error.
    app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app->get_formatter()->label("Usage", "usage");
    app->get_formatter()->column_width(24);
    return app;
}

CLI::Option* CommandLineFlags::AddHelp(CLI::App& app, bool& help) {
    return app.add_flag("-h,--help", help, "print this text and exit");
}

CLI::Option* CommandLineFlags::AddDataDir(CLI::App& app, std::string& dir) {
    return AddValue(app, "--data-dir", "DIR", "where the player's data is kept",
                    [&dir](const std::string& text) -> std::string {
                        // An empty value is refused because the entry points read an empty dataDir
                        // as "no directory given".
                        if (text.empty()) {
                            return "needs a directory";
                        }
                        dir = text;
                        return {};
                    });
}

CLI::Option* CommandLineFlags::AddValue(CLI::App& app, const std::string& name,
                                        const std::string& typeName, const std::string& help,
                                        Reader read, bool repeatable) {
    // The reader runs as the option's check, once per value in command-line order, so a
    // repeated option sees every value and a single one keeps the last.
    CLI::Option* option =
        app.add_option(name, help)
            ->type_name(typeName)
            ->check(CLI::Validator([read](std::string& text) { return read(text); }, ""));
    if (repeatable) {
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
    return option;
}

void CommandLineFlags::AddPlayFlags(CLI::App& app, PlayOptions& o) {
    AddValue(app, "--scene", "NAME", "scene to open: SampleScene (the game, the default) or sample",
             [&o](const std::string& text) -> std::string {
                 if (text.empty()) {
                     return "needs a scene name";
                 }
                 o.scene = text;
                 return {};
             });
    AddValue(app, "--frames", "N", "run N frames, then stop",
             [&o](const std::string& text) -> std::string {
                 long frames = 0;
                 // Zero is refused because PlayOptions uses frames == 0 for a run without a limit;
                 // ReadNumber already turns away text such as 30x or +30.
                 if (!ReadNumber(text, frames) || frames < 1 || frames > 100'000'000) {
                     return "needs a whole number from 1 to 100000000, not " + Quoted(text);
                 }
                 o.frames = frames;
                 return {};
             });
    // Without disable_flag_override CLI11 would accept a value on the flag, as in
    // `--fixed-step=false`.
    app.add_flag("--fixed-step", o.fixedStep,
                 "advance every frame by 1/60 s (with --frames: without waiting)")
        ->disable_flag_override();
    AddValue(
        app, "--tap", "X,Y@FRAME", "press at pixel X,Y (from the top-left) before frame FRAME",
        [&o](const std::string& text) -> std::string {
            ScriptedTap tap;
            if (!ReadTap(text, tap)) {
                return "needs X,Y@FRAME (pixels from the top-left, frame from 1), not " +
                       Quoted(text);
            }
            // Reached only when the whole text has parsed, so a bad tap leaves the list as it was;
            // repeated options append in command-line order.
            o.taps.push_back(tap);
            return {};
        },
        true);
    CLI::Option* notch =
        app.add_flag_callback(
               "--notch", [&o] { o.safeArea = engine::SafeAreaSimulation::Notch(); },
               "pretend a phone's notch and home indicator (safe area)")
            ->disable_flag_override();
    // This option and --notch both write o.safeArea, so excludes makes giving the two together a
    // parse error instead of letting one overwrite the other.
    AddValue(app, "--safe-area-insets", "T,R,B,L",
             "cut TOP,RIGHT,BOTTOM,LEFT pixels from the safe area",
             [&o](const std::string& text) -> std::string {
                 std::string error;
                 const auto insets = engine::SafeAreaSimulation::Parse(text, &error);
                 if (!insets) {
                     return "needs TOP,RIGHT,BOTTOM,LEFT in pixels: " + error;
                 }
                 o.safeArea = *insets;
                 return {};
             })
        ->excludes(notch);
    app.add_flag("--tuning-panel", o.tuningPanel,
                 "the developer's tuning panel: five quick taps on the level name open it")
        ->disable_flag_override();
}

// Each flag here ends in SdkOptionsParser::Take, whose error text passes through unchanged. The
// CLI11 option is spelled with dashes in both modes; fromAddress changes the name given to Take
// and the description of install-attribution. For consent that name is `consent` from an address
// and `--consent` otherwise.
void CommandLineFlags::AddSdkFlags(CLI::App& app, sdk::SdkOptions& o, bool fromAddress) {
    struct Flag {
        const char* name;
        const char* typeName;
        const char* help;
    };
    const Flag flags[] = {
        {"ad-network", "KEY=VALUE,...",
         "the ad network's behaviour: initFailures=2,interstitial.fillRate=0.5,..."},
        {"consent", "KEY=VALUE,...", "the consent service's: region=notRequired,updateFailures=1"},
        {"install-attribution", fromAddress ? "JSON" : "FILE",
         fromAddress ? "the install's conversion data (JSON)"
                     : "the install's conversion data, a JSON file (default: organic)"},
        {"events-collector", "URL", "send the event log to this collector (with consent)"},
        {"revenue-dependencies", "STATUS", "the revenue SDK's dependency check answers STATUS"},
        {"conversion-data-error", "TEXT", "the install's conversion data fails with TEXT"},
    };
    for (const Flag& flag : flags) {
        // Address parameters come without the dashes; the parser tells the two apart by them.
        const std::string asked =
            fromAddress ? std::string(flag.name) : "--" + std::string(flag.name);
        AddValue(app, "--" + std::string(flag.name), flag.typeName, flag.help,
                 [&o, asked](const std::string& text) {
                     return sdk::SdkOptionsParser::Take(asked, text, o);
                 });
    }
}

// Returns the first problem only. Leftover words are looked at after a successful parse, since
// allow_extras keeps CLI11 from throwing on them, so a bad value is reported ahead of an unknown
// argument.
std::string CommandLineFlags::Parse(CLI::App& app, const std::vector<std::string>& args) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 reads from the back
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return error.what();
    }
    if (!app.remaining().empty()) {
        return "unknown argument " + Quoted(app.remaining().front());
    }
    return {};
}

}  // namespace app
