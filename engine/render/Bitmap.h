// Bitmap — an RGBA8 picture in memory, read from and written to PNG files (stb_image).
//
// Used for image sprites (decoded once, uploaded by the renderer), screenshots and the
// screenshot comparer. Rows run top-down. Never touches GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);

    /// Decodes a PNG file; false with `error` naming the file and the reason.
    bool LoadPng(const std::string& path, std::string* error);
    bool LoadPngFromMemory(const std::uint8_t* data, std::size_t size, std::string* error);
    /// Writes a PNG file (RGB when `keepAlpha` is false); false with `error` on failure.
    bool SavePng(const std::string& path, std::string* error, bool keepAlpha = false) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    /// width × height × 4 bytes, rows top-down.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::vector<std::uint8_t>& MutablePixels() { return pixels_; }
    /// Pointer to the four bytes of pixel (x, y), y counted from the top.
    const std::uint8_t* At(int x, int y) const;

    /// Turns the rows upside down (GL reads rows bottom-up).
    void FlipRows();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
