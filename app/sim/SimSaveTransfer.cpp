/*
 * Moves a saved game between a store file and a text code, in either direction, and returns an
 * exit status. Both directions open the store through a Shelf, a small runtime with the store and
 * its backups installed, and hand that runtime to SaveKeeper for the work on the game. Export
 * opens the store first and checks it for damage and for a game before it writes. Import decodes
 * the whole code before it opens the store, then backs up, then replaces. Failures go to err, so
 * an export to "-" puts nothing but the code on out.
 */
#include "app/sim/SimSaveTransfer.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/prefs/FileBackups.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/progress/SaveAndLoad.h"
#include "game/progress/SaveCode.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SaveKeeper.h"

namespace sim {
namespace {

constexpr const char* kName = "rushline-sim: ";

/// A runtime holding the directory's store and the backups beside it.
struct Shelf {
    explicit Shelf(const std::filesystem::path& storeFile) {
        store = &runtime.SetService<engine::PreferencesStore>(
            std::make_unique<engine::SqlitePreferences>(storeFile));
        runtime.SetService<engine::PreferencesBackups>(
            std::make_unique<engine::FileBackups>(storeFile.parent_path()));
    }
    // The downcast holds because the constructor installs a SqlitePreferences and nothing here
    // replaces it; a different store type there would break this cast.
    engine::SqlitePreferences& Store() { return static_cast<engine::SqlitePreferences&>(*store); }

    engine::Runtime runtime;
    // Points into the runtime, which owns the store, so it must not be used after the Shelf is
    // gone.
    engine::PreferencesStore* store = nullptr;
};

// One key decides: a store with other preferences but no level index counts as holding no game,
// whatever else it has.
bool HoldsGame(const engine::PreferencesStore& store) {
    return store.HasKey(game::SaveAndLoad::kLevelIndexKey);
}

std::string Describe(const engine::PreferenceTable& table) {
    const game::SaveCode::Summary summary = game::SaveCode::Summarise(table);
    // The index counts from zero, so index 0 reads as "level 1".
    std::string text = "level " + std::to_string(summary.levelIndex + 1);
    if (summary.savedAtUtcTicks) {
        text += ", saved " + game::SaveFormat::WriteDate(*summary.savedAtUtcTicks);
    }
    return text;
}

}  // namespace

int SimSaveTransfer::Export(const std::filesystem::path& storeFile, const std::string& path,
                            std::ostream& out, std::ostream& err) {
    Shelf shelf(storeFile);
    engine::SqlitePreferences& store = shelf.Store();
    // Damage that was rebuilt goes on to the check below. This test comes first so that an
    // unreadable store is reported as such and not as one without a game.
    if (const auto damage = store.DamageFoundAtOpen(); damage && !damage->rebuilt) {
        err << kName << "the saved game in " << storeFile.string() << " cannot be read (moved to "
            << damage->keptAt << "); nothing exported\n";
        return kExitRefused;
    }
    if (!HoldsGame(store)) {
        err << kName << "there is no saved game in " << storeFile.string()
            << "; nothing exported\n";
        return kExitRefused;
    }
    const std::string code = game::SaveKeeper(shelf.runtime).ExportCode();
    if (path == "-") {
        out << code << '\n';
        return 0;
    }
    std::ofstream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
    file << code << '\n';
    // Buffered output may fail as late as the flush, so the file is closed before the test. A
    // failed open also leaves the stream in a failed state, so the single test covers open, write
    // and close.
    file.close();
    if (!file) {
        err << kName << "cannot write the save code to '" << path << "'\n";
        return 2;
    }
    out << "exported " << Describe(store.Entries()) << " to " << path << '\n';
    return 0;
}

int SimSaveTransfer::Import(const std::filesystem::path& storeFile, const std::string& path,
                            std::istream& in, std::ostream& out, std::ostream& err) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            err << kName << "cannot read the save code from '" << path << "'\n";
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Decoding comes before the Shelf is built, so a refused code returns without even opening the
    // store file.
    game::SaveCode::Reading reading = game::SaveCode::Read(text);
    if (!reading.table) {
        err << kName << game::SaveCode::Message(reading.refusal) << " (" << reading.detail
            << "); nothing changed\n";
        return kExitRefused;
    }
    Shelf shelf(storeFile);
    engine::SqlitePreferences& store = shelf.Store();
    if (!store.IsPersistent()) {
        err << kName << "the saved game in " << storeFile.string()
            << " cannot be written (see the error above); nothing changed\n";
        return 3;
    }
    game::SaveKeeper keeper(shelf.runtime);
    // Without a game there is nothing to keep, and the short circuit skips the backup, so an
    // import into an empty store goes straight to Replace.
    if (HoldsGame(store) && !keeper.KeepCurrent()) {
        err << kName << "the game in " << storeFile.string()
            << " could not be kept as a backup (see the error above); nothing changed\n";
        return 3;
    }
    if (!keeper.Replace(*reading.table)) {
        err << kName << "the imported game could not be saved (see the error above)\n";
        return 3;
    }
    out << "imported " << Describe(*reading.table) << " into " << storeFile.string() << '\n';
    return 0;
}

}  // namespace sim
