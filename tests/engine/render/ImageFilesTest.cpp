// PNG files in and out, and the texture store's states.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/TextureStore.h"

namespace engine {
namespace {

// Writes small pictures into a temporary folder and reads them back, through Bitmap directly and
// through TextureStore by name. Each test gets a folder of its own and gathers the log in log_, so
// it can check what was reported as well as what was loaded. Gradient makes the pictures and
// WriteBytes the broken files.
class ImageFilesTest : public ::testing::Test {
protected:
    // The test's name is part of the folder's name, so tests running side by side don't share
    // files.
    ImageFilesTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("rushline-images-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        Log::SetSink([this](LogLevel, std::string_view text) { log_ += std::string(text) + "\n"; });
    }
    ~ImageFilesTest() override {
        // The sink writes to log_ through this, so it has to be taken off before the fixture goes
        // away.
        Log::SetSink({});
        std::filesystem::remove_all(dir_);
    }

    // Red follows the column, green the row, and alpha falls by one per column, so swapped axes or
    // channels show up. Pixel (4, 2) is 160, 80, 200, 251. Red and green wrap from index 7 on: 280
    // becomes 24.
    static Bitmap Gradient(int w, int h) {
        Bitmap b(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // At() returns read-only pixels; the cast lets the helper fill a bitmap it owns.
                auto* p = const_cast<std::uint8_t*>(b.At(x, y));
                p[0] = static_cast<std::uint8_t>(x * 40);
                p[1] = static_cast<std::uint8_t>(y * 40);
                p[2] = 200;
                p[3] = static_cast<std::uint8_t>(255 - x);
            }
        }
        return b;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    void WriteBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
    std::string log_;
};

TEST_F(ImageFilesTest, PngRoundTripKeepsEveryPixel) {
    const Bitmap original = Gradient(5, 3);
    std::string error;
    // The last argument keeps the alpha channel in the file; left out, only the colours are
    // written.
    ASSERT_TRUE(original.SavePng(Path("rgba.png"), &error, true)) << error;
    Bitmap back;
    ASSERT_TRUE(back.LoadPng(Path("rgba.png"), &error)) << error;
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Height(), 3);
    EXPECT_EQ(back.Pixels(), original.Pixels());

    // Without alpha the colours stay and the picture reads back opaque.
    ASSERT_TRUE(original.SavePng(Path("rgb.png"), &error));
    ASSERT_TRUE(back.LoadPng(Path("rgb.png"), &error));
    EXPECT_EQ(back.At(4, 2)[0], original.At(4, 2)[0]);
    // The original alpha here is 251, so 255 shows that it was dropped and not carried over.
    EXPECT_EQ(back.At(4, 2)[3], 255);
}

TEST_F(ImageFilesTest, FlipRowsTurnsThePictureUpsideDown) {
    Bitmap b = Gradient(2, 3);
    const Bitmap original = b;
    b.FlipRows();
    // The green values of the three rows are 0, 40 and 80: after the flip the top row has 80 and
    // the middle one still 40.
    EXPECT_EQ(b.At(1, 0)[1], original.At(1, 2)[1]);
    EXPECT_EQ(b.At(0, 1)[1], original.At(0, 1)[1]);
    b.FlipRows();
    EXPECT_EQ(b.Pixels(), original.Pixels());
}

TEST_F(ImageFilesTest, UnreadablePicturesAreErrorsThatNameTheFile) {
    WriteBytes("text.png", "this is not a picture");
    // The length is given because the bytes contain zeros, where a plain C string would end. The
    // 16 bytes are the 8-byte PNG signature, a 4-byte chunk length and the chunk type, so the file
    // stops before the picture's size.
    WriteBytes("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    WriteBytes("empty.png", "");
    for (const char* name : {"text.png", "cut.png", "empty.png", "missing.png"}) {
        Bitmap b;
        std::string error;
        EXPECT_FALSE(b.LoadPng(Path(name), &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_TRUE(b.Empty()) << name;
    }
    std::string error;
    // An empty bitmap has nothing to write, and a missing folder is an error: SavePng doesn't
    // create it.
    EXPECT_FALSE(Bitmap().SavePng(Path("nothing.png"), &error));
    EXPECT_FALSE(Gradient(2, 2).SavePng(Path("no/such/dir/x.png"), &error));
}

TEST_F(ImageFilesTest, TheStoreLoadsByNameOnceAndKeepsFailuresAside) {
    std::string error;
    ASSERT_TRUE(Gradient(4, 4).SavePng(Path("station.png"), &error, true));
    WriteBytes("broken.png", "garbage");
    TextureStore store(dir_.string());

    const TextureId station = store.Acquire("station");  // ".png" added
    EXPECT_EQ(store.State(station), ResourceState::Valid);
    EXPECT_EQ(store.Acquire("station"), station);
    ASSERT_NE(store.Pixels(station), nullptr);
    EXPECT_EQ(store.Pixels(station)->Width(), 4);

    const TextureId broken = store.Acquire("broken.png");
    const TextureId missing = store.Acquire("missing");
    // Asked for again so that the log check below can catch a repeated message.
    store.Acquire("missing");
    EXPECT_EQ(store.State(broken), ResourceState::Failed);
    EXPECT_EQ(store.State(missing), ResourceState::Failed);
    EXPECT_EQ(store.Pixels(missing), nullptr);
    // Zero, or an id far beyond those given out, reads as Failed instead of reaching outside the
    // store.
    EXPECT_EQ(store.State(0), ResourceState::Failed);
    EXPECT_EQ(store.State(12345), ResourceState::Failed);
    EXPECT_NE(log_.find("broken.png"), std::string::npos);
    EXPECT_EQ(log_.find("missing.png"), log_.rfind("missing.png"));  // logged once

    // Pixels made in memory replace a failed image under its name, and the revision moves on.
    const std::uint32_t before = store.Revision(missing);
    const std::uint64_t changes = store.Changes();
    // The id stays the same, so whoever already holds it gets the new picture without asking
    // again.
    EXPECT_EQ(store.Add("missing", Gradient(2, 2)), missing);
    EXPECT_EQ(store.State(missing), ResourceState::Valid);
    EXPECT_GT(store.Revision(missing), before);
    EXPECT_GT(store.Changes(), changes);
    // Fifty more entries would make a plain growing array move its elements, and this pointer with
    // them.
    const Bitmap* kept = store.Pixels(station);
    for (int i = 0; i < 50; ++i) {
        store.Add("extra" + std::to_string(i), Gradient(1, 1));
    }
    EXPECT_EQ(store.Pixels(station), kept);  // earlier pointers stay valid as the store grows
}

}  // namespace
}  // namespace engine
