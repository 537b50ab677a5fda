// ExternalUrl — which addresses the game may hand to the system browser or store.
//
// Only http, https, mailto and market (the store page) addresses without spaces or control
// characters pass. Anything else (file:, javascript:, a bare path, text starting with "-"
// that a launcher could read as an option) is refused, because addresses come from settings
// and downloaded data, not only from our own code.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class ExternalUrl {
public:
    /// True when `url` may be opened; otherwise false with the reason in `reason`.
    static bool IsOpenable(std::string_view url, std::string* reason = nullptr);
};

}  // namespace engine
