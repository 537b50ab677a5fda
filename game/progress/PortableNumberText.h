// PortableNumberText — shortest round-trip text of doubles and floats, and the strict reader
// SaveFormat uses, built on printf/strtod for toolchains whose library lacks floating-point
// std::to_chars/from_chars (the web build's). The text is the same as std::to_chars gives:
// the fewest significant digits that read back to the same value, written in fixed or
// scientific form, whichever is shorter (fixed on a tie), exponents with at least two digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class PortableNumberText {
public:
    static std::string Write(double value);
    static std::string Write(float value);
    /// Decimal or scientific text only ("-1.5", ".5", "2e+16"): no spaces, '+' sign, hex,
    /// "inf" or "nan". Empty when the text is not that or the value is out of range.
    static std::optional<double> ReadDouble(std::string_view text);
    static std::optional<float> ReadFloat(std::string_view text);
};

}  // namespace game
