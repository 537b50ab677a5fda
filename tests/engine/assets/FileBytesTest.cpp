// Reading whole files: every size across the reader's block boundary, and the failures that
// loaders turn into their own messages.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileBytes.h"

using engine::FileBytes;
namespace fs = std::filesystem;

namespace {

// Provides a scratch directory that is created before each test and removed with its files
// afterwards.
class FileBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rushline-filebytes-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(FileBytesTest, ReadsEveryByteWhateverTheSize) {
    // The sizes fall on both sides of this block length: 65535, 65536 and 65537 bytes, then 196625
    // for several full blocks and a short rest.
    constexpr std::size_t kBlock = 64 * 1024;
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 17}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> written(size);
        for (std::size_t i = 0; i < size; ++i) {
            // The division shifts the pattern as it goes on, so that blocks differ: byte 0 is 0
            // and byte 65536 is 5. A block that is lost, doubled or swapped therefore shows in the
            // comparison.
            written[i] = static_cast<std::uint8_t>((i * 131 + i / 251) & 0xFF);  // no repeats
        }
        const fs::path path = dir_ / "file.bin";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(written.data()),
                   static_cast<std::streamsize>(size));
        std::vector<std::uint8_t> read{1, 2, 3};  // replaced, not appended to
        std::string error;
        ASSERT_TRUE(FileBytes::Read(path, read, &error)) << error;
        EXPECT_EQ(read, written);
    }
}

TEST_F(FileBytesTest, AMissingFileOrAFolderIsAnErrorWithTheSystemsReason) {
    // Filled beforehand, so the check for an empty result proves that a failed read clears the
    // buffer.
    std::vector<std::uint8_t> read{1, 2, 3};
    std::string error;
    EXPECT_FALSE(FileBytes::Read(dir_ / "nope.bin", read, &error));
    EXPECT_EQ(error, "cannot be opened: No such file or directory");
    EXPECT_TRUE(read.empty());

    // Cleared so that the reason from the first failure cannot satisfy the check of the second.
    error.clear();
    read = {1};
    // Some systems let a folder be opened and fail only at the read, so the test asks for a reason
    // without fixing its words.
    EXPECT_FALSE(FileBytes::Read(dir_, read, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(FileBytes::Read(dir_ / "nope.bin", read, nullptr));  // no reason asked for
}

}  // namespace
