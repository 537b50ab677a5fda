// The save's number texts. The desktop and the web build compile the same writer and reader
// ({fmt} and fast_float; a browser check holds the web build's texts to the desktop's), so the
// rules here hold them to the standard library's shortest round-trip text.
//
// The input is taken three ways: its first 8 bytes as a double and its first 4 as a float (any
// bit pattern, NaNs and denormals included), and the whole of it as a saved text. Rules:
//  - a finite value is written as exactly the text std::to_chars writes for it, and that text
//    reads back to exactly the value (the sign of zero included); a value that is not finite is
//    written as text that does not read;
//  - a text that reads gives a finite value, written back as text that reads to it again, and
//    std::from_chars reads the same value from it wherever it reads the text at all;
//  - an int reads only from its own decimal text.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "game/progress/SaveFormat.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using fuzz::Printable;
using game::SaveFormat;

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

/// The shortest text std::to_chars writes for `value`.
template <class T>
std::string StandardText(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

/// What std::from_chars reads from the whole of `text`, or nothing.
template <class T>
std::optional<T> StandardRead(std::string_view text) {
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

/// Both empty, or both the same bits.
template <class T>
bool Same(const std::optional<T>& a, const std::optional<T>& b) {
    return a.has_value() == b.has_value() && (!a || Bits(*a) == Bits(*b));
}

/// `value` written, and the text read back.
template <class T>
void CheckValue(T value, const char* kind, std::string (*write)(T),
                std::optional<T> (*read)(std::string_view)) {
    const std::string written = write(value);
    if (!std::isfinite(value)) {
        FUZZ_EXPECT(!read(written),
                    std::string("a ") + kind + " that is not finite reads: " + written);
        return;
    }
    FUZZ_EXPECT(written == StandardText(value),
                std::string("a ") + kind + " is written other than the shortest text: " + written +
                    " / " + StandardText(value));
    FUZZ_EXPECT(Same(read(written), std::optional<T>(value)),
                std::string("a written ") + kind + " reads back as another: " + written);
}

void CheckDouble(double value) {
    CheckValue(value, "double", SaveFormat::WriteDouble, SaveFormat::ReadDouble);
}

void CheckFloat(float value) {
    CheckValue(value, "float", SaveFormat::WriteFloat, SaveFormat::ReadFloat);
}

void CheckText(std::string_view text) {
    const auto shown = [&] { return "\"" + Printable(text) + "\""; };
    const std::optional<double> d = SaveFormat::ReadDouble(text);
    const std::optional<double> standardD = StandardRead<double>(text);
    FUZZ_EXPECT(!d || !standardD || Bits(*d) == Bits(*standardD),
                "a double reads other than the standard library reads it: " + shown());
    if (d) {
        FUZZ_EXPECT(std::isfinite(*d), "a double read is not finite: " + shown());
        CheckDouble(*d);
    }
    const std::optional<float> f = SaveFormat::ReadFloat(text);
    const std::optional<float> standardF = StandardRead<float>(text);
    FUZZ_EXPECT(!f || !standardF || Bits(*f) == Bits(*standardF),
                "a float reads other than the standard library reads it: " + shown());
    if (f) {
        FUZZ_EXPECT(std::isfinite(*f), "a float read is not finite: " + shown());
        CheckFloat(*f);
    }
    const std::optional<std::int32_t> i = SaveFormat::ReadInt(text);
    if (i) {
        const std::string canonical = std::to_string(*i);
        // Leading zeros and "-0" are the only other spellings of an int that read.
        FUZZ_EXPECT(SaveFormat::ReadInt(canonical) == i,
                    "an int does not read from its text: " + shown());
        FUZZ_EXPECT(text.find_first_not_of("-0123456789") == std::string_view::npos,
                    "an int read from more than digits: " + shown());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= sizeof(double)) {
        double value = 0.0;
        std::memcpy(&value, data, sizeof value);
        CheckDouble(value);
    }
    if (size >= sizeof(float)) {
        float value = 0.0f;
        std::memcpy(&value, data, sizeof value);
        CheckFloat(value);
    }
    CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
