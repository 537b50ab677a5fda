// The engine font, baked once per test program (baking takes a moment under the sanitizers).
#pragma once

#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/render/Font.h"

namespace engine {

inline const Font& TestFont() {
    static const Font font = [] {
        Font f;
        std::string error;
        if (!f.BakeFile(Font::DefaultFile(), {}, &error)) {
            std::cerr << "the test font cannot be baked: " << error << "\n";
            std::abort();
        }
        return f;
    }();
    return font;
}

}  // namespace engine
