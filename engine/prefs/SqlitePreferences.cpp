#include "engine/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kApplicationId = 0x52534c4e;  // "RSLN" in the file header
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMilliseconds = 2000;
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// The kind column: which PreferenceValue alternative a row holds.
enum Kind : int { kIntKind = 0, kFloatKind = 1, kStringKind = 2 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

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
std::optional<fs::path> FreeBackupName(const fs::path& file) {
    const std::string base = file.string() + ".unreadable-" + UtcStamp();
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

// Why the file is plainly not an SQLite database, judged from its first bytes; empty when it
// may be one. Such a file never reaches SQLite, which would delete or replay a journal beside it.
std::string HeaderRefusal(const fs::path& file) {
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error || size == 0) {
        return {};  // not a regular file (SQLite reports it), or empty: a new store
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

// The integrity check's report on one line, short enough for a log.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    constexpr std::size_t kLongest = 160;
    if (text.size() > kLongest) {
        text.resize(kLongest);
        text += "...";
    }
    return text;
}

std::optional<long long> QueryInt(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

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

}  // namespace

SqlitePreferences::SqlitePreferences(std::filesystem::path file) : file_(std::move(file)) {
    const OpenResult result = Open();
    if (result.outcome == OpenOutcome::Unreadable) {
        MoveAsideAndStartEmpty(result.reason);
    } else if (result.outcome == OpenOutcome::Unavailable) {
        unavailableReason_ = result.reason;
        Log::Error("Preferences file " + file_.string() + " cannot be opened (" + result.reason +
                   "); preferences will not be saved this session");
    } else if (sqlite3_db_readonly(db_, "main") == 1) {
        Log::Warning("Preferences file " + file_.string() +
                     " is read-only; changes will not be saved");
    }
}

SqlitePreferences::~SqlitePreferences() {
    Close();
}

void SqlitePreferences::Close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqlitePreferences::Execute(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    error = message != nullptr ? message : Message(db_);
    sqlite3_free(message);
    return false;
}

SqlitePreferences::OpenResult SqlitePreferences::Fail(bool fileExisted, int code,
                                                      const std::string& reason) {
    Close();
    const int primary = code & 0xff;
    // A file held by another program, or no memory, says nothing about the file itself.
    if (!fileExisted || primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
        primary == SQLITE_NOMEM) {
        return {OpenOutcome::Unavailable, reason};
    }
    return {OpenOutcome::Unreadable, reason};
}

SqlitePreferences::OpenResult SqlitePreferences::Open() {
    if (file_.has_parent_path()) {
        std::error_code ignored;  // a failure shows up as the open's own error just below
        fs::create_directories(file_.parent_path(), ignored);
    }
    const bool existed = Exists(file_);
    if (existed) {
        if (std::string refusal = HeaderRefusal(file_); !refusal.empty()) {
            return {OpenOutcome::Unreadable, refusal};
        }
    }
    const int opened =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        return Fail(existed, opened, Message(db_));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);

    // A rollback journal whose deletion is synced to the directory (EXTRA) makes each
    // committed save durable; WAL would need its two side files kept beside the store.
    std::string error;
    if (!Execute("PRAGMA journal_mode=DELETE", error) ||
        !Execute("PRAGMA synchronous=EXTRA", error)) {
        return Fail(existed, sqlite3_extended_errcode(db_), error);
    }
    Statement check = Prepare(db_, "PRAGMA quick_check(1)");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
        return Fail(existed, sqlite3_extended_errcode(db_), Message(db_));
    }
    const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    check.reset();
    if (verdict != "ok") {
        return Fail(existed, SQLITE_CORRUPT, "damaged: " + OneLine(verdict));
    }

    const auto applicationId = QueryInt(db_, "PRAGMA application_id");
    const auto version = QueryInt(db_, "PRAGMA user_version");
    const auto objects = QueryInt(db_, "SELECT count(*) FROM sqlite_schema");
    if (!applicationId || !version || !objects) {
        return Fail(existed, sqlite3_extended_errcode(db_), Message(db_));
    }
    if (*objects == 0 && *applicationId == 0 && *version == 0) {
        return CreateSchema();  // a new file, or an empty database that holds nothing to keep
    }
    if (*applicationId != kApplicationId) {
        return Fail(true, SQLITE_NOTADB, "an SQLite database of another program");
    }
    if (*version != kSchemaVersion) {
        return Fail(true, SQLITE_NOTADB,
                    "format version " + std::to_string(*version) + ", this build reads version " +
                        std::to_string(kSchemaVersion));
    }
    return ReadEntries();
}

