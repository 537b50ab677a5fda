// SqliteEventStore — the desktop event store: one SQLite file beside the save.
//
// The file (events.sqlite in the data directory, its own file, never the preferences') holds an
// append-only table of events (id, time_ms, source, name, parameters, run, flushed), which
// triggers refuse to update or delete, and a small table of markers. It uses a write-ahead log
// with synchronous=NORMAL: an append is one short transaction that does not wait for the disk,
// so a frame never stalls on it; a power cut may lose the last appends, never the file.
// rushline-events can read it while the game runs.
//
// Failures: a file that is not ours or is damaged is moved aside (".unreadable-N" beside
// it, with its side files) and a new one started, with one warning; when no file can be used
// (the directory cannot be made or written), appends fail with the reason and the EventLog
// keeps playing without the store. A size limit (`maxBytes`, 0 for none) makes a full file
// refuse appends as Full, the way a full disk does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "sdk/events/EventStore.h"

struct sqlite3;

namespace sdk::events {

class SqliteEventStore final : public EventStore {
public:
    /// Opens or creates `file` for the game (creating its directory). Never throws.
    explicit SqliteEventStore(std::filesystem::path file, std::int64_t maxBytes = 0);
    /// Opens an existing file for reading only (the rushline-events tool); nullptr with the
    /// reason when it is missing or not an event store. Nothing is created or changed.
    static std::unique_ptr<SqliteEventStore> OpenForReading(const std::filesystem::path& file,
                                                            std::string& error);
    ~SqliteEventStore() override;
    SqliteEventStore(const SqliteEventStore&) = delete;
    SqliteEventStore& operator=(const SqliteEventStore&) = delete;

    const std::filesystem::path& File() const { return file_; }
    /// False when no file could be opened (appends fail).
    bool IsOpen() const { return db_ != nullptr; }
    /// Where an unreadable file was moved when this store was made; empty when none was.
    const std::optional<std::filesystem::path>& Backup() const { return backup_; }

    AppendOutcome Append(std::vector<EventRecord>& records) override;
    std::vector<EventRecord> Query(const EventFilter& filter = {}) const override;
    std::optional<std::string> Marker(std::string_view key) const override;
    bool SetMarker(std::string_view key, std::string_view value) override;
    std::string Describe() const override { return "event store " + file_.string(); }

private:
    struct ReadOnly {};
    SqliteEventStore(std::filesystem::path file, ReadOnly);
    std::string OpenForWriting(std::int64_t maxBytes);
    std::string CheckOurs();
    std::string CreateSchema();
    void MoveAside(const std::string& reason);
    void Close();
    bool Execute(const char* sql, std::string& error);

    std::filesystem::path file_;
    std::optional<std::filesystem::path> backup_;
    std::string unavailable_;  // why no file is open
    sqlite3* db_ = nullptr;
};

}  // namespace sdk::events
