#include "app/common/CommandLineFlags.h"

#include "app/common/PlayFlags.h"

namespace app {

std::unique_ptr<CLI::App> CommandLineFlags::MakeApp(const std::string& description,
                                                    const std::string& name) {
    auto app = std::make_unique<CLI::App>(description, name);
    app->set_help_flag();  // --help is an ordinary flag, so parsing never prints
    app->allow_extras();   // Parse names the first word left over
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
    AddTable(app, PlayFlags::For(o));
}

void CommandLineFlags::AddTable(CLI::App& app, std::vector<PlayFlag> flags) {
    for (PlayFlag& flag : flags) {
        CLI::Option* option = flag.IsSwitch()
                                  ? app.add_flag_callback(flag.name, std::move(flag.on), flag.help)
                                        ->disable_flag_override()
                                  : AddValue(app, flag.name, flag.typeName, flag.help,
                                             std::move(flag.read), flag.repeatable);
        if (!flag.excludes.empty()) {
            option->excludes(app.get_option(flag.excludes));
        }
    }
}

void CommandLineFlags::AddSdkFlags(CLI::App& app, sdk::SdkOptions& o, bool fromAddress) {
    AddTable(app, PlayFlags::ForSdk(o, fromAddress));
}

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
