// SqlitePreferences — the desktop preferences store: one SQLite file.
//
// The file holds one table (key, kind, value) tagged with our application id and a schema
// version. It is read whole when the store is made; `Save` writes the pending changes in one
// transaction, so a save that returned true survives a crash or a power cut, and a crash in the
// middle of a save leaves the previous one.
//
// How a save reaches the disk. While the store is open it writes ahead into a log beside the
// file ("-wal"): a save appends the pages it changed and syncs the log once, and that sync is
// the commit. The log is copied back into the file (a checkpoint) by the save that makes it
// longer than kCheckpointPages, once that save has committed, and when the store closes; closing
// also turns the file back to a rollback journal, so at rest the store is one ordinary file that
// every build reads, even from a folder we may not write. Where the log cannot be made (a
// read-only file or folder, a refused open), the store keeps its rollback journal with
// synchronous=EXTRA: slower saves, the same guarantees.
//
// One game per file: the store holds an exclusive lock on the file from open to close (which
// also keeps the log's index in our memory, with no shared-memory file beside it). A second copy
// of the game opened on the same file waits a moment for it, then runs in memory (InUse): every
// Save fails and says why, and the file is left to the copy that holds it.
//
// Opening, in this order, before anything is written:
//  1. A store with a hot journal or a log beside it gets SQLite's own crash recovery first: a
//     power cut in a save or a checkpoint can leave any page of the file torn, the first one
//     included, and the journal or the log puts it back. Without either, a file that is plainly
//     not SQLite is refused before SQLite sees it, so its bytes stay exactly as found; so is an
//     empty file beside a log, which SQLite would delete.
//  2. `PRAGMA integrity_check`.
//  3. A store that fails it but whose rows can all still be read (an index that disagrees with
//     its table, say) is repaired: a copy of the file and its log is kept aside, then the store
//     is rebuilt from those rows in one step, so the player keeps their progress (Repaired).
//  4. A file that cannot be read as ours (garbage, truncated, another program's, another
//     version, rows unreadable) is moved aside under a new name next to it, with its journal
//     and log, and an empty store takes its place (Replaced).
// Each of 3 and 4 logs one error line naming the file and its copy. When no file can be used
// (the directory cannot be made, the file is busy or fails to read, a damaged store cannot be
// kept aside or rebuilt) the store works in memory, with whatever rows it could read, and every
// Save fails; a damaged store is never played on, saved into or checkpointed into.
//
// A failing Save (the log or journal cannot be written, the disk is full, the file is read-only,
// an I/O error) logs one error line naming the file, returns false and keeps every change
// pending, so the next Save writes them all once the disk lets it. A store opened read-only
// tries to reopen for writing at each Save.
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
        InUse,       ///< held by another running copy of the game: memory only, Save fails
        MemoryOnly,  ///< no usable file: values live in memory only and every Save fails
    };

    /// Pages the log may hold before a save copies it back into the file (about 1 MiB). A save
    /// of the game changes a few pages, so that is one checkpoint every hundred saves or so.
    static constexpr int kCheckpointPages = 256;

    /// Opens or creates `file`, creating its directory when missing. `vfs` names the SQLite
    /// file layer to use (tests inject faults through one); empty means the system's. Never
    /// throws.
    explicit SqlitePreferences(std::filesystem::path file, std::string vfs = {});
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;
    /// Copies the log back into the file and releases it. Changes not saved are dropped, as a
    /// kill would drop them.
    ~SqlitePreferences() override;

    const std::filesystem::path& File() const { return file_; }
    OpenOutcome Outcome() const { return outcome_; }
    /// False when no file could be opened: values live in memory only and Save fails.
    bool IsPersistent() const { return db_ != nullptr; }
    /// True while saves go to the write-ahead log; false when they use a rollback journal.
    bool WritesAhead() const { return writesAhead_; }
    /// Where the damaged or unreadable file was kept when this store was made; empty if none.
    const std::optional<std::filesystem::path>& Backup() const { return backup_; }
    /// Repaired or Replaced, with the file kept aside.
    std::optional<StoreDamage> DamageFoundAtOpen() const override;

protected:
    bool Commit(const PreferenceChanges& changes, const PreferenceTable& entries) override;

private:
    enum class Verdict { Ready, Damaged, Unreadable, InUse, Unavailable };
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
    void StayInMemory(OpenOutcome outcome, const std::string& what, const std::string& reason);
    void StartWritingAhead();
    void StopWritingAhead();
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
    bool writesAhead_ = false;
};

}  // namespace engine
