// SafeAreaSimulation — a pretend notch for desktop runs, so the game's safe-area fitting can be
// seen and tested without a phone.
//
// Insets are pixels cut from each edge of the surface; `Notch()` is a portrait phone's: the top
// 5.5 % of the height (the notch or camera cut-out) and the bottom 4 % (the home indicator).
// The command line gives `--notch` or `--safe-area-insets TOP,RIGHT,BOTTOM,LEFT`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class SafeAreaSimulation {
public:
    /// No insets: the whole surface is safe.
    SafeAreaSimulation() = default;
    static SafeAreaSimulation Notch();
    /// Fixed insets in pixels, in the order top, right, bottom, left (as CSS writes them).
    static SafeAreaSimulation Insets(int top, int right, int bottom, int left);
    /// Parses "TOP,RIGHT,BOTTOM,LEFT" (four whole numbers of pixels, 0 to 100000).
    static std::optional<SafeAreaSimulation> Parse(std::string_view text,
                                                   std::string* error = nullptr);

    /// The safe rectangle of a `width` × `height` surface, pixels, origin bottom-left. Insets
    /// larger than the surface leave an empty rectangle, never a negative one.
    Rect SafeArea(int width, int height) const;

private:
    bool fractional_ = false;  // Notch(): fractions of the height
    float top_ = 0.0f;
    float right_ = 0.0f;
    float bottom_ = 0.0f;
    float left_ = 0.0f;
};

}  // namespace engine
