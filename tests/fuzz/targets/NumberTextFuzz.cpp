// The save's number texts, as the desktop and the web build write and read them.
//
// The input is taken three ways: its first 8 bytes as a double and its first 4 as a float (any
// bit pattern, NaNs and denormals included), and the whole of it as a saved text. Rules:
//  - both builds write the same text for every value, and that text reads back, in both, to
//    exactly the value written (the sign of zero included); a value that is not finite is
//    written as text that neither build reads. Two known exceptions to "the same text": a NaN
//    with its sign bit set (the desktop writes "-nan", the web "nan"; no save holds a NaN, as
//    every loaded value is kept finite, and both texts fall back alike), and some exact powers
//    of two, 46 doubles (2^89, 2^-24, ...) and 3 floats, for which the web writes one digit more
//    than the shortest text (6.1897001964269014e+26 for 6.189700196426902e+26); both texts read
//    back to the value in both builds;
//  - any text reads the same in both builds, as nothing or as the same value, and a value read
//    is finite and written back as text that reads to it again. The web reader refuses texts
//    longer than 400 bytes that the desktop reads (hundreds of digits); the game writes at most
//    24, so only the shorter ones are held to this;
//  - an int reads only from its own decimal text.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "game/progress/SaveFormat.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/support/WebSaveFormat.h"

namespace {

using fuzz::Printable;
using game::SaveFormat;

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

/// A power of two (times ±1): where the web writer may write a digit more than the desktop.
template <class T>
bool PowerOfTwo(T value) {
    int exponent = 0;
    return std::fabs(std::frexp(value, &exponent)) == static_cast<T>(0.5);
}

/// The texts both builds write for `value` are the same, or one of the known exceptions.
template <class T>
bool SameText(T value, const std::string& desktop, const std::string& web) {
    return desktop == web || std::isnan(value) || PowerOfTwo(value);
}

/// Both empty, or both the same bits.
template <class T>
bool Same(const std::optional<T>& a, const std::optional<T>& b) {
    return a.has_value() == b.has_value() && (!a || Bits(*a) == Bits(*b));
}

/// One way of writing and reading a value as text.
template <class T>
struct TextForm {
    std::string (*write)(T);
    std::optional<T> (*read)(std::string_view);
};

/// `value` written by both builds, and both texts read back by both.
template <class T>
void CheckValue(T value, const char* kind, TextForm<T> desktop, TextForm<T> web) {
    const std::string texts[] = {desktop.write(value), web.write(value)};
    FUZZ_EXPECT(
        SameText(value, texts[0], texts[1]),
        std::string("the builds write a ") + kind + " differently: " + texts[0] + " / " + texts[1]);
    const std::optional<T> expected = std::isfinite(value) ? std::optional<T>(value) : std::nullopt;
    for (const std::string& written : texts) {
        FUZZ_EXPECT(Same(desktop.read(written), expected),
                    std::string("a written ") + kind + " reads back as another: " + written);
        FUZZ_EXPECT(
            Same(web.read(written), expected),
            std::string("a written ") + kind + " reads back as another on the web: " + written);
    }
}

void CheckDouble(double value) {
    CheckValue(value, "double", {SaveFormat::WriteDouble, SaveFormat::ReadDouble},
               {fuzz::web::WriteDouble, fuzz::web::ReadDouble});
}

void CheckFloat(float value) {
    CheckValue(value, "float", {SaveFormat::WriteFloat, SaveFormat::ReadFloat},
               {fuzz::web::WriteFloat, fuzz::web::ReadFloat});
}

/// The longest text the web reader takes.
constexpr std::size_t kWebLongest = 400;

void CheckText(std::string_view text) {
    const auto shown = [&] { return "\"" + Printable(text) + "\""; };
    const bool bothRead = text.size() <= kWebLongest;
    const std::optional<double> d = SaveFormat::ReadDouble(text);
    FUZZ_EXPECT(!bothRead || Same(d, fuzz::web::ReadDouble(text)),
                "the builds read a double differently: " + shown());
    if (d) {
        FUZZ_EXPECT(std::isfinite(*d), "a double read is not finite: " + shown());
        CheckDouble(*d);
    }
    const std::optional<float> f = SaveFormat::ReadFloat(text);
    FUZZ_EXPECT(!bothRead || Same(f, fuzz::web::ReadFloat(text)),
                "the builds read a float differently: " + shown());
    if (f) {
        FUZZ_EXPECT(std::isfinite(*f), "a float read is not finite: " + shown());
        CheckFloat(*f);
    }
    const std::optional<std::int32_t> i = SaveFormat::ReadInt(text);
    FUZZ_EXPECT(i == fuzz::web::ReadInt(text), "the builds read an int differently: " + shown());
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
