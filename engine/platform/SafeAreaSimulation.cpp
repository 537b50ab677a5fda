/*
 * Turns insets, either fixed in pixels or given as fractions of the surface, into the rectangle
 * that stays clear of them. The factories fill four insets and one flag that tells the unit;
 * SafeArea reads that flag on each call, so fractional insets follow the surface when its size
 * changes.
 */
#include "engine/platform/SafeAreaSimulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

SafeAreaSimulation SafeAreaSimulation::Notch() {
    SafeAreaSimulation s;
    s.fractional_ = true;
    s.top_ = 0.055f;
    s.bottom_ = 0.04f;
    return s;
}

SafeAreaSimulation SafeAreaSimulation::Insets(int top, int right, int bottom, int left) {
    SafeAreaSimulation s;
    s.top_ = static_cast<float>(std::max(top, 0));
    s.right_ = static_cast<float>(std::max(right, 0));
    s.bottom_ = static_cast<float>(std::max(bottom, 0));
    s.left_ = static_cast<float>(std::max(left, 0));
    return s;
}

std::optional<SafeAreaSimulation> SafeAreaSimulation::Parse(std::string_view text,
                                                            std::string* error) {
    int values[4] = {};
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find(',', pos) : text.size();
        // A missing comma gives an empty part, which is refused: "1,2,3" fails at its third
        // number. The fourth part runs to the end of the text, so a fifth number is refused too:
        // from_chars stops at the comma in "4,5".
        const std::string_view part =
            end == std::string_view::npos ? std::string_view{} : text.substr(pos, end - pos);
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        if (part.empty() || ec != std::errc{} || ptr != part.data() + part.size() ||
            values[i] < 0 || values[i] > 100000) {
            if (error != nullptr) {
                *error = "expected four whole numbers of pixels TOP,RIGHT,BOTTOM,LEFT, got '" +
                         std::string(text) + "'";
            }
            return std::nullopt;
        }
        pos = end + 1;
    }
    return Insets(values[0], values[1], values[2], values[3]);
}

Rect SafeAreaSimulation::SafeArea(int width, int height) const {
    const float w = static_cast<float>(std::max(width, 0));
    const float h = static_cast<float>(std::max(height, 0));
    float top = top_, right = right_, bottom = bottom_, left = left_;
    if (fractional_) {
        top = std::round(top_ * h);
        bottom = std::round(bottom_ * h);
        left = std::round(left_ * w);
        right = std::round(right_ * w);
    }
    // Notch on 1080 × 2400 cuts 132 from the top and 96 from the bottom, giving {0, 96, 1080,
    // 2172}. When insets overlap, left and bottom win: height 100 with top 80 and bottom 60 gives
    // y0 = y1 = 60.
    const float x0 = std::min(left, w);
    const float y0 = std::min(bottom, h);
    const float x1 = std::max(x0, w - right);
    const float y1 = std::max(y0, h - top);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
