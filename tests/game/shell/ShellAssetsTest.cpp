// The shell's tuning assets: the five clips and the addresses, read from the asset folder, with
// clear errors for a malformed asset and silence (not a failed start) for a bad sound file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/platform/ExternalUrl.h"
#include "game/shell/AudioClipsStorage.h"
#include "game/shell/ShellSettings.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

namespace fs = std::filesystem;

/// An asset folder of the test's own, used as the asset root while it lives.
class ScratchAssets {
public:
    // mkdtemp() replaces the X characters in place, so the pattern must be a writable string. It
    // creates a new folder with a unique name, which keeps test runs from sharing files.
    ScratchAssets() {
        std::string pattern = (fs::temp_directory_path() / "rushline-shell-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        engine::Assets::SetRoot(root_);
    }
    // Resets the root first, so the asset code no longer points at a folder that is being deleted.
    // The error_code overload reports failure without throwing, as an exception leaving a
    // destructor would end the program.
    ~ScratchAssets() {
        engine::Assets::SetRoot(std::nullopt);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // A copy would delete the same folder and reset the asset root a second time.
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // Creates the parent folders, which ofstream does not do. An existing file is replaced, so a
    // test can write the same asset repeatedly. The temporary stream closes at the end of the
    // statement, so the text is on disk before a following Load().
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    // copy_file() throws if the target already exists, so copy a given name once per folder.
    void CopyFromRepository(const std::string& name) {
        fs::create_directories((root_ / name).parent_path());
        fs::copy_file(fs::path(RUSHLINE_SOURCE_DIR) / "assets" / name, root_ / name);
    }

private:
    fs::path root_;
};

TEST(ShellAssetsTest, TheGamesClipsAllLoad) {
    // Runs without ScratchAssets, so this reads the game's own assets.
    const game::AudioClipsStorage s = game::AudioClipsStorage::Load();
    for (const auto* clip :
         {&s.Ambient(), &s.ButtonClick(), &s.Win(), &s.Money(), &s.OpenStation()}) {
        // An ASSERT, because the next line dereferences the clip.
        ASSERT_NE(*clip, nullptr);
        EXPECT_GT((*clip)->Length(), 0.02);
    }
    EXPECT_GE(s.Ambient()->Length(), 20.0);  // a loop long enough not to grate
    EXPECT_LE(s.Ambient()->Length(), 40.0);
    EXPECT_LT(s.ButtonClick()->Length(), s.Money()->Length());
}

TEST(ShellAssetsTest, AMalformedClipAssetNamesTheFileAndTheField) {
    ScratchAssets assets;
    // Just buttonClick has the wrong type, a number where text is expected, so the error has one
    // field to name.
    assets.Write(
        "tuning/audio_clips.json",
        R"({"ambient": "a.ogg", "buttonClick": 3, "win": "w", "money": "m", "openStation": "o"})");
    try {
        game::AudioClipsStorage::Load();
        // Without this, a Load() that accepts the asset would let the test pass.
        FAIL() << "expected an asset error";
    } catch (const engine::AssetError& e) {
        // The error gives the path below "assets/", not the temporary folder the file was really
        // read from.
        EXPECT_EQ(e.File(), "assets/tuning/audio_clips.json");
        EXPECT_EQ(e.Field(), "buttonClick");
    }
    assets.Write("tuning/audio_clips.json", R"({"ambient": "a.ogg"})");
    EXPECT_THROW(game::AudioClipsStorage::Load(), engine::AssetError);
}

TEST(ShellAssetsTest, AMissingOrBrokenSoundFileLeavesOnlyThatClipSilent) {
    ScratchAssets assets;
    assets.CopyFromRepository("sounds/money.ogg");
    assets.Write("sounds/broken.wav", "RIFF....WAVEnot really");
    // One missing file, one unreadable file and three uses of a good one: two errors are expected,
    // in the order ambient, then buttonClick.
    assets.Write("tuning/audio_clips.json",
                 R"({"ambient": "sounds/missing.ogg", "buttonClick": "sounds/broken.wav",
                     "win": "sounds/money.ogg", "money": "sounds/money.ogg",
                     "openStation": "sounds/money.ogg"})");
    shelltest::LogCapture log;
    const game::AudioClipsStorage s = game::AudioClipsStorage::Load();
    EXPECT_EQ(s.Ambient(), nullptr);
    EXPECT_EQ(s.ButtonClick(), nullptr);
    EXPECT_NE(s.Money(), nullptr);
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("assets/sounds/missing.ogg"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[1].find("assets/sounds/broken.wav"), std::string::npos) << log.errors[1];
}

TEST(ShellAssetsTest, TheShippedAddressesAreOurPrivacyPageAndAWebStorePage) {
    const game::ShellSettings settings = game::ShellSettings::Load();
    ASSERT_TRUE(engine::ExternalUrl::IsOwnPage(settings.privacyPolicyUrl))
        << settings.privacyPolicyUrl;
    // The page the setting names is one the web build ships and the desktop opens.
    EXPECT_TRUE(
        fs::is_regular_file(fs::path(RUSHLINE_SOURCE_DIR) / "web" / settings.privacyPolicyUrl));
    EXPECT_EQ(settings.storeWebPageUrl.rfind("https://", 0), 0u) << settings.storeWebPageUrl;
}

TEST(ShellAssetsTest, AnAddressTheGameMayNotOpenIsAnErrorNamingItsField) {
    // The raw strings need the j delimiter: the text alert(1)" contains a parenthesis followed by
    // a quote, which would end a plain raw string early. The store address ending in "?id=" is
    // refused, since the game appends that part itself.
    const struct {
        const char* json;
        const char* field;  // empty: the asset loads
    } cases[] = {
        {R"j({"privacyPolicyUrl": "privacy.html", "storeWebPageUrl": "https://s.example/d"})j", ""},
        {R"j({"privacyPolicyUrl": "https://p.example/", "storeWebPageUrl": "http://s.example/d"})j",
         ""},
        {R"j({"privacyPolicyUrl": "javascript:alert(1)", "storeWebPageUrl": "https://s.example/d"})j",
         "privacyPolicyUrl"},
        {R"j({"privacyPolicyUrl": "../secret.html", "storeWebPageUrl": "https://s.example/d"})j",
         "privacyPolicyUrl"},
        {R"j({"privacyPolicyUrl": "file:///etc/passwd", "storeWebPageUrl": "https://s.example/d"})j",
         "privacyPolicyUrl"},
        {R"j({"privacyPolicyUrl": "privacy.html", "storeWebPageUrl": "market://details"})j",
         "storeWebPageUrl"},
        {R"j({"privacyPolicyUrl": "privacy.html", "storeWebPageUrl": "store.html"})j",
         "storeWebPageUrl"},
        {R"j({"privacyPolicyUrl": "privacy.html", "storeWebPageUrl": "https://s.example/d?id="})j",
         "storeWebPageUrl"},
        {R"j({"privacyPolicyUrl": "privacy.html"})j", "storeWebPageUrl"},
        {R"j({"privacy": "https://example.org", "storeWebPageUrl": "https://s.example/d"})j",
         "privacyPolicyUrl"},
    };
    ScratchAssets assets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        assets.Write("tuning/shell.json", c.json);
        try {
            game::ShellSettings::Load();
            // Reached when the asset loads, so it fails for a case that names a field. The catch
            // block covers the opposite: an error in a case whose field is empty fails the
            // comparison there.
            EXPECT_STREQ(c.field, "") << "loaded";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.File(), "assets/tuning/shell.json");
            EXPECT_EQ(e.Field(), c.field) << e.what();
        }
    }
}

}  // namespace
