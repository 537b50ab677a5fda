// Raw SQLite helpers for the store's tests: run SQL on a file behind the store's back, check a
// file, and find the page a table or index lives on so a test can damage it.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PrefsTestSupport.h"
#include "tests/support/prefs/FaultVfs.h"

namespace prefs_test {

/// Runs `sql` on `file` with a connection of its own.
inline void RunSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

/// The first line of `PRAGMA <check>` on `file` ("ok" when sound), or SQLite's error.
inline std::string CheckFile(const std::filesystem::path& file,
                             const char* check = "integrity_check") {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("PRAGMA ") + check;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    } else {
        result = "cannot open";
    }
    sqlite3_close(db);
    return result;
}

/// Byte 18 of an SQLite file's header: 1 while it keeps a rollback journal, 2 with a log.
inline int FileFormatVersion(const std::filesystem::path& file) {
    const std::string bytes = ReadAll(file);
    return bytes.size() > 18 ? static_cast<unsigned char>(bytes[18]) : 0;
}

/// The first column of the first row `sql` gives on `file`, as text; empty when none.
inline std::string QueryFile(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

/// Runs `sql` on `file` in one transaction with a rollback journal, as an earlier build of the
/// game saved, through `vfs`, and stops the process where the commit would delete the journal:
/// every page of the store is written, and the journal beside it is hot.
inline void CutAJournalledCommit(const std::filesystem::path& file, FaultVfs& vfs,
                                 const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, vfs.Name().c_str()),
              SQLITE_OK);
    vfs.CrashAtFirst(IoOp::Delete, "-journal", CrashMode::Kill);
    const std::string transaction = "PRAGMA synchronous=EXTRA; BEGIN;" + sql + "; COMMIT;";
    EXPECT_NE(sqlite3_exec(db, transaction.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(vfs.Crashed());
    vfs.Reboot();
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-journal"));
}

/// Where the b-tree of the table or index `name` starts: its byte offset in the file and size.
struct PageSpan {
    std::size_t offset = 0;
    std::size_t size = 0;
};

/// Looks in a copy of the file alone: SQLite opening the store itself would copy a log beside it
/// into the file.
inline PageSpan RootPageOf(const std::filesystem::path& file, const std::string& name) {
    ScratchDir scratch;
    const std::filesystem::path copy = scratch / "copy.sqlite";
    WriteAll(copy, ReadAll(file));
    sqlite3* db = nullptr;
    PageSpan span;
    if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const char* sql =
            "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
            "WHERE name = ?1";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            span.size = static_cast<std::size_t>(sqlite3_column_int(statement, 1));
            span.offset =
                static_cast<std::size_t>(sqlite3_column_int(statement, 0) - 1) * span.size;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    EXPECT_NE(span.size, 0u) << "no b-tree named " << name;
    return span;
}

/// The store's table and the index SQLite keeps for its primary key.
inline constexpr const char* kStoreTable = "preferences";
inline constexpr const char* kStoreIndex = "sqlite_autoindex_preferences_1";

/// Every page of the b-tree `name`, root first. Looks in a copy of the file alone, as
/// RootPageOf does.
inline std::vector<PageSpan> PagesOf(const std::filesystem::path& file, const std::string& name) {
    ScratchDir scratch;
    const std::filesystem::path copy = scratch / "copy.sqlite";
    WriteAll(copy, ReadAll(file));
    sqlite3* db = nullptr;
    std::vector<PageSpan> pages;
    if (sqlite3_open(copy.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const char* sql = "SELECT pageno, pgsize FROM dbstat WHERE name = ?1 ORDER BY path";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto size = static_cast<std::size_t>(sqlite3_column_int(statement, 1));
                pages.push_back(
                    {static_cast<std::size_t>(sqlite3_column_int(statement, 0) - 1) * size, size});
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    EXPECT_FALSE(pages.empty()) << "no b-tree named " << name;
    return pages;
}

/// Changes one letter of `key` where the store's index holds it in the file, so the index and
/// the table disagree while every row of the table stays readable. Returns the damaged file's
/// bytes.
inline std::string MisspellKeyInIndex(const std::filesystem::path& file, std::string_view key) {
    std::string bytes = ReadAll(file);
    for (const PageSpan& page : PagesOf(file, kStoreIndex)) {
        const std::size_t at = bytes.find(key, page.offset);
        if (at != std::string::npos && at + key.size() <= page.offset + page.size) {
            bytes[at + key.size() - 1] ^= 0x01;
            WriteAll(file, bytes);
            return bytes;
        }
    }
    ADD_FAILURE() << key << " is not in the index";
    return bytes;
}

}  // namespace prefs_test
