#include "app/web/WebOptions.h"

#include "app/common/CommandLine.h"

#include <cmath>

namespace web {
namespace {

using app::ReadNumber;
using app::ReadTap;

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

void Apply(const std::string& name, const std::string& value, bool hasValue, WebOptions& o) {
    auto ignore = [&](const std::string& why) {
        o.warnings.push_back(name + "=" + value + " ignored: " + why);
    };
    if (name == "scene") {
        if (value.empty()) {
            ignore("needs a scene name");
        } else {
            o.scene = value;
        }
    } else if (name == "frames") {
        long frames = 0;
        if (!ReadNumber(std::string_view(value), frames) || frames < 1 || frames > 100'000'000) {
            ignore("needs a whole number from 1 to 100000000");
        } else {
            o.frames = frames;
        }
    } else if (name == "fixed-step" || name == "screenshot" || name == "notch" ||
               name == "tuning-panel") {
        if (hasValue && !value.empty() && value != "1" && value != "true") {
            ignore("takes no value");
            return;
        }
        if (name == "fixed-step") {
            o.fixedStep = true;
        } else if (name == "screenshot") {
            o.screenshot = true;
        } else if (name == "tuning-panel") {
            o.tuningPanel = true;
        } else {
            o.safeArea = engine::SafeAreaSimulation::Notch();
        }
    } else if (name == "tap") {
        ScriptedTap tap;
        if (!ReadTap(value, tap)) {
            ignore("needs X,Y@FRAME (pixels from the top-left, frame from 1)");
        } else {
            o.taps.push_back(tap);
        }
    } else if (name == "safe-area-insets") {
        std::string error;
        if (auto insets = engine::SafeAreaSimulation::Parse(value, &error)) {
            o.safeArea = *insets;
        } else {
            ignore(error);
        }
    } else if (name == "store") {
        if (!ValidStoreName(value)) {
            ignore("needs 1 to 64 letters, digits, '-', '_' or '.'");
        } else {
            o.storageKey = "rushline.preferences." + value;
        }
    }
}

}  // namespace

WebOptions WebOptions::Parse(std::string_view query) {
    WebOptions o;
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const auto eq = pair.find('=');
        const std::string name = Decode(pair.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
        Apply(name, value, eq != std::string_view::npos, o);
    }
    return o;
}

}  // namespace web
