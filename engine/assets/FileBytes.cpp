#include "engine/assets/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool Fail(std::vector<std::uint8_t>& out, std::string* error, const char* what, int code) {
    out.clear();
    if (error != nullptr) {
        *error = std::string(what) + ": " + std::strerror(code);
    }
    return false;
}

}  // namespace

bool FileBytes::Read(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                     std::string* error) {
    out.clear();
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) {
        return Fail(out, error, "cannot be opened", errno);
    }
    // Read in blocks to the end rather than trusting a size asked for beforehand: a file
    // that grows or shrinks meanwhile still reads whole.
    constexpr std::size_t kBlock = 64 * 1024;
    std::size_t filled = 0;
    for (;;) {
        out.resize(filled + kBlock);
        const std::size_t got = std::fread(out.data() + filled, 1, kBlock, file.get());
        filled += got;
        if (got < kBlock) {
            break;
        }
    }
    out.resize(filled);
    if (std::ferror(file.get()) != 0) {
        return Fail(out, error, "read failed", errno != 0 ? errno : EIO);
    }
    return true;
}

}  // namespace engine
