#include "app/web/WebOptions.h"

#include "app/common/CommandLineFlags.h"

namespace web {
namespace {

using app::CommandLineFlags;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Form decoding: '+' is a space, %XX a byte; a broken escape is kept as it stands.
std::string Decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 &&
                   HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool ValidStoreName(std::string_view name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<CLI::App> MakeApp(WebOptions& o) {
    auto app = CommandLineFlags::MakeApp("The web page's address parameters.", "index.html");
    CommandLineFlags::AddPlayFlags(*app, o);
    CommandLineFlags::AddSdkFlags(*app, o.sdk, true);
    app->add_flag("--screenshot", o.screenshot, "hand the last frame's picture to the page")
        ->disable_flag_override();
    CommandLineFlags::AddValue(*app, "--store", "NAME",
                               "keep the preferences and the event log under their own keys",
                               [&o](const std::string& name) -> std::string {
                                   if (!ValidStoreName(name)) {
                                       return "needs 1 to 64 letters, digits, '-', '_' or '.'";
                                   }
                                   o.storageKey = "rushline.preferences." + name;
                                   o.eventLogSuffix = "." + name;
                                   return {};
                               });
    return app;
}

/// One parameter of the address as the command line would give it; empty for one to ignore,
/// with a warning when it names a flag but gives it a value.
std::vector<std::string> AsArguments(CLI::App& app, const std::string& name,
                                     const std::string& value, bool hasValue, WebOptions& o) {
    const CLI::Option* option = name.empty() ? nullptr : app.get_option_no_throw("--" + name);
    if (option == nullptr) {
        return {};  // not ours
    }
    if (option->get_expected_min() == 0) {
        if (hasValue && !value.empty() && value != "1" && value != "true") {
            o.warnings.push_back(name + "=" + value + " ignored: takes no value");
            return {};
        }
        return {"--" + name};
    }
    // "--name=value" keeps a value that starts with dashes a value; an empty one goes on its own,
    // so the option's reader says what it needs.
    if (value.empty()) {
        return {"--" + name, value};
    }
    return {"--" + name + "=" + value};
}

}  // namespace

WebOptions WebOptions::Parse(std::string_view query) {
    WebOptions o;
    const auto app = MakeApp(o);
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        const auto eq = pair.find('=');
        const std::string name = Decode(pair.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
        const auto args = AsArguments(*app, name, value, eq != std::string_view::npos, o);
        if (args.empty()) {
            continue;
        }
        // One parameter at a time, so a bad value is ignored alone.
        if (std::string error = CommandLineFlags::Parse(*app, args); !error.empty()) {
            const std::string prefix = "--" + name + ": ";
            if (error.starts_with(prefix)) {
                error.erase(0, prefix.size());
            }
            o.warnings.push_back(name + "=" + value + " ignored: " + error);
        }
    }
    return o;
}

}  // namespace web
