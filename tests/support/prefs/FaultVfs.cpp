// FaultVfs: the layer's bookkeeping, then the C entry points SQLite calls.
//
// [SECTION] Names and defaults
// [SECTION] Planning faults
// [SECTION] Judging each point
// [SECTION] Unsynced bytes and the power cut
// [SECTION] File methods
// [SECTION] Layer methods and registration
#include "tests/support/prefs/FaultVfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <utility>

namespace prefs_test {

// [SECTION] Names and defaults

const char* Name(IoOp op) {
    switch (op) {
        case IoOp::Open:
            return "open";
        case IoOp::Write:
            return "write";
        case IoOp::Sync:
            return "sync";
        case IoOp::Truncate:
            return "truncate";
        case IoOp::Delete:
            return "delete";
    }
    return "?";
}

const char* Name(CrashMode mode) {
    switch (mode) {
        case CrashMode::Kill:
            return "kill";
        case CrashMode::TornSectors:
            return "torn sectors";
        case CrashMode::ZeroedSectors:
            return "zeroed sectors";
    }
    return "?";
}

// Gives texts such as "sync save.db" for test messages.
std::string Describe(const IoPoint& point) {
    return std::string(Name(point.op)) + " " + point.file;
}

// Pairs the SQLite result code with a fitting errno. Judge uses it when a test names no failure of
// its own, and for calls made after a crash.
IoFailure DefaultFailure(IoOp op) {
    switch (op) {
        case IoOp::Open:
            return {SQLITE_CANTOPEN, EACCES};
        case IoOp::Write:
            return {SQLITE_IOERR_WRITE, EIO};
        case IoOp::Sync:
            return {SQLITE_IOERR_FSYNC, EIO};
        case IoOp::Truncate:
            return {SQLITE_IOERR_TRUNCATE, EIO};
        case IoOp::Delete:
            return {SQLITE_IOERR_DELETE, EIO};
    }
    return {};
}

namespace {

// The unit of power-cut damage: each run of 512 bytes in a file meets its own fate.
constexpr long long kSectorBytes = 512;

// A null path, which SQLite passes for temporary files, matches no suffix.
bool EndsWith(const char* path, std::string_view suffix) {
    return path != nullptr && std::string_view(path).ends_with(suffix);
}

}  // namespace

// [SECTION] Planning faults

void FaultVfs::ResetCount() {
    // Plans hold absolute point numbers and are not shifted here. With 10 points seen, FailAt(2)
    // waits for point 12, and still does after the count returns to 0, so reset first and plan
    // afterwards.
    points_ = 0;
    crashPoint_ = 0;
    trace_.clear();
}

void FaultVfs::FailAt(int n, std::optional<IoFailure> failure) {
    // `n` counts from now: after 10 points, n = 1 is the very next one, stored under 11. An empty
    // failure stands for the default of whichever operation turns up there.
    failAt_[points_ + n] = failure;
}

void FaultVfs::FailEvery(IoOp op, std::string suffix, IoFailure failure) {
    // A rule keeps firing on each match until ClearFaults, unlike FailAt, whose entry is used
    // once.
    rules_.push_back({op, std::move(suffix), failure});
}

void FaultVfs::OpenReadOnly(std::string suffix) {
    readOnlySuffixes_.push_back(std::move(suffix));
}

void FaultVfs::CrashAt(int n, CrashMode mode) {
    // There is one slot for a crash, so a new plan replaces the earlier one.
    crash_ = PlannedCrash{points_ + n, std::nullopt, {}, mode};
}

void FaultVfs::CrashAtFirst(IoOp op, std::string suffix, CrashMode mode) {
    // Point 0 marks a plan that goes by operation and suffix; Judge numbers points from 1, so it
    // cannot be mistaken for a real point.
    crash_ = PlannedCrash{0, op, std::move(suffix), mode};
}

void FaultVfs::ClearFaults() {
    // Forgets the plans only. A crash that has already happened, the count, the trace and the
    // unsynced bytes stay.
    failAt_.clear();
    rules_.clear();
    readOnlySuffixes_.clear();
    crash_.reset();
    // While this is not zero, GetLastError reports it in place of the system layer's errno.
    injectedErrno_ = 0;
}

// Ends the state in which calls are refused. The files were already damaged when the crash
// happened, so what they hold now counts as being on disk. The count and the trace are kept for
// the test to read.
void FaultVfs::Reboot() {
    ClearFaults();
    crashed_ = false;
    unsynced_.clear();
}

// [SECTION] Judging each point

FaultVfs::Verdict FaultVfs::Judge(IoOp op, const char* path, IoFailure& failure) {
    // Set before any return, so the caller has a code to hand to SQLite for Fail and for Crash
    // alike.
    failure = DefaultFailure(op);
    if (crashed_) {
        return Verdict::Fail;  // the process is gone: nothing it asks for happens
    }
    if (path == nullptr) {
        return Verdict::Proceed;  // temporary files hold nothing that outlives the process
    }
    // Counted before the verdict, so failing and crashing points are in the count and the trace
    // too. Calls on temporary files and calls after a crash are not.
    ++points_;
    trace_.push_back({op, std::filesystem::path(path).filename().string()});
    const bool crashHere =
        crash_ && (crash_->point == points_ ||
                   (crash_->point == 0 && crash_->op == op && EndsWith(path, crash_->suffix)));
    // A crash is judged before failures and wins when both are planned for the same point.
    if (crashHere) {
        crashed_ = true;
        crashPoint_ = points_;
        crashedIn_ = crash_->mode;
        // The plan is used up, so the process does not die again at the same kind of point after
        // Reboot.
        crash_.reset();
        return Verdict::Crash;
    }
    std::optional<IoFailure> injected;
    if (auto it = failAt_.find(points_); it != failAt_.end()) {
        // `failure` still holds the operation's default here, which serves when FailAt was given
        // none.
        injected = it->second.value_or(failure);
        failAt_.erase(it);
    }
    for (const Rule& rule : rules_) {
        // A failure planned for this very point beats the rules, and among matching rules the
        // first one added wins.
        if (!injected && rule.op == op && EndsWith(path, rule.suffix)) {
            injected = rule.failure;
        }
    }
    if (!injected) {
        return Verdict::Proceed;
    }
    failure = *injected;
    // Kept as well as put in errno, because SQLite asks for it through GetLastError only later.
    injectedErrno_ = failure.systemErrno;
    errno = failure.systemErrno;
    return Verdict::Fail;
}

bool FaultVfs::OpensReadOnly(const char* path) const {
    return std::any_of(readOnlySuffixes_.begin(), readOnlySuffixes_.end(),
                       [&](const std::string& suffix) { return EndsWith(path, suffix); });
}

// [SECTION] Unsynced bytes and the power cut

void FaultVfs::TrackWrite(const char* path, sqlite3_file* real, long long offset, int bytes) {
    // Must run before the real write: the first call after a sync copies the file's present
    // content, which the new bytes would otherwise have overwritten.
    if (path == nullptr || bytes <= 0) {
        return;
    }
    auto it = unsynced_.find(path);
    if (it == unsynced_.end()) {
        // First write since the last sync: what the disk surely holds is what is there now.
        Unsynced fresh;
        sqlite3_int64 size = 0;
        if (real->pMethods->xFileSize(real, &size) == SQLITE_OK && size > 0) {
            fresh.synced.resize(static_cast<std::size_t>(size));
            real->pMethods->xRead(real, fresh.synced.data(), static_cast<int>(size), 0);
        }
        it = unsynced_.emplace(path, std::move(fresh)).first;
    }
    // One flag per byte, counted from the start of the file. Writing 4 bytes at offset 100 makes
    // the vector 104 long, with 100 to 103 set and any new flags before them false.
    std::vector<bool>& written = it->second.written;
    const auto end = static_cast<std::size_t>(offset + bytes);
    if (written.size() < end) {
        written.resize(end, false);
    }
    std::fill(written.begin() + offset, written.begin() + static_cast<long long>(end), true);
}

void FaultVfs::Synced(const char* path) {
    if (path == nullptr) {
        return;
    }
    // With the entry gone, the next write takes a fresh copy of the file as its synced state.
    if (auto it = unsynced_.find(std::string_view(path)); it != unsynced_.end()) {
        unsynced_.erase(it);
    }
}

void FaultVfs::Deleted(const char* path) {
    Synced(path);  // a deleted file has nothing left to lose
}

void FaultVfs::Truncated(const char* path, long long size) {
    if (path == nullptr) {
        return;
    }
    auto it = unsynced_.find(std::string_view(path));
    // Flags past the new end go, so if the file grows again, bytes there count as unsynced only
    // once they are written anew. The cut itself is taken as having reached the disk.
    if (it != unsynced_.end() && it->second.written.size() > static_cast<std::size_t>(size)) {
        it->second.written.resize(static_cast<std::size_t>(size));
    }
}

void FaultVfs::CutPower() {
    // A killed process loses nothing it had already handed to the system, so Kill leaves the files
    // as they are; the other modes damage the bytes that no sync has covered.
    if (crashedIn_ != CrashMode::Kill) {
        for (auto& [path, unsynced] : unsynced_) {
            DamageUnsynced(path, unsynced);
        }
    }
    unsynced_.clear();
}

void FaultVfs::DamageUnsynced(const std::string& path, Unsynced& unsynced) {
    // The same crash point always damages the same way, so a failure can be replayed.
    std::mt19937 random(static_cast<unsigned>(crashPoint_ * 7919 + static_cast<int>(crashedIn_)) ^
                        static_cast<unsigned>(std::hash<std::string>{}(path)));
    // Plain system calls go around this layer, so the damage adds no points and is not refused by
    // the crashed state. A file that cannot be opened is left alone.
    const int fd = open(path.c_str(), O_RDWR);
    if (fd < 0) {
        return;
    }
    const long long size = lseek(fd, 0, SEEK_END);
    const long long end =
        std::min<long long>(size, static_cast<long long>(unsynced.written.size()));
    // The last sector may be short: with end = 1300 the runs are 0 to 511, 512 to 1023 and 1024 to
    // 1299.
    for (long long start = 0; start < end; start += kSectorBytes) {
        const long long stop = std::min(start + kSectorBytes, end);
        std::string sector(static_cast<std::size_t>(stop - start), '\0');
        if (pread(fd, sector.data(), sector.size(), start) != static_cast<ssize_t>(sector.size())) {
            continue;
        }
        // Torn: this sector reached the disk (0), did not (1), or was cut mid-way (2).
        const unsigned fate = crashedIn_ == CrashMode::TornSectors ? random() % 3 : 3;
        // Fate 3 is the zeroed mode, where each sector with unsynced bytes is hit. Whatever the
        // fate, bytes without a written flag keep their value, so synced data beside a lost write
        // survives.
        bool changed = false;
        for (long long i = start; i < stop; ++i) {
            if (!unsynced.written[static_cast<std::size_t>(i)] || fate == 0) {
                continue;
            }
            char& byte = sector[static_cast<std::size_t>(i - start)];
            if (fate == 1) {
                const auto at = static_cast<std::size_t>(i);
                // A byte past the synced end had no earlier value and becomes zero: with 1024
                // synced bytes, byte 1100 turns into 0 while byte 1000 gets its old value back.
                byte = at < unsynced.synced.size() ? unsynced.synced[at] : '\0';
            } else if (fate == 2) {
                byte = static_cast<char>(random());
            } else {
                byte = '\0';
            }
            changed = true;
        }
        if (changed) {
            [[maybe_unused]] const ssize_t ignored =
                pwrite(fd, sector.data(), sector.size(), start);
        }
    }
    close(fd);
}

// [SECTION] File methods

namespace {

// What SQLite allocates per open file: our header, then the system layer's own file object.
struct FaultFile {
    // Must stay the first member, because SQLite passes a pointer to it and AsFault casts that
    // back to the whole struct.
    sqlite3_file base;
    FaultVfs* vfs;
    const char* path;  // SQLite keeps it valid until close; null for temporary files
    // The system layer's object starts right behind this header, in the space the constructor adds
    // to szOsFile.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultFile* AsFault(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file);
}

// For an operation that does nothing once the process is dead: the error to return when the
// point fails or crashes (cutting the power first), or nullopt when it goes ahead.
std::optional<int> Refuse(FaultVfs* vfs, IoOp op, const char* path) {
    IoFailure failure;
    switch (vfs->Judge(op, path, failure)) {
        case FaultVfs::Verdict::Crash:
            // The operation itself is not carried out. A crash at a sync therefore finds the
            // writes before it still unsynced and damages them.
            vfs->CutPower();
            return failure.code;
        case FaultVfs::Verdict::Fail:
            return failure.code;
        case FaultVfs::Verdict::Proceed:
            break;
    }
    return std::nullopt;
}

int Close(sqlite3_file* file) {
    sqlite3_file* real = AsFault(file)->Real();
    // Neither counted nor refused after a crash, so SQLite can still release the real file before
    // a test opens it again.
    return real->pMethods->xClose(real);
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    FaultFile* f = AsFault(file);
    // Reads are no fault points, but a dead process must not go on reading.
    if (f->vfs->Crashed()) {
        return SQLITE_IOERR_READ;
    }
    return f->Real()->pMethods->xRead(f->Real(), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    FaultFile* f = AsFault(file);
    IoFailure failure;
    // Refuse does not fit here, since in a power cut the write under way still has to reach the
    // file before the damage is done.
    const FaultVfs::Verdict verdict = f->vfs->Judge(IoOp::Write, f->path, failure);
    if (verdict == FaultVfs::Verdict::Fail) {
        return failure.code;
    }
    // In a Kill crash the write does not start, so the file stays as it was before this call.
    const bool write =
        verdict == FaultVfs::Verdict::Proceed || f->vfs->CrashedIn() != CrashMode::Kill;
    int result = SQLITE_OK;
    if (write) {  // a power cut lets the write under way start, and damages it with the rest
        f->vfs->TrackWrite(f->path, f->Real(), offset, amount);
        result = f->Real()->pMethods->xWrite(f->Real(), data, amount, offset);
    }
    if (verdict == FaultVfs::Verdict::Crash) {
        f->vfs->CutPower();
        // The crash code is returned even if the real write succeeded, so SQLite cannot take the
        // write as done.
        return failure.code;
    }
    return result;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    FaultFile* f = AsFault(file);
    if (const std::optional<int> refused = Refuse(f->vfs, IoOp::Truncate, f->path)) {
        return *refused;
    }
    const int result = f->Real()->pMethods->xTruncate(f->Real(), size);
    // The flags follow the file, so they are cut only if the file really was.
    if (result == SQLITE_OK) {
        f->vfs->Truncated(f->path, size);
    }
    return result;
}

int Sync(sqlite3_file* file, int flags) {
    FaultFile* f = AsFault(file);
    if (const std::optional<int> refused = Refuse(f->vfs, IoOp::Sync, f->path)) {
        return *refused;
    }
    const int result = f->Real()->pMethods->xSync(f->Real(), flags);
    // After a failed sync, real or injected, the bytes stay marked and a later power cut can still
    // damage them.
    if (result == SQLITE_OK) {
        f->vfs->Synced(f->path);
    }
    return result;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = AsFault(file)->Real();
    return real->pMethods->xFileSize(real, size);
}

// Locking goes straight to the system layer, after a crash as well, so SQLite can unlock while it
// closes a dead connection.
int Lock(sqlite3_file* file, int level) {
    sqlite3_file* real = AsFault(file)->Real();
    return real->pMethods->xLock(real, level);
}

int Unlock(sqlite3_file* file, int level) {
    sqlite3_file* real = AsFault(file)->Real();
    return real->pMethods->xUnlock(real, level);
}

int CheckReservedLock(sqlite3_file* file, int* reserved) {
    sqlite3_file* real = AsFault(file)->Real();
    return real->pMethods->xCheckReservedLock(real, reserved);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = AsFault(file)->Real();
    return real->pMethods->xFileControl(real, op, arg);
}

int SectorSize(sqlite3_file* file) {
    sqlite3_file* real = AsFault(file)->Real();
    return real->pMethods->xSectorSize(real);
}

int DeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = AsFault(file)->Real();
    return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1: no shared memory (a log opens only in exclusive locking mode) and no memory
// mapping, which would bypass xWrite.
const sqlite3_io_methods kFileMethods = {
    1,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// [SECTION] Layer methods and registration

FaultVfs* Owner(sqlite3_vfs* vfs) {
    // The constructor stores the FaultVfs in pAppData, which is how these plain functions find
    // their object.
    return static_cast<FaultVfs*>(vfs->pAppData);
}

sqlite3_vfs* RealOf(sqlite3_vfs* vfs) {
    return Owner(vfs)->Real();
}

int OpenFile(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
             int* outFlags) {
    FaultVfs* owner = Owner(vfs);
    FaultFile* f = AsFault(file);
    f->base.pMethods = nullptr;  // until the real open succeeds, SQLite must not call xClose
    f->vfs = owner;
    f->path = name;
    if (const std::optional<int> refused = Refuse(owner, IoOp::Open, name)) {
        return *refused;
    }
    // Create and exclusive go together with read-write, so all three are removed. A missing file
    // then fails to open instead of being created.
    if ((flags & SQLITE_OPEN_READWRITE) != 0 && owner->OpensReadOnly(name)) {
        flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE);
        flags |= SQLITE_OPEN_READONLY;
    }
    sqlite3_file* real = f->Real();
    // Cleared first, so that after a failed open a non-null value can only come from the system
    // layer.
    real->pMethods = nullptr;
    const int result = owner->Real()->xOpen(owner->Real(), name, real, flags, outFlags);
    if (result != SQLITE_OK) {
        // SQLite skips xClose for our file because its own pMethods is still null, so a
        // half-opened real file has to be closed here.
        if (real->pMethods != nullptr) {
            real->pMethods->xClose(real);
        }
        return result;
    }
    // From here on SQLite may call the file methods, as both the header and the real object are
    // ready.
    f->base.pMethods = &kFileMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
    FaultVfs* owner = Owner(vfs);
    if (const std::optional<int> refused = Refuse(owner, IoOp::Delete, name)) {
        return *refused;
    }
    const int result = RealOf(vfs)->xDelete(RealOf(vfs), name, syncDirectory);
    // If the delete failed, the file and its unsynced bytes are still there and must stay tracked.
    if (result == SQLITE_OK) {
        owner->Deleted(name);
    }
    return result;
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    // Not a fault point: looking for a file is neither counted nor refused, even after a crash.
    return RealOf(vfs)->xAccess(RealOf(vfs), name, flags, result);
}

int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return RealOf(vfs)->xFullPathname(RealOf(vfs), name, size, out);
}

void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return RealOf(vfs)->xDlOpen(RealOf(vfs), name);
}

void DlError(sqlite3_vfs* vfs, int size, char* out) {
    RealOf(vfs)->xDlError(RealOf(vfs), size, out);
}

void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return RealOf(vfs)->xDlSym(RealOf(vfs), handle, symbol);
}

