#include "engine/platform/ExternalUrl.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

bool ExternalUrl::IsOpenable(std::string_view url, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return false;
    };
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return refuse("the address has no scheme");
    }
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 4> kAllowed = {"http", "https", "mailto",
                                                                 "market"};
    if (std::find(kAllowed.begin(), kAllowed.end(), scheme) == kAllowed.end()) {
        return refuse("only http, https, mailto and market addresses are opened");
    }
    if (url.size() == colon + 1) {
        return refuse("the address is empty after its scheme");
    }
    const bool clean = std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f;
    });
    if (!clean) {
        return refuse("the address contains spaces or control characters");
    }
    return true;
}

}  // namespace engine
