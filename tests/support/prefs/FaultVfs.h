// FaultVfs — an SQLite file layer for tests that fails the store's file operations, or cuts the
// power, at a chosen point.
//
// Registered under its own name (never as the default), it hands every call to the system's
// layer and counts the operations that change what is on disk: open, write, sync, truncate and
// delete of named files — the "I/O points" — of the store, its rollback journal and its
// write-ahead log alike, checkpoints included. A test can then
//   - fail one point, or every point of a kind on files whose name ends with a suffix, with the
//     error and errno of its choice; the process goes on (a full disk, a folder turned read-only);
//   - open matching files read-only, as the system does for a file the process may not write;
//   - crash at a point: that operation and every later one do nothing and fail, as if the
//     process had died there. `Kill` keeps everything written before the point (the system's
//     cache outlives a killed process). `TornSectors` and `ZeroedSectors` are a power cut: the
//     bytes written since their file's last sync are lost sector by sector — each 512-byte
//     sector keeps the new bytes, goes back to the old ones or holds garbage (torn), or reads
//     back as zeros (zeroed, as some file systems show unwritten blocks).
// `Reboot` ends the crash: the disk stays as the crash left it and operations work again.
//
// Simplifications: opens, deletes and truncates are durable at once (as on a journalling file
// system), reads never fail, and sectors are damaged only where bytes were written (SQLite is
// told writes do not disturb their neighbours, as the system's layer tells it). Files have no
// shared memory: SQLite opens a log through this layer only in exclusive locking mode, where it
// keeps the log's index in its own memory — as the store always does.
#pragma once

#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prefs_test {

/// The operations FaultVfs counts.
enum class IoOp { Open, Write, Sync, Truncate, Delete };

enum class CrashMode { Kill, TornSectors, ZeroedSectors };

const char* Name(IoOp op);
const char* Name(CrashMode mode);

/// One I/O point: what was done, and to which file (its name without the folder).
struct IoPoint {
    IoOp op;
    std::string file;
};

/// "sync preferences.sqlite-journal"
std::string Describe(const IoPoint& point);

/// What a failed operation reports: an SQLite result code, and the errno the system would give.
struct IoFailure {
    int code = SQLITE_IOERR;
    int systemErrno = 0;
};

/// The failure a real system gives for `op` when the disk stops answering (EIO; EACCES for open).
IoFailure DefaultFailure(IoOp op);

class FaultVfs {
public:
    /// Registers the layer under `name`, on top of the system's default one.
    explicit FaultVfs(std::string name = "rushline-fault");
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    /// The name to open a database with (the store's optional file layer).
    const std::string& Name() const { return name_; }

    /// I/O points passed since the last `ResetCount` (or since registration).
    int Points() const { return points_; }
    /// Every point since the last reset, in order (point n is element n - 1).
    const std::vector<IoPoint>& Trace() const { return trace_; }
    void ResetCount();

    /// The `n`-th point from now (1 = the next one) fails once with `failure`, by default
    /// the one a real system gives for that operation.
    void FailAt(int n, std::optional<IoFailure> failure = std::nullopt);
    /// Every `op` on a file whose name ends with `suffix` fails with `failure` until cleared.
    void FailEvery(IoOp op, std::string suffix, IoFailure failure);
    /// Files whose name ends with `suffix` open read-only, even when asked for writing.
    void OpenReadOnly(std::string suffix);
    /// The `n`-th point from now crashes the process in `mode`.
    void CrashAt(int n, CrashMode mode);
    /// The first `op` on a file whose name ends with `suffix` crashes the process in `mode`.
    void CrashAtFirst(IoOp op, std::string suffix, CrashMode mode);
    /// Removes every planned failure and crash (a crash that happened stays until `Reboot`).
    void ClearFaults();

    /// True once a planned crash happened; every point fails until `Reboot`.
    bool Crashed() const { return crashed_; }
    /// The point at which the crash happened (counted as `Points` counts), 0 when none did.
    int CrashPoint() const { return crashPoint_; }
    CrashMode CrashedIn() const { return crashedIn_; }
    /// Ends a crash and clears every fault; what the crash left on disk stays.
    void Reboot();

    // The layer's entry points (called by SQLite through C function pointers).
    enum class Verdict { Proceed, Fail, Crash };
    Verdict Judge(IoOp op, const char* path, IoFailure& failure);
    bool OpensReadOnly(const char* path) const;
    /// Before a write: remembers what the bytes held at the file's last sync.
    void TrackWrite(const char* path, sqlite3_file* real, long long offset, int bytes);
    void Synced(const char* path);
    void Deleted(const char* path);
    void Truncated(const char* path, long long size);
    /// Applies the power cut to every file with unsynced bytes (nothing for `Kill`).
    void CutPower();
    int LastInjectedErrno() const { return injectedErrno_; }
    sqlite3_vfs* Real() const { return real_; }

private:
    struct Rule {
        IoOp op;
        std::string suffix;
        IoFailure failure;
    };
    struct PlannedCrash {
        int point = 0;  ///< absolute point number; 0 when the crash waits for `op` + `suffix`
        std::optional<IoOp> op;
        std::string suffix;
        CrashMode mode = CrashMode::Kill;
    };
    // A file's bytes as of its last sync, and which bytes were written since.
    struct Unsynced {
        std::string synced;
        std::vector<bool> written;
    };

    void DamageUnsynced(const std::string& path, Unsynced& unsynced);

    std::string name_;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    int points_ = 0;
    std::vector<IoPoint> trace_;
    std::map<int, std::optional<IoFailure>> failAt_;
    std::vector<Rule> rules_;
    std::vector<std::string> readOnlySuffixes_;
    std::optional<PlannedCrash> crash_;
    CrashMode crashedIn_ = CrashMode::Kill;
    bool crashed_ = false;
    int crashPoint_ = 0;
    int injectedErrno_ = 0;
    std::map<std::string, Unsynced, std::less<>> unsynced_;
};

}  // namespace prefs_test
