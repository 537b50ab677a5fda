// SaveFormat.cpp as the web build compiles it: the library's floating-point to_chars is hidden
// (its headers are read first, so they do not announce it again), and the class is renamed so it
// sits beside the desktop's.
#include <charconv>
#include <version>
#undef __cpp_lib_to_chars

#define SaveFormat WebBuildSaveFormat
#include "game/progress/SaveFormat.cpp"
#undef SaveFormat
#if defined(__cpp_lib_to_chars)
#error "the web branch of SaveFormat.cpp was not the one compiled"
#endif

#include "tests/fuzz/support/WebSaveFormat.h"

namespace fuzz::web {

using game::WebBuildSaveFormat;

std::string WriteDouble(double value) {
    return WebBuildSaveFormat::WriteDouble(value);
}
std::optional<double> ReadDouble(std::string_view text) {
    return WebBuildSaveFormat::ReadDouble(text);
}
std::string WriteFloat(float value) {
    return WebBuildSaveFormat::WriteFloat(value);
}
std::optional<float> ReadFloat(std::string_view text) {
    return WebBuildSaveFormat::ReadFloat(text);
}
std::optional<std::int32_t> ReadInt(std::string_view text) {
    return WebBuildSaveFormat::ReadInt(text);
}
std::string WriteDate(std::int64_t utcTicks) {
    return WebBuildSaveFormat::WriteDate(utcTicks);
}
std::optional<std::int64_t> ReadDate(std::string_view text) {
    return WebBuildSaveFormat::ReadDate(text);
}

}  // namespace fuzz::web
