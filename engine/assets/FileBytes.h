// FileBytes — the whole content of a file, read in one go.
//
// The engine's loaders (assets, fonts, images) read whole files this way: one sized read
// through the C library instead of a stream walked byte by byte, which is much faster on the
// web's virtual file system and keeps the iostream and locale machinery out of the web build.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FileBytes {
public:
    /// Reads `path` into `out`. False, with the reason in `error` ("cannot be opened: No
    /// such file or directory", "read failed: ..."), when it cannot; `out` is then empty.
    static bool Read(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                     std::string* error);
};

}  // namespace engine
