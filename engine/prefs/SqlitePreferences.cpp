// SqlitePreferences: opening and judging the file, the write-ahead log, repairing or replacing a
// damaged file, saving.
//
// [SECTION] SQLite helpers
// [SECTION] Files beside the store
// [SECTION] Rows and values
// [SECTION] Opening
// [SECTION] The write-ahead log
// [SECTION] Repairing a damaged store
// [SECTION] Replacing an unreadable file
// [SECTION] Saving
#include "engine/prefs/SqlitePreferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kApplicationId = 0x52534c4e;  // "RSLN" in the file header
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMilliseconds = 2000;
constexpr const char* kJournalSuffix = "-journal";
constexpr const char* kLogSuffix = "-wal";
constexpr const char* kCompanionSuffixes[] = {kJournalSuffix, kLogSuffix, "-shm"};
constexpr const char* kSelectRows = "SELECT key, kind, value FROM preferences";
// A damaged index must not hide rows: read the table itself.
constexpr const char* kSelectRowsFromTable = "SELECT key, kind, value FROM preferences NOT INDEXED";

// [SECTION] SQLite helpers

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

std::string Message(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

bool Run(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    error = message != nullptr ? message : Message(db);
    sqlite3_free(message);
    return false;
}

std::optional<long long> QueryInt(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

std::string QueryText(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return text != nullptr ? text : "";
}

// Takes the file's lock for the whole session, before anything reads it, so that no other
// process writes it while we play and a copy of the game already holding it is told apart
// from a damaged file. Taking it replays a hot journal. A read-only file cannot take the
// write lock; its first read takes a shared one instead.
int TakeLock(sqlite3* db, std::string& error) {
    if (Run(db, "BEGIN EXCLUSIVE; COMMIT", error)) {
        return SQLITE_OK;
    }
    const int code = sqlite3_extended_errcode(db);
    if (sqlite3_get_autocommit(db) == 0) {
        std::string ignored;
        Run(db, "ROLLBACK", ignored);
    }
    return (code & 0xff) == SQLITE_READONLY ? SQLITE_OK : code;
}

// Every connection to the store: extended codes in messages, a wait on a lock held by another
// process, one lock held from the first read to the close (so the log needs no shared-memory
// file), syncs that make a returned commit survive a power cut (with a log, EXTRA syncs exactly
// as FULL does: once per commit), the log's bound, and no checkpoint on close unless the store
// asks for one: a damaged store must not be written into. Returns SQLITE_OK or the code of what
// failed; SQLITE_BUSY means another process holds the file.
int SetUpConnection(sqlite3* db, std::string& error) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!Run(db, "PRAGMA locking_mode=EXCLUSIVE", error)) {
        return sqlite3_extended_errcode(db);
    }
    if (const int taken = TakeLock(db, error); taken != SQLITE_OK) {
        return taken;
    }
    const std::string settings = "PRAGMA synchronous=EXTRA;PRAGMA wal_autocheckpoint=" +
                                 std::to_string(SqlitePreferences::kCheckpointPages);
    return Run(db, settings.c_str(), error) ? SQLITE_OK : sqlite3_extended_errcode(db);
}

std::string SchemaSql() {
    return "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
           "PRAGMA application_id=" +
           std::to_string(kApplicationId) +
           ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
}

// The integrity check's report on one line, short enough for a log.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    constexpr std::size_t kLongest = 160;
    if (text.size() > kLongest) {
        text.resize(kLongest);
        text += "...";
    }
    return text;
}

