/*
 * Converts floating-point numbers to the shortest text that reads back unchanged, and reads such
 * text strictly. Writing tries growing digit counts, splits the printf result into sign, digits
 * and exponent, then builds a fixed and a scientific form and keeps the shorter. Reading checks
 * the grammar first, lets the C library convert, and then rejects values out of range. Both
 * directions share Parse, so they round alike.
 */
#include "game/progress/PortableNumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {
namespace {

template <class T>
T Parse(const char* text, char** end) {
    // A float is parsed by strtof, not by strtod and a cast, which could round twice and give a
    // neighbouring value.
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, end);
    } else {
        return std::strtod(text, end);
    }
}

// "[-]d[.ddd]e±XX" → sign, digits without trailing zeros, and the exponent of the first digit.
void Split(const char* text, bool& negative, std::string& digits, int& exponent) {
    // For example "-1.25e+02" gives negative, digits "125" and exponent 2.
    negative = *text == '-';
    const char* p = text + (negative ? 1 : 0);
    digits.clear();
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            digits += *p;
        }
    }
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
}

template <class T>
std::string Shortest(T value, int maximumDigits) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    char buffer[400];  // room for the exact digits of a double up to 1e308
    // The first count that reads back equal wins: 0.1 stops at one digit, "1e-01". NaN had to
    // leave earlier because it never equals itself.
    for (int digits = 1; digits <= maximumDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (Parse<T>(buffer, nullptr) == value) {
            break;
        }
    }
    bool negative = false;
    std::string digits;
    int exponent = 0;
    Split(buffer, negative, digits, exponent);
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) {
        // Two appends: GCC 12 at -O3 misreads "." + temporary as an overlapping copy (-Wrestrict).
        scientific += '.';
        scientific.append(digits, 1);
    }
    const int magnitude = exponent < 0 ? -exponent : exponent;
    scientific += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") +
                  std::to_string(magnitude);

    std::string fixed;
    // 1500 has digits "15" and exponent 3; 2 <= 4, so no digit falls after the point.
    if (exponent >= 0 && n <= exponent + 1) {
        // A whole number: of the equally short texts, the exact one (2460775168, not 2460775200).
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = buffer;
    } else if (exponent >= 0) {
        // 12.5 has digits "125" and exponent 1, so two digits go before the point.
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        // 0.05 has digits "5" and exponent -2, so one zero goes between the point and the digit.
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // 100000 takes 6 characters against 5 for "1e+05", so it is written in scientific form.
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
    return negative ? "-" + best : best;
}

// -?(digits[.digits]|.digits)([eE][+-]?digits)?
bool WellFormed(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
        }
        return i - start;
    };
    if (i < s.size() && s[i] == '-') {
        ++i;
    }
    // Digits on both sides of the point are added up, so ".5" passes while "." and "-" fail.
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == s.size();
}

template <class T>
std::optional<T> Read(std::string_view text) {
    // The grammar check is needed because strtod itself also accepts leading spaces, '+', hex,
    // "inf" and "nan".
    if (text.size() > 400 || !WellFormed(text)) {
        return std::nullopt;
    }
    // A string_view need not end in a null character, which strtod and strtof rely on.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const T value = Parse<T>(copy.c_str(), &end);
    // Overflow such as "1e999" comes back infinite and is refused here.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // Out of range: too large, or so small that it became zero (a denormal reads fine).
    if (errno == ERANGE && value == 0 &&
        copy.find_first_of("123456789") < copy.find_first_of("eE")) {
        // "1e-400" ends here; in "0e-400" the first nonzero digit comes after the 'e', so it is a
        // true zero and passes.
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string PortableNumberText::Write(double value) {
    // 17 significant digits identify every double, and 9 every float, so the search in Shortest
    // always ends on a text that reads back.
    return Shortest(value, 17);
}

std::string PortableNumberText::Write(float value) {
    return Shortest(value, 9);
}

std::optional<double> PortableNumberText::ReadDouble(std::string_view text) {
    return Read<double>(text);
}

std::optional<float> PortableNumberText::ReadFloat(std::string_view text) {
    return Read<float>(text);
}

}  // namespace game
