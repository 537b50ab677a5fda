/*
 * Checks the event store kept in an SQLite file: what survives a reopen, what the file itself
 * forbids, and what happens when it is full, foreign, unusable or opened for reading. Each test
 * works on a path in a scratch directory, and inner scopes close one store before the file is
 * opened again. Raw SQL stands in for another program, so protection is tested in the file and not
 * just in the class. Failures come back as outcomes, false or null plus a warning or an error
 * text, not as exceptions.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "sdk/events/desktop/SqliteEventStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

using prefs_test::LogCatcher;
using prefs_test::ScratchDir;
using namespace sdk::events;

namespace {

EventRecord Event(std::string name, std::string parameters, std::int64_t run = 1) {
    EventRecord r;
    // The length of the name makes times differ between events. It has to be read before name is
    // moved from below.
    r.timeMs = 1'800'000'000'000 + static_cast<std::int64_t>(name.size());
    r.source = "analytics";
    r.name = std::move(name);
    r.parameters = std::move(parameters);
    r.run = run;
    return r;
}

// Runs one statement on the file the way another program would; the SQLite error, or "".
std::string RawSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Stays null when the statement succeeds. The text belongs to SQLite, so it is copied before
    // sqlite3_free, which accepts null.
    char* message = nullptr;
    sqlite3_exec(db, sql, nullptr, nullptr, &message);
    std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

class SqliteEventStoreTest : public ::testing::Test {
protected:
    // Must stay declared before file, whose initialiser uses it.
    ScratchDir dir;
    LogCatcher log;
    std::filesystem::path file = dir / "events.sqlite";
};

}  // namespace

TEST_F(SqliteEventStoreTest, EventsComeBackInOrderExactlyAsSentAfterAReopen) {
    // The city is split after \xb8 because a hex escape swallows every hex digit that follows, and
    // the b and e of "benhavn" are hex digits.
    std::vector<EventRecord> batch = {
        Event("level_start", "{\"level_number\":\"0\", \"game_mode\":\"Normal\"}"),
        Event("rate_us", "{\"rate_result\":5}"),
        Event("caf\xc3\xa9",
              "{\"city\":\"K\xc3\xb8"
              "benhavn \xe6\x9d\xb1\xe4\xba\xac\"}",
              2),
    };
    batch[1].flushed = true;
    {
        SqliteEventStore store(file);
        ASSERT_TRUE(store.IsOpen());
        // Append writes the new ids, 1 to 3, into the caller's batch, which is why the batch can
        // later be compared whole with what Query returns.
        ASSERT_TRUE(store.Append(batch).Written());
        EXPECT_EQ(batch[0].id, 1);
        EXPECT_EQ(batch[2].id, 3);
        ASSERT_TRUE(store.SetMarker("run", "2"));
    }
    SqliteEventStore again(file);
    EXPECT_EQ(again.Query(), batch);
    EXPECT_EQ(again.Marker("run"), "2");
    EXPECT_EQ(again.Marker("never-set"), std::nullopt);
    EventFilter secondRun;
    secondRun.run = 2;
    ASSERT_EQ(again.Query(secondRun).size(), 1u);
    EXPECT_EQ(again.Query(secondRun)[0].name, "caf\xc3\xa9");
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(log.others.empty());
}

TEST_F(SqliteEventStoreTest, StoredEventsCannotBeChangedOrDeleted) {
    {
        SqliteEventStore store(file);
        std::vector<EventRecord> batch = {Event("a", "{}")};
        ASSERT_TRUE(store.Append(batch).Written());
    }
    // These run on a separate connection after the store is closed, so the refusal has to come
    // from the database file.
    EXPECT_NE(RawSql(file, "UPDATE events SET name = 'b'"), "");
    EXPECT_NE(RawSql(file, "DELETE FROM events"), "");
    SqliteEventStore store(file);
    ASSERT_EQ(store.Query().size(), 1u);
    EXPECT_EQ(store.Query()[0].name, "a");
}

TEST_F(SqliteEventStoreTest, AFullStoreRefusesWholeBatchesAndKeepsWhatItHas) {
    SqliteEventStore store(file, 64 * 1024);
    std::vector<EventRecord> small = {Event("first", "{}")};
    ASSERT_TRUE(store.Append(small).Written());
    const std::string big = "{\"blob\":\"" + std::string(4000, 'x') + "\"}";
    // A fresh outcome counts as written, which lets the loop start.
    AppendOutcome outcome;
    int written = 0;
    // A batch carries 5 x 4011 = 20,055 bytes of parameters, so four would need 80,220 against a
    // limit of 65,536. The store is full long before 100 rounds.
    for (int i = 0; i < 100 && outcome.Written(); ++i) {
        std::vector<EventRecord> batch(5, Event("big", big));
        outcome = store.Append(batch);
        written += outcome.Written() ? 5 : 0;
        if (!outcome.Written()) {
            EXPECT_EQ(batch[0].id, 0) << "a refused batch gets no ids";
        }
    }
    EXPECT_EQ(outcome.kind, AppendOutcome::Kind::Full);
    // The first small event plus whole batches of five; a partly stored batch would break the sum.
    EXPECT_EQ(store.Query().size(), static_cast<std::size_t>(1 + written)) << "all or nothing";
    std::vector<EventRecord> tiny = {Event("x", "{}")};
    store.Append(tiny);  // may fit or not; either way the store still reads
    EXPECT_EQ(store.Query()[0].name, "first");
}

TEST_F(SqliteEventStoreTest, AFileThatIsNotOursIsMovedAsideAndANewStoreStarts) {
    const struct {
        const char* what;
        std::function<void()> make;
    } rows[] = {
        {"garbage", [&] { prefs_test::WriteAll(file, "this is not a database at all....."); }},
        {"another program's database",
         [&] { RawSql(file, "CREATE TABLE t(x); INSERT INTO t VALUES(1);"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the store and the moved file of the previous row, so that each row starts from
        // its own file alone.
        std::filesystem::remove(file);
        for (const auto& old : dir.Matching("events.sqlite.unreadable")) {
            std::filesystem::remove(old);
        }
        row.make();
        // Read before the store opens, because opening moves this file aside and puts a new one in
        // its place.
        const std::string before = prefs_test::ReadAll(file);
        SqliteEventStore store(file);
        ASSERT_TRUE(store.IsOpen());
        ASSERT_TRUE(store.Backup().has_value());
        EXPECT_EQ(prefs_test::ReadAll(*store.Backup()), before) << "kept byte for byte";
        std::vector<EventRecord> batch = {Event("a", "{}")};
        EXPECT_TRUE(store.Append(batch).Written());
    }
    EXPECT_EQ(log.others.size(), 2u) << "one warning per moved file";
}

TEST_F(SqliteEventStoreTest, WithoutAUsableFileAppendsFailAndNothingThrows) {
    prefs_test::WriteAll(dir / "blocker", "a file where the data directory should be");
    // The parent of this path is a regular file, so the directory cannot be created, whatever
    // rights the test runs with.
    SqliteEventStore store(dir / "blocker" / "events.sqlite");
    EXPECT_FALSE(store.IsOpen());
    std::vector<EventRecord> batch = {Event("a", "{}")};
    const AppendOutcome outcome = store.Append(batch);
    EXPECT_EQ(outcome.kind, AppendOutcome::Kind::Failed);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_TRUE(store.Query().empty());
    EXPECT_FALSE(store.SetMarker("run", "1"));
    // The warning comes once, although the append and the marker fail as well.
    EXPECT_EQ(log.others.size(), 1u);
}

TEST_F(SqliteEventStoreTest, ReadingOpensOnlyAnExistingStoreAndChangesNothing) {
    std::string error;
    EXPECT_EQ(SqliteEventStore::OpenForReading(file, error), nullptr);
    EXPECT_NE(error.find("no such file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file)) << "reading creates nothing";

    prefs_test::WriteAll(file, "garbage garbage garbage garbage garbage");
    // Opening the same kind of garbage for writing would move it aside; a reader only reports it
    // and leaves the bytes alone.
    EXPECT_EQ(SqliteEventStore::OpenForReading(file, error), nullptr);
    EXPECT_EQ(prefs_test::ReadAll(file), "garbage garbage garbage garbage garbage");
    EXPECT_TRUE(dir.Matching("events.sqlite.unreadable").empty()) << "a reader moves nothing";

    // Removes the garbage so that the writer below starts a new store.
    std::filesystem::remove(file);
    {
        // The writer stays open until the end of the scope, so the reader shares the file with a
        // live connection.
        SqliteEventStore writer(file);
        std::vector<EventRecord> batch = {Event("a", "{}")};
        writer.Append(batch);
        // The game still runs: the reader sees what was written.
        auto reader = SqliteEventStore::OpenForReading(file, error);
        ASSERT_NE(reader, nullptr) << error;
        EXPECT_EQ(reader->Query().size(), 1u);
        std::vector<EventRecord> more = {Event("b", "{}")};
        EXPECT_FALSE(reader->Append(more).Written());
    }
}
