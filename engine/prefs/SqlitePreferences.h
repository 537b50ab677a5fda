// SqlitePreferences — the desktop preferences store: one SQLite file.
//
// The file holds one table (key, kind, value) tagged with our application id and a schema
// version. It is read whole when the store is made; `Save` writes the pending changes in one
// transaction with a rollback journal and synchronous=EXTRA, so a save that returned true
// survives a crash or a power cut, and a crash in the middle of a save leaves the previous one.
//
// Opening, in this order, before anything is written:
//  1. A store with a journal beside it gets SQLite's own crash recovery first: a power cut in a
//     save can leave any page torn, the first one included, and the journal puts it back.
//     Without a journal, a file that is plainly not SQLite is refused before SQLite sees it, so
//     its bytes stay exactly as found.
//  2. `PRAGMA integrity_check`.
//  3. A store that fails it but whose rows can all still be read (an index that disagrees with
//     its table, say) is repaired: a copy of the file is kept aside, then the store is rebuilt
//     from those rows in one journalled step, so the player keeps their progress (Repaired).
//  4. A file that cannot be read as ours (garbage, truncated, another program's, another
//     version, rows unreadable) is moved aside under a new name next to it, with its journal,
//     and an empty store takes its place (Replaced).
// Each of 3 and 4 logs one error line naming the file and its copy. When no file can be used
// (the directory cannot be made, the file is busy or fails to read, a damaged store cannot be
// kept aside or rebuilt) the store works in memory, with whatever rows it could read, and every
// Save fails; a damaged store is never played on nor saved into.
//
// A failing Save (the journal cannot be created, the disk is full, the file is read-only, an
// I/O error) logs one error line naming the file, returns false and keeps every change pending,
// so the next Save writes them all once the disk lets it. A store opened read-only tries to
// reopen for writing at each Save.
//
// Why a rollback journal rather than WAL: at rest the store is one file (WAL keeps two more
// beside it, which a copy or a move-aside must carry along), a read-only folder still reads,
// and with synchronous=EXTRA a returned Save has synced the journal's deletion, which is the
// commit. WAL would save with fewer syncs, but a save every few seconds at most does not need it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/prefs/BufferedPreferences.h"

struct sqlite3;

namespace engine {

class SqlitePreferences final : public BufferedPreferences {
public:
    /// What opening the file came to.
    enum class OpenOutcome {
        Opened,      ///< read as it was (after SQLite's own crash recovery), or created new
        Repaired,    ///< damaged but readable: rebuilt from its rows, the original at Backup()
        Replaced,    ///< unreadable: moved to Backup(), the store starts empty
        MemoryOnly,  ///< no usable file: values live in memory only and every Save fails
    };

    /// Opens or creates `file`, creating its directory when missing. `vfs` names the SQLite
    /// file layer to use (tests inject faults through one); empty means the system's. Never
    /// throws.
    explicit SqlitePreferences(std::filesystem::path file, std::string vfs = {});
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;
    /// Changes not saved are dropped, as a kill would drop them.
    ~SqlitePreferences() override;

    const std::filesystem::path& File() const { return file_; }
    OpenOutcome Outcome() const { return outcome_; }
    /// False when no file could be opened: values live in memory only and Save fails.
    bool IsPersistent() const { return db_ != nullptr; }
    /// Where the damaged or unreadable file was kept when this store was made; empty if none.
    const std::optional<std::filesystem::path>& Backup() const { return backup_; }

protected:
    bool Commit(const PreferenceChanges& changes, const PreferenceTable& entries) override;

private:
    enum class Verdict { Ready, Damaged, Unreadable, Unavailable };
    struct Judgement {
        Verdict verdict;
        std::string reason;
    };

    Judgement Open();
    Judgement CheckIntegrity(bool fileExisted);
    Judgement ReadStore(const char* select, bool mayCreate);
    Judgement CreateSchema();
    Judgement ReadEntries(const char* select);
    Judgement Failed(bool fileExisted, int code, const std::string& reason);
    void Repair(const std::string& problem);
    bool Rebuild(std::string& error);
    std::optional<std::filesystem::path> KeepCopyAside(std::string& error);
    void MoveAsideAndStartEmpty(const std::string& reason);
    void StayInMemory(const std::string& what, const std::string& reason);
    bool ReopenWritable();
    void Close();
    bool Execute(const char* sql, std::string& error);
    const char* VfsName() const { return vfs_.empty() ? nullptr : vfs_.c_str(); }

    std::filesystem::path file_;
    std::string vfs_;
    OpenOutcome outcome_ = OpenOutcome::MemoryOnly;
    std::optional<std::filesystem::path> backup_;
    std::string unavailableReason_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
