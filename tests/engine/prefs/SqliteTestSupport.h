// Raw SQLite helpers for the store's tests: run SQL on a file behind the store's back, check a
// file, and find the page a table or index lives on so a test can damage it.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "PrefsTestSupport.h"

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

/// Where the b-tree of the table or index `name` starts: its byte offset in the file and size.
struct PageSpan {
    std::size_t offset = 0;
    std::size_t size = 0;
};

inline PageSpan RootPageOf(const std::filesystem::path& file, const std::string& name) {
    sqlite3* db = nullptr;
    PageSpan span;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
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

/// Changes one letter of `key` where the store's index holds it, so the index and the table
/// disagree while every row of the table stays readable. Returns the damaged file's bytes.
inline std::string MisspellKeyInIndex(const std::filesystem::path& file, std::string_view key) {
    const PageSpan index = RootPageOf(file, kStoreIndex);
    std::string bytes = ReadAll(file);
    const std::size_t at = bytes.find(key, index.offset);
    EXPECT_TRUE(at != std::string::npos && at + key.size() <= index.offset + index.size)
        << key << " is not on the index's first page";
    if (at != std::string::npos) {
        bytes[at + key.size() - 1] ^= 0x01;
        WriteAll(file, bytes);
    }
    return bytes;
}

}  // namespace prefs_test
