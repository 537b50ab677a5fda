// Keeping a save safe, through the screen as a player does it: export a played game and import
// it on a fresh install; codes that are damaged, cut short, newer or foreign refused with their
// message and nothing changed; backups kept over ten-minute stretches of play (across sessions)
// and never more than five; a backup restored from the list; and a store found damaged at start
// offering the newest backup on the first frame, on a real SQLite file too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/codec/Base64.h"
#include "engine/prefs/FileBackups.h"
#include "engine/prefs/MemoryBackups.h"
#include "engine/prefs/PreferencesPath.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/metro/GameContext.h"
#include "game/progress/SaveCode.h"
#include "game/progress/SaveKeeper.h"
#include "game/progress/TutorialProgress.h"
#include "game/scenes/SampleScene.h"
#include "game/setup/GameScenes.h"
#include "game/shell/AudioSystem.h"
#include "game/shell/DamagedSaveOffer.h"
#include "game/shell/ReplaceSavePopup.h"
#include "game/shell/RestoreBackupPopup.h"
#include "game/shell/SaveBackupsPopup.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/game/shell/ShellFixture.h"

namespace game {
namespace {

// The three paths below are built from this one during static initialisation, which follows the
// order of definition, so it has to stay first. Each path ends in a slash so that a child's name
// can be appended directly.
const std::string kPopups = "ShellCanvas/Popups/";
const std::string kSaves = kPopups + "SaveBackupsPopup/Panel/";
const std::string kList = kPopups + "RestoreBackupPopup/Panel/";
const std::string kQuestion = kPopups + "ReplaceSavePopup/Panel/";

/// One install of the game: the harness's memory store, a shelf of backups, a clipboard.
class Install {
public:
    // The saved table becomes the harness's stored preferences, so passing one install's table to
    // the next makes the second a later session of the same game.
    explicit Install(engine::PreferenceTable saved = {}, double frameSeconds = 1.0 / 60.0)
        : w({.frameSeconds = frameSeconds, .savedPreferences = std::move(saved)}) {
        TutorialProgress::SetCurrentStep(0);
        // The runtime owns the shelf and this is only a borrowed pointer to it. The cast down is
        // valid because the object handed over in the same statement is a MemoryBackups.
        shelf = &static_cast<engine::MemoryBackups&>(w.Rt().SetService<engine::PreferencesBackups>(
            std::make_unique<engine::MemoryBackups>()));
        // Scenes are registered but none is loaded, which leaves a test room to fill the shelf,
        // report damage or swap a service before the game first looks at them.
        GameScenes::Register(w.Rt());
    }
    void Start(double seconds = 1.1) {
        w.Rt().LoadScene(SampleScene::kName);
        w.h.RunSeconds(seconds);
    }