// [SECTION] Files beside the store

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name beside `file` that neither exists nor has companion files, so nothing is overwritten.
std::optional<fs::path> FreeBackupName(const fs::path& file, std::string_view why) {
    const std::string base = file.string() + "." + std::string(why) + "-" + UtcStamp();
    for (int n = 1; n <= 1000; ++n) {
        const fs::path candidate =
            n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool taken = Exists(candidate);
        for (const char* suffix : kCompanionSuffixes) {
            taken = taken || Exists(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            return candidate;
        }
    }
    return std::nullopt;
}

// True when the file at `path` starts with `magic`.
bool StartsWith(const fs::path& path, std::string_view magic) {
    std::ifstream in(path, std::ios::binary);
    std::string header(magic.size(), '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    return in.gcount() == static_cast<std::streamsize>(magic.size()) && header == magic;
}

// True when a rollback journal that SQLite would replay lies beside `file`.
bool HasHotJournal(const fs::path& file) {
    static constexpr std::string_view kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return StartsWith(WithSuffix(file, kJournalSuffix), kMagic);
}

// True when a write-ahead log lies beside `file` (either byte order of its checksums).
bool HasLog(const fs::path& file) {
    static constexpr std::string_view kMagic("\x37\x7f\x06\x82", 4);
    static constexpr std::string_view kSwappedMagic("\x37\x7f\x06\x83", 4);
    const fs::path log = WithSuffix(file, kLogSuffix);
    return StartsWith(log, kMagic) || StartsWith(log, kSwappedMagic);
}

// Why the file must not reach SQLite, judged from its first bytes; empty when SQLite may open
// it. A file that is plainly not a database would make SQLite delete a journal beside it, and
// an empty one a log beside it. With a hot journal or a log beside it, the file goes to SQLite's
// recovery first, whatever its first page holds.
std::string Refusal(const fs::path& file) {
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (!error && size == 0 && HasLog(file)) {
        return "empty, beside a write-ahead log";
    }
    if (error || size == 0 || HasHotJournal(file) || HasLog(file)) {
        return {};  // not a regular file (SQLite reports it), a new store, or one to recover
    }
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (std::string_view(header, got) != kMagic.substr(0, got)) {
        return "not an SQLite database";
    }
    if (size < 100) {
        return "truncated to " + std::to_string(size) + " bytes";
    }
    return {};
}

// Writes `bytes` to the new file `path` through the store's file layer and syncs it, so the
// copy is on disk before the original is touched.
bool WriteNewFile(sqlite3_vfs* vfs, const fs::path& path, const std::string& bytes,
                  std::string& error) {
    sqlite3_filename name = sqlite3_create_filename(path.c_str(), "", "", 0, nullptr);
    std::vector<std::max_align_t> storage(
        static_cast<std::size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    auto* file = reinterpret_cast<sqlite3_file*>(storage.data());
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_MAIN_DB;
    int result = vfs->xOpen(vfs, name, file, flags, nullptr);
    constexpr std::size_t kChunk = 64 * 1024;
    for (std::size_t at = 0; result == SQLITE_OK && at < bytes.size(); at += kChunk) {
        const std::size_t length = std::min(kChunk, bytes.size() - at);
        result = file->pMethods->xWrite(file, bytes.data() + at, static_cast<int>(length),
                                        static_cast<sqlite3_int64>(at));
    }
    if (result == SQLITE_OK) {
        result = file->pMethods->xSync(file, SQLITE_SYNC_FULL);
    }
    if (file->pMethods != nullptr) {
        file->pMethods->xClose(file);
    }
    sqlite3_free_filename(name);
    if (result != SQLITE_OK) {
        error = sqlite3_errstr(result);
        return false;
    }
    // Make the new name itself durable.
    const int directory =
        open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return true;
}

// [SECTION] Rows and values

// The kind column: which PreferenceValue alternative a row holds.
enum Kind : int { kIntKind = 0, kFloatKind = 1, kStringKind = 2 };

// One row as a value; nullopt when the row does not hold what its kind says.
std::optional<PreferenceValue> ReadValue(sqlite3_stmt* row) {
    const int type = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case kIntKind: {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (type != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
            return PreferenceValue(static_cast<int>(value));
        }
        case kFloatKind: {
            if (type == SQLITE_NULL) {  // SQLite stores a NaN as NULL
                return PreferenceValue(std::numeric_limits<float>::quiet_NaN());
            }
            const double value = sqlite3_column_double(row, 2);
            if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) ||
                (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())) {
                return std::nullopt;
            }
            return PreferenceValue(static_cast<float>(value));
        }
        case kStringKind: {
            if (type != SQLITE_TEXT) {
                return std::nullopt;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            return PreferenceValue(
                std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
        }
        default:
            return std::nullopt;
    }
}

bool BindValue(sqlite3_stmt* statement, const PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return sqlite3_bind_int(statement, 2, kIntKind) == SQLITE_OK &&
               sqlite3_bind_int(statement, 3, *i) == SQLITE_OK;
    }
    if (const float* f = std::get_if<float>(&value)) {
        const int bound = std::isnan(*f)
                              ? sqlite3_bind_null(statement, 3)
                              : sqlite3_bind_double(statement, 3, static_cast<double>(*f));
        return sqlite3_bind_int(statement, 2, kFloatKind) == SQLITE_OK && bound == SQLITE_OK;
    }
    const std::string& s = std::get<std::string>(value);
    return sqlite3_bind_int(statement, 2, kStringKind) == SQLITE_OK &&
           sqlite3_bind_text64(statement, 3, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
               SQLITE_OK;
}

// Runs a prepared statement once with `key` as its first parameter; resets it afterwards.
bool StepWithKey(sqlite3_stmt* statement, const std::string& key) {
    const bool ok = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT,
                                        SQLITE_UTF8) == SQLITE_OK &&
                    sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

Statement PrepareUpsert(sqlite3* db) {
    return Prepare(db, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)");
}

bool Upsert(sqlite3_stmt* upsert, const std::string& key, const PreferenceValue& value) {
    return BindValue(upsert, value) && StepWithKey(upsert, key);
}

// What an I/O error code says failed; null for codes that say no more than "I/O error".
const char* IoErrorDetail(int extended) {
    switch (extended) {
        case SQLITE_IOERR_WRITE:
            return "a write failed";
        case SQLITE_IOERR_FSYNC:
        case SQLITE_IOERR_DIR_FSYNC:
            return "the disk did not confirm a write";
        case SQLITE_IOERR_DELETE:
            return "the journal could not be deleted";
        case SQLITE_IOERR_READ:
        case SQLITE_IOERR_SHORT_READ:
            return "a read failed";
        case SQLITE_IOERR_TRUNCATE:
            return "the file could not be truncated";
        default:
            return nullptr;
    }
}

// Why a save failed, in words a player or a tester can act on.
std::string SaveFailure(sqlite3* db, const fs::path& file, bool writesAhead,
                        const std::string& message) {
    const int extended = sqlite3_extended_errcode(db);
    const int primary = extended & 0xff;
    std::string reason;
    switch (primary) {
        case SQLITE_CANTOPEN:  // the store itself is open: what cannot be opened is beside it
            reason = writesAhead
                         ? "its log " + WithSuffix(file, kLogSuffix).string() + " cannot be opened"
                         : "its journal " + WithSuffix(file, kJournalSuffix).string() +
                               " cannot be created";
            break;
        case SQLITE_FULL:
            reason = "the disk is full";
            break;
        case SQLITE_READONLY:
            reason = "the file is read-only";
            break;
        default:
            reason = message;
            if (const char* detail = IoErrorDetail(extended)) {
                reason += std::string(": ") + detail;
            }
            break;
    }
    // SQLite refreshes the system's errno for a failed open, not for every I/O error of a
    // commit, where an older one could mislead.
    const int system = sqlite3_system_errno(db);
    if (system != 0 && primary == SQLITE_CANTOPEN) {
        reason += std::string(" (") + std::strerror(system) + ")";
    }
    return reason;
}

}  // namespace

// [SECTION] Opening

SqlitePreferences::SqlitePreferences(std::filesystem::path file, std::string vfs)
    : file_(std::move(file)), vfs_(std::move(vfs)) {
    const Judgement opened = Open();
    switch (opened.verdict) {
        case Verdict::Ready:
            outcome_ = OpenOutcome::Opened;
            if (sqlite3_db_readonly(db_, "main") == 1) {
                Log::Warning("Preferences file " + file_.string() +
                             " is read-only; changes will not be saved while it stays so");
            }
            break;
        case Verdict::Damaged:
            Repair(opened.reason);
            break;
        case Verdict::Unreadable:
            MoveAsideAndStartEmpty(opened.reason);
            break;
        case Verdict::InUse:
            StayInMemory(OpenOutcome::InUse,
                         "Preferences file " + file_.string() +
                             " is in use by another running copy of the game; it is left to that "
                             "copy",
                         "it is in use by another running copy of the game");
            break;
        case Verdict::Unavailable:
            StayInMemory(
                OpenOutcome::MemoryOnly,
                "Preferences file " + file_.string() + " cannot be opened (" + opened.reason + ")",
                opened.reason);
            break;
    }
    StartWritingAhead();
}

SqlitePreferences::~SqlitePreferences() {
    StopWritingAhead();
    Close();
}

void SqlitePreferences::Close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    writesAhead_ = false;
}

bool SqlitePreferences::Execute(const char* sql, std::string& error) {
    return Run(db_, sql, error);
}

SqlitePreferences::Judgement SqlitePreferences::Failed(bool fileExisted, int code,
                                                       const std::string& reason) {
    Close();
    // Only what SQLite found in the file condemns it. A file held by another program, a lack
    // of memory, a disk that fails to read, a folder or file we may not write: those say
    // nothing about the player's data, which stays where it is for the next start.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
        case SQLITE_ERROR:  // a missing table or column
            return {fileExisted ? Verdict::Unreadable : Verdict::Unavailable, reason};
        default:
            return {Verdict::Unavailable, reason};
    }
}

