/*
 * Keeps events in a SQLite file through one connection, `db_`, which is null whenever the store
 * cannot be used. The writing constructor opens the file, creates the schema in an empty one or
 * checks an existing one, and may set a rejected file aside and try once more. `OpenForReading`
 * runs the same check without creating anything. After that, `Append` writes a batch in one
 * transaction, while `Query` and the marker methods run single statements. Failures travel as
 * text, where an empty string means success.
 */
#include "sdk/events/desktop/SqliteEventStore.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/Log.h"
#include "sdk/events/EventTime.h"

namespace sdk::events {
namespace {

namespace fs = std::filesystem;

constexpr int kApplicationId = 0x52534c45;  // "RSLE" in the file header
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMilliseconds = 1000;
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// The text opens a transaction but does not commit it; `CreateSchema` adds the closing part, so
// this cannot be run alone.
constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL,"
    " source TEXT NOT NULL, name TEXT NOT NULL, parameters TEXT NOT NULL,"
    " run INTEGER NOT NULL, flushed INTEGER NOT NULL);"
    "CREATE INDEX events_by_name ON events(name);"
    "CREATE TRIGGER events_are_not_updated BEFORE UPDATE ON events"
    " BEGIN SELECT RAISE(ABORT, 'events are append-only'); END;"
    "CREATE TRIGGER events_are_not_deleted BEFORE DELETE ON events"
    " BEGIN SELECT RAISE(ABORT, 'events are append-only'); END;"
    "CREATE TABLE markers(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Gives null for a null `db` as well as for SQL that does not compile. That lets `Query`, `Marker`
// and `SetMarker` run on a store that never opened and simply find nothing.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

std::string Message(sqlite3* db) {
    // SQLite leaves the handle null only when it could not allocate one, so there is no connection
    // to ask for a message.
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

std::optional<long long> QueryInt(sqlite3* db, const char* sql) {
    Statement statement = Prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

// The text is fetched before its size because `sqlite3_column_bytes` then counts the UTF-8 form.
// Using that size keeps any zero bytes inside the text, and a NULL column becomes an empty string.
std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not outlive this call.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

// Looks at the path itself without following a link, so a dangling link counts as taken. A path
// whose status cannot be read counts as absent.
bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// Adds to the whole file name instead of replacing the extension, as SQLite does for its side
// files: "events.sqlite" with "-wal" gives "events.sqlite-wal".
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

}  // namespace

SqliteEventStore::SqliteEventStore(fs::path file, std::int64_t maxBytes) : file_(std::move(file)) {
    std::string problem = OpenForWriting(maxBytes);
    // An open `db_` together with a problem is the signal that the file was opened but rejected.
    // If `OpenForWriting` has closed it, moving the file would not help and the retry is skipped.
    if (!problem.empty() && db_ != nullptr) {
        // An existing file we cannot use as ours: keep it aside and start a new one.
        Close();
        MoveAside(problem);
        // `backup_` is set only when the move succeeded. Without it the rejected file is still in
        // place, and a second attempt would meet it again.
        if (backup_) {
            problem = OpenForWriting(maxBytes);
        }
    }
    if (!problem.empty()) {
        Close();
        unavailable_ = problem;
        engine::Log::Warning("events: " + Describe() + " cannot be used (" + problem +
                             "); events of this run are not kept");
    }
}

SqliteEventStore::SqliteEventStore(fs::path file, ReadOnly) : file_(std::move(file)) {}

std::unique_ptr<SqliteEventStore> SqliteEventStore::OpenForReading(const fs::path& file,
                                                                   std::string& error) {
    if (!Exists(file)) {
        error = file.string() + ": no such file";
        return nullptr;
    }
    // The constructor is private, so `std::make_unique` cannot reach it. Owning the store from
    // here on means its destructor closes the handle on the error returns below, including after a
    // failed open, which can still leave a handle.
    std::unique_ptr<SqliteEventStore> store(new SqliteEventStore(file, ReadOnly{}));
    if (sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = file.string() + ": " + Message(store->db_);
        return nullptr;
    }
    sqlite3_busy_timeout(store->db_, kBusyTimeoutMilliseconds);
    if (std::string problem = store->CheckOurs(); !problem.empty()) {
        error = file.string() + ": " + problem;
        return nullptr;
    }
    return store;
}

SqliteEventStore::~SqliteEventStore() {
    Close();
}

void SqliteEventStore::Close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteEventStore::Execute(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    // SQLite allocates the message, so it is freed with `sqlite3_free`, which accepts null. It is
    // copied into `error` first.
    error = message != nullptr ? message : Message(db_);
    sqlite3_free(message);
    return false;
}

// Empty when the store is ready; otherwise why not. `db_` stays open only when the file opened
// but is not usable as ours (the caller then moves it aside).
std::string SqliteEventStore::OpenForWriting(std::int64_t maxBytes) {
    std::error_code ignored;
    if (file_.has_parent_path()) {
        // The result is ignored because a directory that could not be made causes the open below
        // to fail, and that gives the reason.
        fs::create_directories(file_.parent_path(), ignored);
    }
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // The message belongs to the connection, so it is copied before `Close` releases it.
        const std::string reason = Message(db_);
        Close();
        return reason;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
    std::string error;
    // Opening does not yet read the file's content; this first query does, so a file that is not a
    // database shows up here. A count of 0 means a new or empty file, which gets the schema.
    const auto objects = QueryInt(db_, "SELECT count(*) FROM sqlite_schema");
    if (!objects) {
        return Message(db_);  // not a database, or damaged
    }
    if (*objects == 0) {
        if (std::string problem = CreateSchema(); !problem.empty()) {
            Close();  // a new file we cannot write: nothing to move aside
            return problem;
        }
    } else if (std::string problem = CheckOurs(); !problem.empty()) {
        return problem;
    }
    // The journal mode stays with the file, but the synchronous setting belongs to the connection
    // and must be set on each open. A failure closes the handle, so a file that passed its checks
    // is not moved aside.
    if (!Execute("PRAGMA journal_mode=WAL", error) ||
        !Execute("PRAGMA synchronous=NORMAL", error)) {
        Close();
        return error;
    }
    if (maxBytes > 0) {
        const auto pageSize = QueryInt(db_, "PRAGMA page_size").value_or(4096);
        // SQLite limits pages, not bytes, so the division rounds down: 1000000 bytes with
        // 4096-byte pages gives 244 pages. 5000 bytes would give 1, which is raised to 2. The
        // limit is not saved in the file, so it is applied at each open.
        const std::string limit =
            "PRAGMA max_page_count=" + std::to_string(std::max<long long>(maxBytes / pageSize, 2));
        Execute(limit.c_str(), error);
    }
    return {};
}

// Goes from the cheap header values to the scan of the content, so a foreign file is named as such
// before its tables are examined. Both the game and the reader depend on this check.
std::string SqliteEventStore::CheckOurs() {
    const auto applicationId = QueryInt(db_, "PRAGMA application_id");
    const auto version = QueryInt(db_, "PRAGMA user_version");
    if (!applicationId || !version) {
        return Message(db_);
    }
    if (*applicationId != kApplicationId) {
        return "not an event store of this game";
    }
    // The version must match exactly; an older store is refused just like a newer one, as there is
    // no migration.
    if (*version != kSchemaVersion) {
        return "event store version " + std::to_string(*version) + ", this build reads version " +
               std::to_string(kSchemaVersion);
    }
    // The argument 1 stops the check at the first problem. A sound database answers with the
    // single row "ok".
    Statement check = Prepare(db_, "PRAGMA quick_check(1)");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW || ColumnText(check.get(), 0) != "ok") {
        return "damaged";
    }
    return {};
}

std::string SqliteEventStore::CreateSchema() {
    // The two header values are set inside the schema's transaction, so tables and identification
    // appear together or not at all. An interrupted creation leaves no objects, and the next open
    // starts afresh.
    const std::string sql = std::string(kSchema) +
                            "PRAGMA application_id=" + std::to_string(kApplicationId) +
                            ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    std::string error;
    if (!Execute(sql.c_str(), error)) {
        std::string ignored;
        // The failed statement can leave the transaction open. The rollback reports into its own
        // string so that the original error is the one returned.
        Execute("ROLLBACK", ignored);
        return error;
    }
    return {};
}

void SqliteEventStore::MoveAside(const std::string& reason) {
    fs::path target;
    // Takes the first free number, so earlier backups are kept: if ".unreadable-1" exists, the
    // file becomes ".unreadable-2".
    for (int n = 1; n <= 1000; ++n) {
        target = WithSuffix(file_, ".unreadable-" + std::to_string(n));
        if (!Exists(target)) {
            break;
        }
    }
    std::error_code error;
    fs::rename(file_, target, error);
    // The side files must follow the main file under its new name. Left behind, they would sit
    // beside the new database that takes the old name. The first failed rename stops the rest.
    for (const char* suffix : kSideSuffixes) {
        if (!error && Exists(WithSuffix(file_, suffix))) {
            fs::rename(WithSuffix(file_, suffix), WithSuffix(target, suffix), error);
        }
    }
    if (error) {
        engine::Log::Warning("events: " + Describe() + " cannot be read (" + reason +
                             ") nor moved aside (" + error.message() + ")");
        return;
    }
    backup_ = target;
    engine::Log::Warning("events: " + Describe() + " cannot be read (" + reason + "); moved to " +
                         target.string() + " and started a new one");
}

AppendOutcome SqliteEventStore::Append(std::vector<EventRecord>& records) {
    if (db_ == nullptr) {
        return {AppendOutcome::Kind::Failed, unavailable_.empty() ? "not open" : unavailable_};
    }
    std::string error;
    // IMMEDIATE takes the write lock now, so a competing writer is met here, after the busy
    // timeout, and not halfway through the batch.
    if (!Execute("BEGIN IMMEDIATE", error)) {
        return {AppendOutcome::Kind::Failed, error};
    }
    Statement insert = Prepare(db_,
                               "INSERT INTO events(time_ms, source, name, parameters, run, flushed)"
                               " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    bool ok = insert != nullptr;
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; ok && i < records.size(); ++i) {
        const EventRecord& r = records[i];
        ok = sqlite3_bind_int64(insert.get(), 1, r.timeMs) == SQLITE_OK &&
             BindText(insert.get(), 2, r.source) && BindText(insert.get(), 3, r.name) &&
             BindText(insert.get(), 4, r.parameters) &&
             sqlite3_bind_int64(insert.get(), 5, r.run) == SQLITE_OK &&
             sqlite3_bind_int(insert.get(), 6, r.flushed ? 1 : 0) == SQLITE_OK &&
             sqlite3_step(insert.get()) == SQLITE_DONE;
        // A statement must be reset before it can be bound again for the next record.
        sqlite3_reset(insert.get());
        ids.push_back(sqlite3_last_insert_rowid(db_));
    }
    // Read before COMMIT or ROLLBACK can replace the connection's last error code.
    const int code = sqlite3_extended_errcode(db_);
    if (!ok || !Execute("COMMIT", error)) {
        const int failure = ok ? sqlite3_extended_errcode(db_) : code;
        const std::string reason = ok ? error : Message(db_);
        insert.reset();
        // SQLite may already have rolled back by itself after some errors, such as a full disk.
        // Autocommit is 0 only while the transaction is still open.
        if (sqlite3_get_autocommit(db_) == 0) {
            std::string ignored;
            Execute("ROLLBACK", ignored);
        }
        // Extended codes keep the primary code in the low byte: 778, a failed write, gives 10, the
        // general I/O error, and so counts as Failed, not Full.
        const bool full = (failure & 0xff) == SQLITE_FULL;
        return {full ? AppendOutcome::Kind::Full : AppendOutcome::Kind::Failed, reason};
    }
    // The caller's records get their ids only after the commit, so a failed append leaves them
    // untouched.
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].id = ids[i];
    }
    return {};
}

