// Loading assets by name: names, files, syntax errors and the root that names resolve against.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"

using engine::AssetError;
using engine::Assets;
namespace fs = std::filesystem;

namespace {

// The asset root is one setting shared by the whole process. SetUp points it at a fresh directory
// and TearDown takes it back, so a test never leaves its root behind for the next one.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rushline-assets-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        Assets::SetRoot(root_);
    }
    void TearDown() override {
        // The override is cleared before the directory goes, so the root does not point at a
        // deleted path.
        Assets::SetRoot(std::nullopt);
        fs::remove_all(root_);
    }
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories((root_ / name).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the test loads them.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    // The message of the AssetError that `load` throws; fails the test when none is thrown.
    template <class Load>
    static std::string ErrorOf(Load load) {
        try {
            load();
        } catch (const AssetError& error) {
            return error.what();
        }
        // ADD_FAILURE does not stop the test; the empty string returned afterwards lets the
        // caller's checks run on. An exception of another type is not caught here and fails the
        // test by itself.
        ADD_FAILURE() << "no AssetError";
        return {};
    }

    fs::path root_;
};

TEST_F(AssetsTest, LoadsJsonByNameWithOrWithoutItsExtension) {
    Write("tuning/game.json", R"({"money": 190, "name": "Rushline"})");
    EXPECT_EQ(Assets::LoadJson("tuning/game")["money"], 190);
    EXPECT_EQ(Assets::LoadJson("tuning/game.json")["name"], "Rushline");
    // File gives the name under assets/ and not the path in the scratch directory, so messages
    // read the same wherever the root is.
    EXPECT_EQ(Assets::ReadJson("tuning/game").File(), "assets/tuning/game.json");
}

TEST_F(AssetsTest, LoadBytesReturnsTheFileExactly) {
    // The explicit length 9 is needed because the literal contains a zero byte; without it the
    // string would end after RIFF. The newline bytes would show a text mode conversion.
    const std::string bytes("RIFF\0\x01\xff\n\r", 9);
    Write("sounds/click.wav", bytes);
    const auto loaded = Assets::LoadBytes("sounds/click.wav");
    EXPECT_EQ(std::string(loaded.begin(), loaded.end()), bytes);
}

TEST_F(AssetsTest, AMissingFileNamesTheAssetAndWhereItWasLooked) {
    const std::string message = ErrorOf([] { Assets::LoadJson("levels/nope"); });
    EXPECT_TRUE(message.starts_with("assets/levels/nope.json: file not found")) << message;
    EXPECT_NE(message.find((root_ / "levels/nope.json").string()), std::string::npos) << message;
    // A directory with the name of an asset exists but is not a file, so it needs a different
    // message from the missing one.
    fs::create_directories(root_ / "levels/dir.json");
    EXPECT_NE(ErrorOf([] { Assets::LoadBytes("levels/dir.json"); }).find("not a regular file"),
              std::string::npos);
}

TEST_F(AssetsTest, SyntaxErrorsNameTheFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* expectedStart;
    };
    // Positions count from 1 and name the place where parsing stops. The unclosed array has 11
    // characters, so its error is at column 12, one past the end. In the last case the t at column
    // 10 and the r at 11 could still begin true, and the a at column 12 cannot.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n}\n", "assets/levels/bad.json: line 3, column 1: syntax error"},
        {"{\"a\": [1, 2", "assets/levels/bad.json: line 1, column 12: syntax error"},
        {"", "assets/levels/bad.json: line 1, column 1: syntax error"},
        {"{\"a\": 1} trailing", "assets/levels/bad.json: line 1, column 12: syntax error"},
    };
    for (const Case& c : cases) {
        Write("levels/bad.json", c.text);
        const std::string message = ErrorOf([] { Assets::ReadJson("levels/bad"); });
        EXPECT_TRUE(message.starts_with(c.expectedStart))
            << "text: " << c.text << "\nmessage: " << message;
        // The JSON library starts its messages with its own exception tag, which must not reach
        // the reader of an asset error.
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    }
}

TEST_F(AssetsTest, NamesThatLeaveTheRootAreRefused) {
    Write("inside.json", "{}");
    // Some of these, such as levels/./a, would stay below the root and are refused all the same,
    // so a name has to be written in its plain form.
    for (const char* name : {"", "../inside", "/etc/passwd", "levels//a", "levels/./a", "levels/",
                             "a\\b", "levels/../../x"}) {
        const std::string message = ErrorOf([&] { Assets::LoadBytes(name); });
        EXPECT_TRUE(message.starts_with("assets/")) << name << ": " << message;
        // A message about a missing file would mean that the name had been looked up on disk and
        // not turned down as a name.
        EXPECT_EQ(message.find("file not found"), std::string::npos) << name << ": " << message;
    }
}

// Sets RUSHLINE_ASSETS_DIR for one test and restores it.
class AssetsDirVariable {
public:
    explicit AssetsDirVariable(const char* value) {
        if (const char* old = getenv("RUSHLINE_ASSETS_DIR")) {
            // Copied into a string because the setenv or unsetenv call below may invalidate the
            // pointer from getenv.
            old_ = old;
        }
        // A null value removes the variable, which is not the same as setting it to empty text.
        value ? setenv("RUSHLINE_ASSETS_DIR", value, 1) : unsetenv("RUSHLINE_ASSETS_DIR");
    }
    ~AssetsDirVariable() {
        old_ ? setenv("RUSHLINE_ASSETS_DIR", old_->c_str(), 1) : unsetenv("RUSHLINE_ASSETS_DIR");
    }

private:
    // Empty when the variable was not set before, so the destructor removes it again and does not
    // leave an empty value.
    std::optional<std::string> old_;
};

TEST_F(AssetsTest, TheRootIsTheSetterElseTheVariableElseTheSourceTree) {
    AssetsDirVariable variable("/from/variable");
    EXPECT_EQ(Assets::Root(), root_);
    Assets::SetRoot(std::nullopt);
    EXPECT_EQ(Assets::Root(), fs::path("/from/variable"));
    // An empty variable counts as unset. This object saves /from/variable and is destroyed first,
    // so the outer one still restores the original value last.
    AssetsDirVariable empty("");
    EXPECT_EQ(Assets::Root(), fs::path(RUSHLINE_SOURCE_DIR) / "assets");
}

}  // namespace