SqlitePreferences::Judgement SqlitePreferences::Open() {
    if (!vfs_.empty() && sqlite3_vfs_find(vfs_.c_str()) == nullptr) {
        return {Verdict::Unavailable, "no SQLite file layer named " + vfs_};
    }
    if (file_.has_parent_path()) {
        std::error_code ignored;  // a failure shows up as the open's own error just below
        fs::create_directories(file_.parent_path(), ignored);
    }
    const bool existed = Exists(file_);
    if (existed) {
        if (std::string refusal = Refusal(file_); !refusal.empty()) {
            return {Verdict::Unreadable, refusal};
        }
    }
    const int opened =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, VfsName());
    if (opened != SQLITE_OK) {
        return Failed(existed, opened, Message(db_));
    }
    std::string error;
    if (const int setUp = SetUpConnection(db_, error); setUp != SQLITE_OK) {
        if ((setUp & 0xff) == SQLITE_BUSY) {
            Close();
            return {Verdict::InUse, error};
        }
        return Failed(existed, setUp, error);
    }
    // Taking the lock has replayed a hot journal and recovered a log, so what the check judges
    // is the last commit.
    if (Judgement integrity = CheckIntegrity(existed); integrity.verdict != Verdict::Ready) {
        return integrity;
    }
    return ReadStore(kSelectRows, true);
}

