/*
 * Moves RGBA8 pictures between PNG data and one tightly packed byte buffer. LoadPng reads a file's
 * bytes and hands them to LoadPngFromMemory, which decodes to four channels whatever the source
 * holds; SavePng goes the other way. A failed load leaves the picture empty, with no pixels of an
 * earlier one. Failures return false, with a text only when the caller passes an error string.
 */
#include "engine/render/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <limits>

#include "engine/assets/FileBytes.h"

namespace engine {

// Negative sizes count as 0. pixels_ is sized from the clamped members, which relies on their
// being declared before it: Bitmap(-3, 5) holds no pixels, so Empty() is true.
Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

bool Bitmap::LoadPng(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!FileBytes::Read(path, bytes, nullptr)) {
        *this = Bitmap{};
        if (error != nullptr) {
            *error = "image " + path + ": cannot be read";
        }
        return false;
    }
    if (!LoadPngFromMemory(bytes.data(), bytes.size(), error)) {
        if (error != nullptr) {
            *error = "image " + path + ": " + *error;
        }
        return false;
    }
    return true;
}

bool Bitmap::LoadPngFromMemory(const std::uint8_t* data, std::size_t size, std::string* error) {
    *this = Bitmap{};
    // stb_image takes the length as an int, so a larger size would be cut short by the cast below.
    if (data == nullptr || size == 0 ||
        size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        if (error != nullptr) {
            *error = "empty or oversized data";
        }
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA output, which the w * h * 4 copy below depends on; `channels` only
    // receives the source's own count.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (decoded == nullptr) {
        if (error != nullptr) {
            const char* why = stbi_failure_reason();
            *error = std::string("not a readable PNG (") + (why != nullptr ? why : "unknown") + ")";
        }
        return false;
    }
    width_ = w;
    height_ = h;
    pixels_.assign(decoded,
                   decoded + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(decoded);
    return true;
}

bool Bitmap::SavePng(const std::string& path, std::string* error, bool keepAlpha) const {
    if (Empty()) {
        if (error != nullptr) {
            *error = "image " + path + ": nothing to write";
        }
        return false;
    }
    int ok = 0;
    if (keepAlpha) {
        ok = stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4);
    } else {
        // Alpha is dropped, not blended in: (10, 20, 30, 0) is written as (10, 20, 30).
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
        for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * height_; i < n; ++i) {
            std::copy_n(&pixels_[i * 4], 3, &rgb[i * 3]);
        }
        ok = stbi_write_png(path.c_str(), width_, height_, 3, rgb.data(), width_ * 3);
    }
    if (ok == 0) {
        if (error != nullptr) {
            *error = "image " + path + ": cannot be written";
        }
        return false;
    }
    return true;
}

// There is no range check, so (x, y) must lie inside the picture. With a width of 10, (3, 2)
// starts at byte (2 * 10 + 3) * 4 = 92.
const std::uint8_t* Bitmap::At(int x, int y) const {
    return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
}

void Bitmap::FlipRows() {
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    // Works from both ends inward: of 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         pixels_.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    }
}

}  // namespace engine
