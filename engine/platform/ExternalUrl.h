// ExternalUrl — which addresses the game may hand to the system browser or store.
//
// Only http, https, mailto and market (the store page) addresses without spaces or control
// characters pass. Anything else (file:, javascript:, a bare path, text starting with "-"
// that a launcher could read as an option) is refused, because addresses come from settings
// and downloaded data, not only from our own code.
//
// The one exception is the name of one of the game's own pages ("privacy.html"): a relative
// path of plain parts ending in ".html". It is not an address; each platform opens it from the
// place the game's pages live (beside the web page, or the page folder on the desktop), so a
// setting can never point the opener at an arbitrary local file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class ExternalUrl {
public:
    /// The scheme of the platform store's app pages.
    static constexpr std::string_view kStoreScheme = "market";

    /// True when `url` may be opened; otherwise false with the reason in `reason`.
    static bool IsOpenable(std::string_view url, std::string* reason = nullptr);
    /// True when `name` names one of the game's own pages: parts of letters, digits, '-', '_'
    /// and '.' joined by '/', none empty or starting with '.' or '-', the last ending ".html".
    static bool IsOwnPage(std::string_view name);
    /// True when `url` is openable or names one of the game's own pages (what a setting may hold).
    static bool IsOpenableOrOwnPage(std::string_view url, std::string* reason = nullptr);

    /// The scheme of `url` in lower case ("https"); empty when it has none.
    static std::string SchemeOf(std::string_view url);
    /// `scheme` as it is compared: in lower case.
    static std::string CanonicalScheme(std::string_view scheme);
    /// True when `scheme` (any case) is one that is opened: http, https, mailto or market.
    static bool IsAllowedScheme(std::string_view scheme);
    /// True when `scheme` (any case) is the store's.
    static bool IsStoreScheme(std::string_view scheme);
    /// `value` percent-encoded for a query: everything but letters, digits and "-._~".
    static std::string EncodeQueryValue(std::string_view value);
    /// The file: address of an absolute local path, every byte but letters, digits, "-._~" and
    /// "/" percent-encoded.
    static std::string FileUrl(const std::filesystem::path& absolutePath);
};

}  // namespace engine