SqlitePreferences::Judgement SqlitePreferences::CheckIntegrity(bool fileExisted) {
    Statement check = Prepare(db_, "PRAGMA integrity_check");
    if (!check) {
        return Failed(fileExisted, sqlite3_extended_errcode(db_), Message(db_));
    }
    const int step = sqlite3_step(check.get());
    if (step == SQLITE_ROW) {
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string verdict = first != nullptr ? first : "";
        if (verdict == "ok") {
            return {Verdict::Ready, {}};
        }
        return {Verdict::Damaged, "damaged: " + OneLine(verdict)};
    }
    const int code = sqlite3_extended_errcode(db_);
    const std::string reason = Message(db_);
    check.reset();
    if ((code & 0xff) == SQLITE_CORRUPT) {
        return {Verdict::Damaged, "damaged: " + reason};
    }
    return Failed(fileExisted, code, reason);
}

SqlitePreferences::Judgement SqlitePreferences::ReadStore(const char* select, bool mayCreate) {
    const auto applicationId = QueryInt(db_, "PRAGMA application_id");
    const auto version = QueryInt(db_, "PRAGMA user_version");
    const auto objects = QueryInt(db_, "SELECT count(*) FROM sqlite_schema");
    if (!applicationId || !version || !objects) {
        return Failed(true, sqlite3_extended_errcode(db_), Message(db_));
    }
    if (*objects == 0 && *applicationId == 0 && *version == 0) {
        if (mayCreate) {
            return CreateSchema();  // a new file, or an empty database that holds nothing to keep
        }
        return Failed(true, SQLITE_CORRUPT, "no preferences table left");
    }
    if (*applicationId != kApplicationId) {
        return Failed(true, SQLITE_NOTADB, "an SQLite database of another program");
    }
    if (*version != kSchemaVersion) {
        return Failed(true, SQLITE_NOTADB,
                      "format version " + std::to_string(*version) + ", this build reads version " +
                          std::to_string(kSchemaVersion));
    }
    return ReadEntries(select);
}

