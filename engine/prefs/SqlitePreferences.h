// SqlitePreferences — the desktop preferences store: one SQLite file.
//
// The file holds one table (key, kind, value) tagged with our application id and a schema
// version. It is read whole when the store is made; `Save` writes the pending changes in one
// transaction with a rollback journal and synchronous=EXTRA, so a save that returned true
// survives a crash or a power cut, and a crash in the middle of a save leaves the previous one.
//
// A file that cannot be opened or read as ours (garbage, truncated, another schema, not SQLite,
// unreadable) is reported in one error line naming it, moved aside under a new name next to it
// (with its journal, if any) and replaced by an empty store. A file without the SQLite header
// is refused before SQLite sees it, so its bytes and any journal stay exactly as found; an SQLite
// file first gets SQLite's own crash recovery from its journal, as every open does. When no file
// can be used at all (the directory cannot be created or written), the store keeps working in
// memory and every Save logs the reason and returns false.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/prefs/BufferedPreferences.h"

struct sqlite3;

namespace engine {

class SqlitePreferences final : public BufferedPreferences {
public:
    /// Opens or creates `file`, creating its directory when missing. Never throws.
    explicit SqlitePreferences(std::filesystem::path file);
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;
    /// Changes not saved are dropped, as a kill would drop them.
    ~SqlitePreferences() override;

    const std::filesystem::path& File() const { return file_; }
    /// False when no file could be opened: values live in memory only and Save fails.
    bool IsPersistent() const { return db_ != nullptr; }
    /// Where an unreadable file was moved when this store was made; empty when none was.
    const std::optional<std::filesystem::path>& Backup() const { return backup_; }

protected:
    bool Commit(const PreferenceChanges& changes, const PreferenceTable& entries) override;

private:
    enum class OpenOutcome { Ready, Unreadable, Unavailable };
    struct OpenResult {
        OpenOutcome outcome;
        std::string reason;
    };

    OpenResult Open();
    OpenResult CreateSchema();
    OpenResult ReadEntries();
    OpenResult Fail(bool fileExisted, int code, const std::string& reason);
    void Close();
    void MoveAsideAndStartEmpty(const std::string& reason);
    bool Execute(const char* sql, std::string& error);

    std::filesystem::path file_;
    std::optional<std::filesystem::path> backup_;
    std::string unavailableReason_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
