#include "app/web/WebOptions.h"

#include <algorithm>
#include <utility>

#include "app/common/PlayFlags.h"

namespace web {
namespace {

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

/// The play flags, the SDK stand-ins' and the page's own, without their dashes.
std::vector<app::PlayFlag> FlagsFor(WebOptions& o) {
    std::vector<app::PlayFlag> flags = app::PlayFlags::For(o);
    for (app::PlayFlag& flag : app::PlayFlags::ForSdk(o.sdk, true)) {
        flags.push_back(std::move(flag));
    }
    flags.push_back(app::PlayFlag::Switch("--screenshot",
                                          "hand the last frame's picture to the page",
                                          [&o] { o.screenshot = true; }));
    flags.push_back(app::PlayFlag::Value(
        "--store", "NAME", "keep the preferences and the event log under their own keys",
        [&o](const std::string& name) -> std::string {
            if (!ValidStoreName(name)) {
                return "needs 1 to 64 letters, digits, '-', "
                       "'_' or '.'";
            }
            o.storageKey = "rushline.preferences." + name;
            o.eventLogSuffix = "." + name;
            return {};
        }));
    for (app::PlayFlag& flag : flags) {
        flag.name.erase(0, 2);
    }
    return flags;
}

/// Sets one parameter of the address; the warning when its value is not one the flag takes.
std::string Apply(const app::PlayFlag& flag, const std::string& value, bool hasValue) {
    if (flag.IsSwitch()) {
        if (hasValue && !value.empty() && value != "1" && value != "true") {
            return "takes no value";
        }
        flag.on();
        return {};
    }
    return flag.read(value);
}

}  // namespace

WebOptions WebOptions::Parse(std::string_view query) {
    WebOptions o;
    const std::vector<app::PlayFlag> flags = FlagsFor(o);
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
        const auto flag = std::find_if(flags.begin(), flags.end(),
                                       [&name](const app::PlayFlag& f) { return f.name == name; });
        if (flag == flags.end()) {
            continue;  // not ours
        }
        // One parameter at a time, so a bad value is ignored alone.
        if (const std::string error = Apply(*flag, value, eq != std::string_view::npos);
            !error.empty()) {
            o.warnings.push_back(name + "=" + value + " ignored: " + error);
        }
    }
    return o;
}

}  // namespace web
