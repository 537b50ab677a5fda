#include "game/progress/SavedValueWriter.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/prefs/PreferencesStore.h"

namespace game {
namespace {

// The web toolchain's library has no std::bit_cast.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// The store answers a read of a missing key or of another kind with the fallback, so a fallback
// that differs from the value tells those apart from the value itself.

void SavedValueWriter::Int(std::string_view key, int value) {
    if (store_.GetInt(key, ~value) != value) {
        store_.SetInt(key, value);
    }
}

void SavedValueWriter::Float(std::string_view key, float value) {
    const std::uint32_t bits = Bits(value);
    if (Bits(store_.GetFloat(key, FromBits(~bits))) != bits) {
        store_.SetFloat(key, value);
    }
}

void SavedValueWriter::String(std::string_view key, std::string_view value) {
    // An empty value is told apart from a missing key by a fallback that is not empty.
    const std::string_view other = value.empty() ? std::string_view("-") : std::string_view();
    if (store_.GetString(key, other) != value) {
        store_.SetString(key, value);
    }
}

}  // namespace game