SqlitePreferences::Judgement SqlitePreferences::CreateSchema() {
    const std::string sql = "BEGIN IMMEDIATE;" + SchemaSql() + "COMMIT;";
    std::string error;
    if (!Execute(sql.c_str(), error)) {
        const int code = sqlite3_extended_errcode(db_);
        Close();
        return {Verdict::Unavailable, error + " (" + sqlite3_errstr(code) + ")"};
    }
    Adopt({});
    return {Verdict::Ready, {}};
}

SqlitePreferences::Judgement SqlitePreferences::ReadEntries(const char* select) {
    Statement rows = Prepare(db_, select);
    if (!rows) {
        return Failed(true, sqlite3_extended_errcode(db_), Message(db_));
    }
    PreferenceTable table;
    int skipped = 0;
    std::string firstSkipped;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::optional<PreferenceValue> value;
        std::string key;
        if (sqlite3_column_type(rows.get(), 0) == SQLITE_TEXT) {
            key.assign(reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
            value = ReadValue(rows.get());
        }
        if (!value) {
            if (skipped++ == 0) {
                firstSkipped = key;
            }
            continue;
        }
        table.insert_or_assign(std::move(key), std::move(*value));
    }
    if (step != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(db_);
        std::string reason = Message(db_);
        rows.reset();
        return Failed(true, code, reason);
    }
    if (skipped > 0) {
        Log::Warning("Preferences file " + file_.string() + ": ignored " + std::to_string(skipped) +
                     " entries whose value does not match their type (first: \"" + firstSkipped +
                     "\")");
    }
    Adopt(std::move(table));
    return {Verdict::Ready, {}};
}

void SqlitePreferences::StayInMemory(OpenOutcome outcome, const std::string& what,
                                     const std::string& reason) {
    Close();
    outcome_ = outcome;
    unavailableReason_ = reason;
    Log::Error(what + "; preferences will not be saved this session");
}

// [SECTION] The write-ahead log

void SqlitePreferences::StartWritingAhead() {
    if (db_ == nullptr || sqlite3_db_readonly(db_, "main") == 1) {
        return;  // a read-only file keeps its journal; Save reports it cannot write
    }
    // The switch rewrites the file's header in a journalled step; the log itself is made by
    // the first read after it.
    writesAhead_ = QueryText(db_, "PRAGMA journal_mode=WAL") == "wal" &&
                   QueryInt(db_, "SELECT count(*) FROM sqlite_schema").has_value();
    if (writesAhead_) {
        return;
    }
    const std::string error = Message(db_);
    std::string ignored;
    Execute("PRAGMA journal_mode=DELETE", ignored);
    Log::Warning("Preferences file " + file_.string() + ": no write-ahead log can be kept beside " +
                 "it (" + error + "); saving with a rollback journal");
}

void SqlitePreferences::StopWritingAhead() {
    if (!writesAhead_) {
        return;
    }
    // Copies the log into the file, deletes it and turns the file back to a rollback journal.
    // When that fails nothing is lost: the log stays beside the file and the next open reads it.
    if (QueryText(db_, "PRAGMA journal_mode=DELETE") != "delete") {
        Log::Warning("Preferences file " + file_.string() + ": its write-ahead log stays beside " +
                     "it (" + Message(db_) + "); the next start reads it");
    }
    writesAhead_ = false;
}

// [SECTION] Repairing a damaged store