void DlClose(sqlite3_vfs* vfs, void* handle) {
    RealOf(vfs)->xDlClose(RealOf(vfs), handle);
}

int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return RealOf(vfs)->xRandomness(RealOf(vfs), size, out);
}

int Sleep(sqlite3_vfs* vfs, int microseconds) {
    return RealOf(vfs)->xSleep(RealOf(vfs), microseconds);
}

int CurrentTime(sqlite3_vfs* vfs, double* now) {
    return RealOf(vfs)->xCurrentTime(RealOf(vfs), now);
}

int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    // SQLite asks after the error has travelled up; errno may have changed by then.
    if (Owner(vfs)->LastInjectedErrno() != 0) {
        return Owner(vfs)->LastInjectedErrno();
    }
    return RealOf(vfs)->xGetLastError(RealOf(vfs), size, out);
}

int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    return RealOf(vfs)->xCurrentTimeInt64(RealOf(vfs), now);
}

}  // namespace

FaultVfs::FaultVfs(std::string name) : name_(std::move(name)), real_(sqlite3_vfs_find(nullptr)) {
    // Version 2 is what makes SQLite use xCurrentTimeInt64; the system-call hooks of version 3 are
    // not offered.
    vfs_.iVersion = 2;
    // SQLite allocates this much per open file, and it must hold both objects: a header of, say,
    // 24 bytes and a system object of 120 need 144. With less, the real open would write past the
    // end.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    // SQLite keeps this pointer and the address of `vfs_`, so the name must not change and the
    // object must not move while it is registered.
    vfs_.zName = name_.c_str();
    vfs_.pAppData = this;
    vfs_.xOpen = OpenFile;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 0 keeps the system layer as the default, so a connection gets faults only if it asks for
    // this layer by name.
    sqlite3_vfs_register(&vfs_, 0);
}

FaultVfs::~FaultVfs() {
    // Connections opened through this layer must be closed by now, since they go on using `vfs_`
    // until then.
    sqlite3_vfs_unregister(&vfs_);
}

}  // namespace prefs_test