// Reads the table from the oldest id up and applies the filter here, not in SQL, so the cost grows
// with the whole table and not with the number of matches.
std::vector<EventRecord> SqliteEventStore::Query(const EventFilter& filter) const {
    std::vector<EventRecord> found;
    Statement select = Prepare(
        db_, "SELECT id, time_ms, source, name, parameters, run, flushed FROM events ORDER BY id");
    if (!select) {
        return found;
    }
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        EventRecord r;
        r.id = sqlite3_column_int64(select.get(), 0);
        r.timeMs = sqlite3_column_int64(select.get(), 1);
        r.source = ColumnText(select.get(), 2);
        r.name = ColumnText(select.get(), 3);
        r.parameters = ColumnText(select.get(), 4);
        r.run = sqlite3_column_int64(select.get(), 5);
        r.flushed = sqlite3_column_int(select.get(), 6) != 0;
        if (filter.Matches(r)) {
            found.push_back(std::move(r));
        }
    }
    return found;
}

std::optional<std::string> SqliteEventStore::Marker(std::string_view key) const {
    Statement select = Prepare(db_, "SELECT value FROM markers WHERE key = ?1");
    if (!select || !BindText(select.get(), 1, key) || sqlite3_step(select.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return ColumnText(select.get(), 0);
}

bool SqliteEventStore::SetMarker(std::string_view key, std::string_view value) {
    // The key is the primary key, so a second value for it replaces the first. The triggers guard
    // only `events`, which leaves markers free to change.
    Statement upsert = Prepare(db_, "INSERT OR REPLACE INTO markers(key, value) VALUES(?1, ?2)");
    return upsert && BindText(upsert.get(), 1, key) && BindText(upsert.get(), 2, value) &&
           sqlite3_step(upsert.get()) == SQLITE_DONE;
}

}  // namespace sdk::events
