// WebSaveFormat — the save's number and date texts as the web build writes and reads them,
// compiled natively so a fuzz target can hold them against the desktop's (SaveFormat).
//
// The web toolchain's standard library has no floating-point to_chars/from_chars, and SaveFormat
// then takes its other branch. WebSaveFormat.cpp compiles SaveFormat.cpp once more with that
// feature hidden, under another class name, so both branches live in one program. It relies on
// SaveFormat.cpp choosing its branch by __cpp_lib_to_chars; should it come to choose another
// way, WebSaveFormat.cpp must hide that instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz::web {

std::string WriteDouble(double value);
std::optional<double> ReadDouble(std::string_view text);
std::string WriteFloat(float value);
std::optional<float> ReadFloat(std::string_view text);
std::optional<std::int32_t> ReadInt(std::string_view text);
std::string WriteDate(std::int64_t utcTicks);
std::optional<std::int64_t> ReadDate(std::string_view text);

}  // namespace fuzz::web
