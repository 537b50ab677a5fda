/*
 * Decides which addresses may be opened and percent-encodes text for use in addresses; it opens
 * nothing itself. IsOpenable checks the scheme against a fixed list and then the remaining
 * characters, while IsOpenableOrOwnPage first accepts relative names of .html pages. Scheme checks
 * go through CanonicalScheme, so upper and lower case compare equal. The functions keep no state
 * and can be called in any order.
 */
#include "engine/platform/ExternalUrl.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// can hold for bytes above 0x7f.
bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

// Works on bytes, so a UTF-8 character of several bytes gets one escape for each: "é" is C3 A9 and
// becomes %C3%A9. Characters in `alsoKept` pass through unescaped.
std::string PercentEncode(std::string_view text, std::string_view alsoKept) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || alsoKept.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

// Refusing a leading dot rules out "." and "..", so a page name cannot climb to a parent folder.
// Refusing an empty part rules out leading and doubled slashes.
bool IsPlainPagePart(std::string_view part) {
    if (part.empty() || part.front() == '.' || part.front() == '-') {
        return false;
    }
    return std::all_of(part.begin(), part.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.';
    });
}

}  // namespace

std::string ExternalUrl::CanonicalScheme(std::string_view scheme) {
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Returns what stands before the first colon without checking its characters: "a/b:c" gives "a/b",
// which IsAllowedScheme then rejects.
std::string ExternalUrl::SchemeOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    return CanonicalScheme(url.substr(0, colon));
}

bool ExternalUrl::IsAllowedScheme(std::string_view scheme) {
    static constexpr std::array<std::string_view, 4> kAllowed = {"http", "https", "mailto",
                                                                 kStoreScheme};
    return std::find(kAllowed.begin(), kAllowed.end(), CanonicalScheme(scheme)) != kAllowed.end();
}

bool ExternalUrl::IsStoreScheme(std::string_view scheme) {
    return CanonicalScheme(scheme) == kStoreScheme;
}

// `reason` may be null, and it is left untouched when the address is accepted.
bool ExternalUrl::IsOpenable(std::string_view url, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return false;
    };
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) {
        return refuse("the address has no scheme");
    }
    if (!IsAllowedScheme(scheme)) {
        return refuse("only http, https, mailto and market addresses are opened");
    }
    // The added 1 is the colon: "https:" has 5 + 1 characters and nothing after them.
    if (url.size() == scheme.size() + 1) {
        return refuse("the address is empty after its scheme");
    }
    const bool clean = std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Compared as unsigned, so unescaped UTF-8 bytes above 0x7f are accepted.
        return u > 0x20 && u != 0x7f;
    });
    if (!clean) {
        return refuse("the address contains spaces or control characters");
    }
    return true;
}

bool ExternalUrl::IsOwnPage(std::string_view name) {
    if (!name.ends_with(".html")) {
        return false;
    }
    std::size_t start = 0;
    // Checks one part between slashes per round: "help/index.html" passes as "help" and
    // "index.html", while "../index.html" fails at its first part. A colon is not allowed in a
    // part, so an address with a scheme cannot pass as a page.
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? name.size() : slash;
        if (!IsPlainPagePart(name.substr(start, end - start))) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

bool ExternalUrl::IsOpenableOrOwnPage(std::string_view url, std::string* reason) {
    if (IsOwnPage(url)) {
        return true;
    }
    if (IsOpenable(url, reason)) {
        return true;
    }
    // IsOpenable has already written a reason. It is replaced only when the scheme is missing,
    // since the caller may then have meant a page name.
    if (reason != nullptr && SchemeOf(url).empty()) {
        *reason = "the address has no scheme and is not the name of one of the game's pages";
    }
    return false;
}

// Keeps no reserved characters, so a value cannot end its own parameter: "a&b" becomes "a%26b".
std::string ExternalUrl::EncodeQueryValue(std::string_view value) {
    return PercentEncode(value, {});
}

std::string ExternalUrl::FileUrl(const std::filesystem::path& absolutePath) {
    return "file://" + PercentEncode(absolutePath.generic_string(), "/");
}

}  // namespace engine