void SqlitePreferences::Repair(const std::string& problem) {
    const std::string what = "Preferences file " + file_.string() + " is " + problem;
    if (const Judgement read = ReadStore(kSelectRowsFromTable, false);
        read.verdict != Verdict::Ready) {
        MoveAsideAndStartEmpty(problem + "; its entries cannot be read: " + read.reason);
        return;
    }
    // The rows are in memory now; the file is not written before a copy of it is on disk.
    const std::string entries = std::to_string(Entries().size()) + " entries";
    std::string error;
    backup_ = KeepCopyAside(error);
    if (!backup_) {
        StayInMemory(OpenOutcome::MemoryOnly,
                     what + "; its " + entries + " were read, but no copy of it could be kept (" +
                         error + "), so it is left as it is",
                     "it is damaged and no copy of it could be kept");
        return;
    }
    if (!Rebuild(error)) {
        StayInMemory(OpenOutcome::MemoryOnly,
                     what + "; kept a copy at " + backup_->string() + ", but it could not be " +
                         "rebuilt from its " + entries + " (" + error + ")",
                     "it is damaged and could not be rebuilt");
        return;
    }
    outcome_ = OpenOutcome::Repaired;
    Log::Error(what + "; kept a copy at " + backup_->string() + " and rebuilt it from its " +
               entries);
}

// A copy of the store as it stands: the file and, when there is one, the log that holds its
// newest pages (without it the copy would be an older store). The log is copied first, so a
// copy whose file exists is whole.
std::optional<std::filesystem::path> SqlitePreferences::KeepCopyAside(std::string& error) {
    const std::optional<fs::path> copy = FreeBackupName(file_, "damaged");
    if (!copy) {
        error = "no free backup name";
        return std::nullopt;
    }
    sqlite3_vfs* vfs = sqlite3_vfs_find(VfsName());
    for (const char* suffix : {kLogSuffix, ""}) {
        const fs::path from = WithSuffix(file_, suffix);
        if (*suffix != '\0' && !Exists(from)) {
            continue;
        }
        std::ifstream in(from, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        if (!in.is_open() || in.bad()) {
            error = from.filename().string() + " cannot be read";
            return std::nullopt;
        }
        if (!WriteNewFile(vfs, WithSuffix(*copy, suffix), bytes, error)) {
            return std::nullopt;
        }
    }
    return copy;
}

// Replaces the whole file with a clean store of the rows in memory, through SQLite's backup
// copy: one transaction (in the log or with its own journal), so a crash leaves the damaged
// store or the new one.
bool SqlitePreferences::Rebuild(std::string& error) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    Connection clean(raw);
    if (opened != SQLITE_OK) {
        error = Message(raw);
        return false;
    }
    const std::string schema = "BEGIN;" + SchemaSql();
    bool ok = Run(clean.get(), schema.c_str(), error);
    if (ok) {
        Statement upsert = PrepareUpsert(clean.get());
        ok = upsert != nullptr;
        for (auto it = Entries().begin(); ok && it != Entries().end(); ++it) {
            ok = Upsert(upsert.get(), it->first, it->second);
        }
    }
    if (!ok) {
        error = Message(clean.get());
        return false;
    }
    if (!Run(clean.get(), "COMMIT", error)) {
        return false;
    }
    sqlite3_backup* copy = sqlite3_backup_init(db_, "main", clean.get(), "main");
    if (copy == nullptr) {
        error = Message(db_);
        return false;
    }
    const int stepped = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    if (stepped != SQLITE_DONE) {
        const bool writesAhead = QueryText(db_, "PRAGMA journal_mode") == "wal";
        error = SaveFailure(db_, file_, writesAhead, Message(db_));
        return false;
    }
    if (const Judgement again = CheckIntegrity(true); again.verdict != Verdict::Ready) {
        error = "the rebuilt store is " + again.reason;
        return false;
    }
    return true;
}

// [SECTION] Replacing an unreadable file