SqlitePreferences::OpenResult SqlitePreferences::CreateSchema() {
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
        ";COMMIT;";
    std::string error;
    if (!Execute(sql.c_str(), error)) {
        const int code = sqlite3_extended_errcode(db_);
        Close();
        return {OpenOutcome::Unavailable, error + " (" + sqlite3_errstr(code) + ")"};
    }
    Adopt({});
    return {OpenOutcome::Ready, {}};
}

SqlitePreferences::OpenResult SqlitePreferences::ReadEntries() {
    Statement select = Prepare(db_, "SELECT key, kind, value FROM preferences");
    if (!select) {
        return Fail(true, sqlite3_extended_errcode(db_), Message(db_));
    }
    PreferenceTable table;
    int skipped = 0;
    std::string firstSkipped;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::optional<PreferenceValue> value;
        std::string key;
        if (sqlite3_column_type(select.get(), 0) == SQLITE_TEXT) {
            key.assign(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
            value = ReadValue(select.get());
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
        select.reset();
        return Fail(true, code, reason);
    }
    if (skipped > 0) {
        Log::Warning("Preferences file " + file_.string() + ": ignored " + std::to_string(skipped) +
                     " entries whose value does not match their type (first: \"" + firstSkipped +
                     "\")");
    }
    Adopt(std::move(table));
    return {OpenOutcome::Ready, {}};
}

void SqlitePreferences::MoveAsideAndStartEmpty(const std::string& reason) {
    const std::string what =
        "Preferences file " + file_.string() + " cannot be read (" + reason + ")";
    const std::optional<fs::path> backup = FreeBackupName(file_);
    std::error_code error;
    if (backup) {
        fs::rename(file_, *backup, error);
    }
    // A journal left next to a new empty store would be deleted by SQLite, so it moves too;
    // when it cannot, no new store is made.
    for (const char* suffix : kCompanionSuffixes) {
        if (backup && !error && Exists(WithSuffix(file_, suffix))) {
            fs::rename(WithSuffix(file_, suffix), WithSuffix(*backup, suffix), error);
        }
    }
    if (!backup || error) {
        unavailableReason_ = "the unreadable file could not be moved aside";
        Log::Error(what + " and could not be moved aside (" +
                   (backup ? error.message() : std::string("no free backup name")) +
                   "); preferences will not be saved this session");
        return;
    }
    backup_ = *backup;
    const OpenResult fresh = Open();
    if (fresh.outcome != OpenOutcome::Ready) {
        Close();
        unavailableReason_ = fresh.reason;
        Log::Error(what + "; moved it to " + backup->string() +
                   ", but a new store could not be made (" + fresh.reason +
                   "); preferences will not be saved this session");
        return;
    }
    Log::Error(what + "; moved it to " + backup->string() + " and started with empty preferences");
}

bool SqlitePreferences::Commit(const PreferenceChanges& changes,
                               const PreferenceTable& /*entries*/) {
    if (db_ == nullptr) {
        Log::Error("Could not save preferences to " + file_.string() + ": " + unavailableReason_);
        return false;
    }
    if (changes.Empty()) {
        return true;
    }
    std::string error;
    bool ok = Execute("BEGIN IMMEDIATE", error);
    if (ok && changes.clearedAll) {
        ok = Execute("DELETE FROM preferences", error);
    }
    if (ok) {
        Statement upsert =
            Prepare(db_, "INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)");
        Statement erase = Prepare(db_, "DELETE FROM preferences WHERE key = ?1");
        ok = upsert && erase;
        for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it) {
            const auto& [key, value] = *it;
            ok = value ? BindValue(upsert.get(), *value) && StepWithKey(upsert.get(), key)
                       : StepWithKey(erase.get(), key);
        }
        if (!ok) {
            error = Message(db_);
        }
    }
    if (ok) {
        ok = Execute("COMMIT", error);
    }
    if (!ok) {
        if (sqlite3_get_autocommit(db_) == 0) {
            std::string ignored;
            Execute("ROLLBACK", ignored);
        }
        Log::Error("Could not save preferences to " + file_.string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