    // Looked up on each call instead of being kept, because a replaced save reloads the scene and
    // the test wants the state of the game running now.
    const GameData& Data() { return GameContext::Of(w.Rt())->gameData; }
    // A missing object and an inactive one, or one under an inactive parent, both count as not
    // visible.
    bool Visible(const std::string& path) {
        engine::GameObject* o = w.h.Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    void Tap(const std::string& path) {
        // The rating popup can be up when a test wants to tap something else, so it is closed
        // first, as a player would. An ASSERT that fails here leaves only this helper; the calling
        // test records the failure and goes on.
        if (Visible(kPopups + "RateUsPopup")) {
            ASSERT_TRUE(w.h.TapObject(kPopups + "RateUsPopup/Panel/Close"));
        }
        ASSERT_TRUE(w.h.TapObject(path)) << path;
    }
    void OpenSaveAndBackups() {
        Tap("ShellCanvas/SafeArea/SettingsButton");
        Tap(kPopups + "SettingsPopup/Panel/Rows/SaveBackups");
        ASSERT_TRUE(Visible(kPopups + "SaveBackupsPopup"));
    }
    /// Taps Export (or Import) and lets the clipboard answer.
    void TapAndWait(const std::string& button) {
        Tap(kSaves + button);
        w.h.RunFrames(2);
    }
    std::string Status() { return w.h.TextOf(kSaves + "Status"); }
    // A reference to the entries the store holds now, so it must be copied to outlive the install.
    // Checks on what was really saved ask for Durable() instead.
    const engine::PreferenceTable& Stored() { return w.h.Prefs().Entries(); }

    shelltest::ShellWorld w;
    engine::MemoryBackups* shelf = nullptr;
};

/// A fresh install that has bought its first station and a metro upgrade, then exported.
std::string PlayedAndExported(engine::PreferenceTable* table = nullptr) {
    // This install ends with the function, so only the code and the copied table reach the caller.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    Install a;
    a.Start();
    a.Tap("MapCanvas/BuyStationButton/Button");
    a.w.h.RunSeconds(20.0);
    EXPECT_EQ(a.Data().openedStationsCount, 1);
    a.OpenSaveAndBackups();
    a.TapAndWait("Export");
    EXPECT_EQ(a.Status(), SaveBackupsPopup::kCopied);
    const std::optional<std::string> code = a.w.platform->Clipboard();
    EXPECT_TRUE(code.has_value());
    // No frame runs between the export's wait and this copy, so the table can be compared entry
    // for entry with the one inside the code.
    if (table != nullptr) {
        *table = a.Stored();
    }
    return code.value_or("");
}

TEST(SaveSafetyTest, AnExportedGameImportsOnAFreshInstall) {
    engine::PreferenceTable exported;
    const std::string code = PlayedAndExported(&exported);
    ASSERT_TRUE(code.starts_with(SaveCode::kPrefix));
    EXPECT_EQ(SaveCode::Read(code).table, exported) << "the code is the store as it was saved";

    Install b;
    b.Start();
    EXPECT_EQ(b.Data().openedStationsCount, 0);
    // The space and the line break are what a paste may bring along; the import has to accept the
    // code in spite of them.
    b.w.platform->SetClipboard(" " + code + "\n");
    b.OpenSaveAndBackups();
    b.TapAndWait("Import");
    ASSERT_TRUE(b.Visible(kPopups + "ReplaceSavePopup"));
    EXPECT_EQ(b.w.h.TextOf(kQuestion + "Title"), "Import save");
    EXPECT_NE(b.w.h.TextOf(kQuestion + "Message").find("Harbour"), std::string::npos);
    b.Tap(kQuestion + "Replace");
    b.w.h.RunSeconds(1.1);  // the scene reloads with the imported game

    EXPECT_FALSE(b.Visible(kPopups + "ReplaceSavePopup"));
    EXPECT_EQ(b.Data().openedStationsCount, 1);
    // Durable() shows that the import reached the saved state and not just the running game.
    EXPECT_EQ(b.w.h.Prefs().Durable().at("CurLevelIndex"), exported.at("CurLevelIndex"));
    EXPECT_EQ(b.w.h.Prefs().Durable().at("Line Harbour Red"), exported.at("Line Harbour Red"));
    // The fresh game it replaced is the newest backup.
    const std::vector<SaveKeeper::Backup> backups = SaveKeeper(b.w.Rt()).Backups();
    // The install has played for seconds only, far from a ten-minute backup, so the single entry
    // must come from the replacement itself. Its count of 0 stations, against 1 in the import,
    // shows which game was kept.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].table.at("openedStationsCount"), engine::PreferenceValue(0));
}

TEST(SaveSafetyTest, CodesThatCannotBeImportedChangeNothing) {
    const std::string code = PlayedAndExported();
    std::string changed = code;
    // The character is sure to differ: a Q becomes R, anything else becomes Q. Both belong to the
    // Base64 alphabet and the middle lies past the prefix, so the text is still recognised and
    // decoded, and is refused for its contents.
    changed[code.size() / 2] = changed[code.size() / 2] == 'Q' ? 'R' : 'Q';
    std::string newer = SaveCode::kPrefix.data();
    {
        // A newer version's code: the same bytes, a higher version byte.
        auto bytes = engine::Base64::Decode(code.substr(3), engine::Base64::Alphabet::UrlSafe);
        // The next line dereferences the decoded bytes, so the test must stop here if there are
        // none.
        ASSERT_TRUE(bytes);
        (*bytes)[0] = SaveCode::kVersion + 1;
        // The three leading characters are not Base64: they were cut off before decoding and are
        // put back here.
        newer = "RLS" + engine::Base64::Encode(*bytes, engine::Base64::Alphabet::UrlSafe);
    }
    struct Row {
        const char* what;
        // No value means the clipboard gives nothing at all, unlike a text of blanks; both end in
        // the same message.
        std::optional<std::string> clipboard;
        std::string message;
    };
    const Row rows[] = {
        {"damaged", changed, SaveCode::Message(SaveCode::Refusal::Damaged)},
        {"cut short", code.substr(0, code.size() / 2),
         SaveCode::Message(SaveCode::Refusal::Damaged)},
        {"newer", newer, SaveCode::Message(SaveCode::Refusal::Newer)},
        {"foreign", std::string("https://example.org/my-save?id=42"),
         SaveCode::Message(SaveCode::Refusal::Foreign)},
        {"empty", std::string(" \n"), SaveBackupsPopup::kNothingPasted},
        {"nothing", std::nullopt, SaveBackupsPopup::kNothingPasted},
    };
    // One install takes all six rows in turn with its popup left open, so each refusal must also
    // leave the popup ready for the next try.
    Install b;
    b.Start();
    b.OpenSaveAndBackups();
    const engine::PreferenceTable before = b.w.h.Prefs().Durable();
    // Comparing tables would miss a save that wrote the same values again; the count of saves
    // catches that too.
    const int saves = b.w.h.Prefs().SuccessfulSaves();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        b.w.platform->SetClipboard(row.clipboard);
        b.TapAndWait("Import");
        EXPECT_EQ(b.Status(), row.message);
        EXPECT_FALSE(b.Visible(kPopups + "ReplaceSavePopup"));
        EXPECT_TRUE(b.Visible(kPopups + "SaveBackupsPopup"));
    }
    EXPECT_EQ(b.w.h.Prefs().Durable(), before);
    EXPECT_EQ(b.w.h.Prefs().SuccessfulSaves(), saves) << "not even a save was made";
    EXPECT_TRUE(b.shelf->List().empty()) << "no backup either";
}

TEST(SaveSafetyTest, AnImportWhoseBackupCannotBeKeptReplacesNothing) {
    const std::string code = PlayedAndExported();
    Install b;
    b.Start();
    b.w.platform->SetClipboard(code);
    b.OpenSaveAndBackups();
    b.TapAndWait("Import");
    // Set once the question is up, so the failure hits the backup that Replace makes. That backup
    // has to succeed before anything is overwritten.
    b.shelf->FailNextAdds(1);
    b.Tap(kQuestion + "Replace");
    b.w.h.RunFrames(2);
    EXPECT_EQ(b.w.h.TextOf(kQuestion + "Message"), ReplaceSavePopup::kNotKept);
    EXPECT_FALSE(b.Visible(kQuestion + "Replace"));
    EXPECT_EQ(b.Data().openedStationsCount, 0);
    // The code holds 1 opened station, so a different stored count proves that the import was not
    // written.
    EXPECT_NE(b.w.h.Prefs().Durable().at("openedStationsCount"),
              SaveCode::Read(code).table->at("openedStationsCount"));
}

TEST(SaveSafetyTest, ClipboardsThatRefuseAreSaidSo) {
    Install a;
    a.Start();
    a.OpenSaveAndBackups();
    EXPECT_EQ(a.Status(), SaveBackupsPopup::kHint);
    // The result is set before the tap because the export reads it then. Together with the plain
    // copy in PlayedAndExported, each outcome has its own status text.
    a.w.platform->SetCopyResult(engine::ClipboardCopy::ShownToCopy);
    a.TapAndWait("Export");
    EXPECT_EQ(a.Status(), SaveBackupsPopup::kShownToCopy);
    a.w.platform->SetCopyResult(engine::ClipboardCopy::Failed);
    a.TapAndWait("Export");
    EXPECT_EQ(a.Status(), SaveBackupsPopup::kNoClipboard);
}

// ---- backups over play ------------------------------------------------------------------------

TEST(SaveSafetyTest, ABackupEveryTenMinutesOfPlayFiveAtMost) {
    // At three frames a second, six minutes take 1,080 frames instead of 21,600 at sixty.
    constexpr double kFrame = 1.0 / 3.0;  // the engine's longest frame: play goes fast
    engine::PreferenceTable saved;
    {
        Install first({}, kFrame);
        first.Start(6.0 * 60.0);
        EXPECT_TRUE(first.shelf->List().empty()) << "six minutes are not ten";
        // The quit is sent before the table is taken, so whatever the game writes on leaving is in
        // it. That table is the only link to the second session, whose shelf starts empty.
        first.w.Rt().SendApplicationQuit();
        saved = first.w.h.SavedPreferences();
    }
    // The next session counts on from the first.
    Install second(saved, kFrame);
    // 6 + 3.5 = 9.5 minutes, still short of ten; the further minute below makes 10.5 and brings
    // the first backup.
    second.Start(3.5 * 60.0);
    EXPECT_TRUE(second.shelf->List().empty());
    second.w.h.RunSeconds(60.0);
    ASSERT_EQ(second.shelf->List().size(), 1u) << "six and four and a half minutes";
    const std::uint64_t firstNumber = second.shelf->List()[0].number;
    // 19.5 minutes in all, while the second backup is due at about 20.
    second.w.h.RunSeconds(9.0 * 60.0);
    EXPECT_EQ(second.shelf->List().size(), 1u) << "not again before ten more minutes";
    for (int i = 0; i < 6; ++i) {
        // Sixty more minutes end at 79.5, passing the marks at 20, 30, 40, 50, 60 and 70. That
        // makes seven backups with the first, numbered from firstNumber to firstNumber + 6; with
        // five kept, the lowest left is firstNumber + 2. The half minute to spare absorbs small
        // drifts in the timing.
        second.w.h.RunSeconds(10.0 * 60.0);
    }
    const auto kept = second.shelf->List();
    EXPECT_EQ(kept.size(), SaveKeeper::kKept);
    EXPECT_EQ(kept.front().number, firstNumber + 6);
    EXPECT_EQ(kept.back().number, firstNumber + 2) << "the oldest went";
    for (const auto& backup : kept) {
        EXPECT_TRUE(SaveCode::Read(backup.text).table) << "each is a whole save";
    }
}

TEST(SaveSafetyTest, ABackupIsRestoredFromTheListAndTheGameKeptFirst) {
    engine::PreferenceTable older;
    const std::string olderCode = PlayedAndExported(&older);
    Install b;
    b.shelf->Add(olderCode, SaveKeeper::kKept);
    b.Start();
    b.OpenSaveAndBackups();
    b.Tap(kSaves + "Restore");
    ASSERT_TRUE(b.Visible(kPopups + "RestoreBackupPopup"));
    EXPECT_EQ(b.w.h.TextOf(kList + "Message"), RestoreBackupPopup::kPick);
    // Rows count from 1, and the shelf holds one backup, so the second row must stay hidden.
    EXPECT_TRUE(b.Visible(kList + "Backup1"));
    EXPECT_FALSE(b.Visible(kList + "Backup2"));
    EXPECT_EQ(b.w.h.TextOf(kList + "Backup1").substr(0, 7), "Harbour");
    b.Tap(kList + "Backup1");
    ASSERT_TRUE(b.Visible(kPopups + "ReplaceSavePopup"));
    EXPECT_EQ(b.w.h.TextOf(kQuestion + "Title"), "Restore backup");
    b.Tap(kQuestion + "Replace");
    b.w.h.RunSeconds(1.1);
    EXPECT_EQ(b.Data().openedStationsCount, 1);
    EXPECT_EQ(b.w.h.Prefs().Durable().at("Line Harbour Red"), older.at("Line Harbour Red"));
    const auto backups = SaveKeeper(b.w.Rt()).Backups();
    // Restoring does not take the backup off the shelf: the one that was there plus the replaced
    // game make two. The list is newest first, so index 0 is the fresh game with no stations.
    ASSERT_EQ(backups.size(), 2u) << "the game it replaced, then the restored one";
    EXPECT_EQ(backups[0].table.at("openedStationsCount"), engine::PreferenceValue(0));
}

TEST(SaveSafetyTest, WithoutBackupsTheListSaysWhenOneComes) {
    Install a;
    a.Start();
    a.OpenSaveAndBackups();
    a.Tap(kSaves + "Restore");
    EXPECT_EQ(a.w.h.TextOf(kList + "Message"), RestoreBackupPopup::kNone);
    EXPECT_FALSE(a.Visible(kList + "Backup1"));
}

// ---- a store found damaged at start -----------------------------------------------------------

TEST(SaveSafetyTest, ADamagedStoreOffersTheNewestBackupOnceAndOnlyRestoresWhenAsked) {
    engine::PreferenceTable played;
    const std::string code = PlayedAndExported(&played);
    for (const bool rebuilt : {false, true}) {
        SCOPED_TRACE(rebuilt ? "rebuilt" : "replaced");
        for (const bool restore : {false, true}) {
            SCOPED_TRACE(restore ? "restore" : "cancel");
            Install b;
            // Added first, this one gets number 1 and is the older. The readable code after it is
            // the newest and the one to be offered.
            b.shelf->Add("an older backup that no longer reads", SaveKeeper::kKept);
            b.shelf->Add(code, SaveKeeper::kKept);
            // The damage must be reported before the scene loads, since the offer is expected on
            // its first frame.
            b.w.h.Prefs().SetDamageFoundAtOpen(engine::StoreDamage{rebuilt, "kept aside"});
            prefs_test::LogCatcher log;
            b.w.Rt().LoadScene(SampleScene::kName);
            b.w.h.RunFrames(1);
            ASSERT_TRUE(b.Visible(kPopups + "ReplaceSavePopup")) << "on the first frame";
            ASSERT_FALSE(log.errors.empty());
            EXPECT_NE(log.errors[0].find("backup 1 cannot be used"), std::string::npos)
                << "the backup that no longer reads is named on the error tier";
            EXPECT_EQ(b.w.h.TextOf(kQuestion + "Title"), DamagedSaveOffer::kTitle);
            EXPECT_NE(b.w.h.TextOf(kQuestion + "Message").find("Harbour"), std::string::npos);
            b.w.h.RunSeconds(1.0);
            EXPECT_EQ(b.Data().openedStationsCount, 0) << "nothing restored unasked";
            b.Tap(kQuestion + (restore ? "Replace" : "Cancel"));
            // Long enough for a restore to reload the scene, which must not raise the offer a
            // second time.
            b.w.h.RunSeconds(1.1);
            EXPECT_FALSE(b.Visible(kPopups + "ReplaceSavePopup")) << "asked once per run";
            EXPECT_EQ(b.Data().openedStationsCount, restore ? 1 : 0);
            // A fresh game behind the offer is not kept: it would push a real backup out.
            const std::size_t added = restore && rebuilt ? 1 : 0;
            // Only restoring over a rebuilt store adds an entry, giving 3; the other three
            // combinations stay at 2.
            EXPECT_EQ(b.shelf->List().size(), 2u + added);
        }
    }
}

TEST(SaveSafetyTest, ARestoreThatCannotBeSavedIsPlayedAndShownAsNotSaved) {
    const std::string code = PlayedAndExported();
    Install b;
    b.shelf->Add(code, SaveKeeper::kKept);
    b.w.h.Prefs().SetDamageFoundAtOpen(engine::StoreDamage{false, "kept aside"});
    b.w.Rt().LoadScene(SampleScene::kName);
    b.w.h.RunFrames(1);
    const engine::PreferenceTable before = b.w.h.Prefs().Durable();
    // Ten in a row, so that a later save within the 1.1 seconds fails as well instead of writing
    // the restored game after all.
    b.w.h.Prefs().FailNextSaves(10);  // a full disk from here on
    prefs_test::LogCatcher log;
    b.Tap(kQuestion + "Replace");
    b.w.h.RunSeconds(1.1);
    EXPECT_EQ(b.Data().openedStationsCount, 1) << "the restored game is played";
    EXPECT_EQ(b.w.h.Prefs().Durable(), before) << "nothing reached the disk";
    EXPECT_TRUE(b.Visible("HudCanvas/Header/SaveNotice/Strip")) << "and the player is told";
    EXPECT_FALSE(log.errors.empty());
}

TEST(SaveSafetyTest, AnUnreadableStoreFileOffersTheBackupBesideIt) {
    const std::string code = PlayedAndExported();
    prefs_test::ScratchDir dir;
    const std::filesystem::path file = dir / engine::kPreferencesFileName;
    prefs_test::WriteAll(file, "this is no database, it is what a broken phone left");
    // A temporary shelf writes the backup to the folder; the install below opens its own on the
    // same folder and has to find it there.
    engine::FileBackups(dir.Path()).Add(code, SaveKeeper::kKept);
    prefs_test::LogCatcher log;
    {
        // The inner block ends the install, and with it its hold on the database, before the file
        // is opened again below.
        Install b;
        b.w.Rt().SetService<engine::PreferencesStore>(
            std::make_unique<engine::SqlitePreferences>(file));
        // Both services are swapped before the scene loads. From here on b.shelf is not the shelf
        // in use and must not be touched.
        b.w.Rt().SetService<engine::PreferencesBackups>(
            std::make_unique<engine::FileBackups>(dir.Path()));
        b.w.Rt().LoadScene(SampleScene::kName);
        b.w.h.RunFrames(1);
        ASSERT_TRUE(b.Visible(kPopups + "ReplaceSavePopup"));
        // Only the first 30 characters are compared, which is enough to tell the wording without
        // depending on the rest of the message.
        EXPECT_EQ(b.w.h.TextOf(kQuestion + "Message").substr(0, 30),
                  std::string(DamagedSaveOffer::kReplaced).substr(0, 30));
        b.Tap(kQuestion + "Replace");
        b.w.h.RunSeconds(1.1);
        EXPECT_EQ(b.Data().openedStationsCount, 1);
    }
    EXPECT_FALSE(log.errors.empty()) << "the store said what it found";
    // The name of the file set aside goes on after the dash, so it is matched by its beginning.
    EXPECT_EQ(dir.Matching("preferences.sqlite.unreadable-").size(), 1u) << "the original kept";
    engine::SqlitePreferences reopened(file);
    EXPECT_EQ(reopened.Outcome(), engine::SqlitePreferences::OpenOutcome::Opened);
    const engine::PreferenceTable restored = SaveCode::Read(code).table.value();
    // Four telling keys are compared and not the whole table, because the restored game ran on for
    // 1.1 seconds and may have saved other entries since.
    for (const char* key : {"openedStationsCount", "Line Harbour Red", "money", "CurLevelIndex"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(reopened.Entries().at(key), restored.at(key));
    }
}

}  // namespace
}  // namespace game
