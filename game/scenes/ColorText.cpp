/*
 * Turns colour text into four channels of 0 to 1: Parse answers bad text with nullopt, and Read
 * turns that into a failure at the reader's field.
 */
#include "game/scenes/ColorText.h"

#include <string>

namespace game {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<engine::Color> ColorText::Parse(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        // i steps over digit pairs, so i / 2 is the channel: in "#FF8000" the pair at i = 2 is 80,
        // 8 × 16 + 0 = 128, about 0.502 for green. Alpha stays 1 when there are only six digits.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

engine::Color ColorText::Read(const engine::JsonReader& reader) {
    const std::string text = reader.String();
    if (auto color = Parse(text)) {
        return *color;
    }
    reader.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
}

}  // namespace game
