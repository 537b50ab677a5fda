// The save's date text ("2026-12-23T04:11:51Z", the last session time the offline reward reads).
// The desktop and the web build compile the same writer and reader.
//
// The input's first 8 bytes are taken as calendar ticks (any value), the whole of it as a saved
// text. Rules:
//  - the text written for any ticks reads back to the ticks brought into years 1 to 9999 and cut
//    to the whole second;
//  - a text that reads is exactly the text written for what it read: the form has one spelling
//    per second, so a damaged date is never taken for another one.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/Calendar.h"
#include "game/progress/SaveFormat.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using game::SaveFormat;

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z.
constexpr std::int64_t kFirstTicks = 0;
constexpr std::int64_t kLastTicks = 3'155'378'975'990'000'000;

void CheckTicks(std::int64_t ticks) {
    const std::string text = SaveFormat::WriteDate(ticks);
    const std::int64_t inRange = ticks < kFirstTicks ? kFirstTicks : std::min(ticks, kLastTicks);
    const std::int64_t expected = inRange - inRange % engine::kTicksPerSecond;
    FUZZ_EXPECT(
        SaveFormat::ReadDate(text) == expected,
        "a written date reads back as another time: " + text + " for " + std::to_string(ticks));
}

void CheckText(std::string_view text) {
    const auto shown = [&] { return "\"" + fuzz::Printable(text) + "\""; };
    const std::optional<std::int64_t> ticks = SaveFormat::ReadDate(text);
    if (ticks) {
        FUZZ_EXPECT(*ticks >= kFirstTicks && *ticks <= kLastTicks,
                    "a date read beyond the calendar: " + shown());
        FUZZ_EXPECT(SaveFormat::WriteDate(*ticks) == text,
                    "a date read from a text it does not write: " + shown());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= sizeof(std::int64_t)) {
        std::int64_t ticks = 0;
        std::memcpy(&ticks, data, sizeof ticks);
        CheckTicks(ticks);
    }
    CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