void SqlitePreferences::MoveAsideAndStartEmpty(const std::string& reason) {
    Close();
    Adopt({});
    const std::string what =
        "Preferences file " + file_.string() + " cannot be read (" + reason + ")";
    const std::optional<fs::path> backup = FreeBackupName(file_, "unreadable");
    std::error_code error;
    if (backup) {
        fs::rename(file_, *backup, error);
    }
    // A journal or log left next to a new empty store would be deleted or replayed by SQLite,
    // so they move too; when they cannot, no new store is made.
    for (const char* suffix : kCompanionSuffixes) {
        if (backup && !error && Exists(WithSuffix(file_, suffix))) {
            fs::rename(WithSuffix(file_, suffix), WithSuffix(*backup, suffix), error);
        }
    }
    if (!backup || error) {
        StayInMemory(OpenOutcome::MemoryOnly,
                     what + " and could not be moved aside (" +
                         (backup ? error.message() : std::string("no free backup name")) + ")",
                     "the unreadable file could not be moved aside");
        return;
    }
    backup_ = *backup;
    const Judgement fresh = Open();
    if (fresh.verdict != Verdict::Ready) {
        StayInMemory(fresh.verdict == Verdict::InUse ? OpenOutcome::InUse : OpenOutcome::MemoryOnly,
                     what + "; moved it to " + backup->string() +
                         ", but a new store could not be made (" + fresh.reason + ")",
                     fresh.reason);
        return;
    }
    outcome_ = OpenOutcome::Replaced;
    Log::Error(what + "; moved it to " + backup->string() + " and started with empty preferences");
}

// [SECTION] Saving

std::optional<StoreDamage> SqlitePreferences::DamageFoundAtOpen() const {
    const bool damaged = outcome_ == OpenOutcome::Repaired || outcome_ == OpenOutcome::Replaced;
    if (!damaged || !backup_) {
        return std::nullopt;
    }
    return StoreDamage{.rebuilt = outcome_ == OpenOutcome::Repaired, .keptAt = backup_->string()};
}

bool SqlitePreferences::ReopenWritable() {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, VfsName());
    Connection fresh(raw);
    if (opened != SQLITE_OK || sqlite3_db_readonly(fresh.get(), "main") != 0) {
        return false;
    }
    Close();  // the read-only connection's lock would keep the new one from writing
    db_ = fresh.release();
    std::string ignored;
    if (SetUpConnection(db_, ignored) == SQLITE_OK) {
        StartWritingAhead();
    }  // otherwise the commit that follows reports what holds the file
    return true;
}

bool SqlitePreferences::Commit(const PreferenceChanges& changes,
                               const PreferenceTable& /*entries*/) {
    const std::string failed = "Could not save preferences to " + file_.string() + ": ";
    if (db_ == nullptr) {
        Log::Error(failed + unavailableReason_);
        return false;
    }
    if (changes.Empty()) {
        return true;
    }
    if (sqlite3_db_readonly(db_, "main") == 1 && !ReopenWritable()) {
        Log::Error(failed + "the file is read-only");
        return false;
    }
    std::string error;
    bool ok = Execute("BEGIN IMMEDIATE", error);
    if (ok && changes.clearedAll) {
        ok = Execute("DELETE FROM preferences", error);
    }
    if (ok) {
        Statement upsert = PrepareUpsert(db_);
        Statement erase = Prepare(db_, "DELETE FROM preferences WHERE key = ?1");
        ok = upsert && erase;
        for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it) {
            const auto& [key, value] = *it;
            ok = value ? Upsert(upsert.get(), key, *value) : StepWithKey(erase.get(), key);
        }
        if (!ok) {
            error = Message(db_);
        }
    }
    // With the log, the commit is one sync of it; a commit that makes the log longer than
    // kCheckpointPages then copies it into the file, and a failure there loses nothing.
    if (ok) {
        ok = Execute("COMMIT", error);
    }
    if (!ok) {
        const std::string reason = SaveFailure(db_, file_, writesAhead_, error);
        if (sqlite3_get_autocommit(db_) == 0) {
            std::string ignored;
            Execute("ROLLBACK", ignored);
        }
        Log::Error(failed + reason);
        return false;
    }
    return true;
}

}  // namespace engine
