// ColorText — colours in content files: "#RRGGBB" or "#RRGGBBAA" (hexadecimal, either case).
#pragma once

#include <optional>
#include <string_view>

#include "engine/assets/JsonReader.h"
#include "engine/core/Math.h"

namespace game {

class ColorText {
public:
    /// The colour, or nullopt when the text is not one of the two forms.
    static std::optional<engine::Color> Parse(std::string_view text);
    /// The colour at `reader` (a string); throws AssetError naming the field when malformed.
    static engine::Color Read(const engine::JsonReader& reader);
};

}  // namespace game
