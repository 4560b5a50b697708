/*
 * Runs the shared statements on a single SQLite connection. Opening sets the connection up, brings
 * the schema up to date, prepares the statements and only then starts the writer thread. Queries
 * and batches of logs both end in step, which binds values, walks the rows and leaves the
 * statement ready for its next use. One mutex covers the connection and its statements, and is
 * taken by the callers of step. Closing runs in the reverse order, beginning with the writer.
 */
#include "SqliteStorage.h"

#include "HostTunables.h"

#include <sqlite3.h>

namespace velmora::host {

namespace {

// Resets a statement when a scope ends, whichever way it ends.
struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
        // A statement must be reset before it can be bound and run again, and resetting also ends
        // its hold on the database. Clearing the bindings keeps values of one call from reaching
        // the next.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // Moves past the inserted text, so a replacement that contains the searched text is not
        // replaced again. The searched text must not be empty, or the loop would never end.
        at += to.size();
    }
    return text;
}

bool execute(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied before being freed; freeing null does
        // nothing.
        error = message ? message : "unknown error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open usually still yields a handle, which holds the error text and has to be
        // closed after that text is read.
        sqlite3_close(db);
        return nullptr;
    }
    // Set before the migration, so that its first lock request already waits for another process
    // instead of failing at once.
    sqlite3_busy_timeout(db, static_cast<int>(kDatabaseBusyTimeout.count()));
    // From here the object owns the connection, and each early return below closes it through the
    // destructor.
    std::unique_ptr<SqliteStorage> store(new SqliteStorage(db));
    if (!store->migrate(error)) {
        error = "cannot set up " + path + ": " + error;
        return nullptr;
    }
    // Preparing comes after the migration because SQLite resolves table and column names at this
    // point.
    for (int s = 0; s < STATEMENT_COUNT; ++s) {
        if (sqlite3_prepare_v2(db, statementText(static_cast<Statement>(s)), -1,
                               &store->_statements[s], nullptr) != SQLITE_OK) {
            error = std::string("cannot prepare statements: ") + sqlite3_errmsg(db);
            return nullptr;
        }
    }
    // Last, because the writer uses the prepared statements as soon as a log is queued.
    store->startWriters(1);
    return store;
}

SqliteStorage::SqliteStorage(sqlite3* db) : _db(db) {}

SqliteStorage::~SqliteStorage() {
    // The writer must be gone before its statements are. These in turn are finalized before the
    // connection, since sqlite3_close refuses while any remain; null entries left by a failed open
    // are harmless.
    stopWriters();
    for (sqlite3_stmt* statement : _statements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(_db);
}

bool SqliteStorage::migrate(std::string& error) {
    // Outside the transactions below, because SQLite cannot switch to WAL inside one.
    if (!execute(_db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", error)) {
        return false;
    }
    const auto& steps = migrations();
    for (;;) {
        // Takes the write lock before the version is read, so two processes opening the same file
        // cannot both apply the same step.
        if (!execute(_db, "BEGIN IMMEDIATE", error)) {
            return false;
        }
        sqlite3_stmt* read = nullptr;
        int version = 0;
        if (sqlite3_prepare_v2(_db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
            sqlite3_step(read) == SQLITE_ROW) {
            version = sqlite3_column_int(read, 0);
        }
        sqlite3_finalize(read);
        // The version is the number of steps already applied. A new file runs steps 0 and 1,
        // storing versions 1 and 2, and the third pass finds 2 and ends. A higher version is
        // accepted unchanged.
        if (version >= static_cast<int>(steps.size())) {
            return execute(_db, "COMMIT", error);
        }
        // The new version is written in the same transaction as the tables, so a step and its
        // number are kept or undone together.
        const std::string sql = replaced(replaced(replaced(steps[static_cast<std::size_t>(version)],
                                                           "{ID}", "INTEGER PRIMARY KEY"),
                                                  "{BLOB}", "BLOB"),
                                         "{TEXT}", "TEXT") +
                                "; PRAGMA user_version = " + std::to_string(version + 1) + ";";
        if (!execute(_db, sql, error) || !execute(_db, "COMMIT", error)) {
            // A separate string, so the rollback cannot overwrite the error that caused it.
            std::string ignored;
            execute(_db, "ROLLBACK", ignored);
            return false;
        }
    }
}

bool SqliteStorage::step(Statement which, const std::vector<SqlValue>& values,
                         std::vector<SqlRow>* rows) {
    sqlite3_stmt* statement = _statements[static_cast<int>(which)];
    Reset reset{statement};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1.
        const int index = static_cast<int>(i) + 1;
        const SqlValue& value = values[i];
        switch (value.type) {
        case SqlValue::Type::Null:
            sqlite3_bind_null(statement, index);
            break;
        case SqlValue::Type::Integer:
            sqlite3_bind_int64(statement, index, value.integer);
            break;
        case SqlValue::Type::Text:
            // SQLITE_TRANSIENT makes SQLite copy the bytes. The explicit length keeps zero bytes
            // inside the value.
            sqlite3_bind_text(statement, index, value.bytes.data(),
                              static_cast<int>(value.bytes.size()), SQLITE_TRANSIENT);
            break;
        case SqlValue::Type::Blob:
            sqlite3_bind_blob(statement, index, value.bytes.data(),
                              static_cast<int>(value.bytes.size()), SQLITE_TRANSIENT);
            break;
        }
    }
    for (;;) {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_DONE) {
            return true;
        }
        if (result != SQLITE_ROW) {
            return false;
        }
        // Without a receiver the rows are dropped, but stepping goes on until the statement is
        // done.
        if (!rows) {
            continue;
        }
        SqlRow row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                row.emplace_back();
                continue;
            }
            // The type is read before the value because fetching text may convert the column, and
            // the size after it because conversion may change the length. An integer thus arrives
            // as decimal digits, while a database null has become an empty optional above.
            const bool blob = sqlite3_column_type(statement, c) == SQLITE_BLOB;
            const void* data =
                blob ? sqlite3_column_blob(statement, c) : sqlite3_column_text(statement, c);
            const int size = sqlite3_column_bytes(statement, c);
            row.emplace_back(
                data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                     : std::string());
        }
        rows->push_back(std::move(row));
    }
}

bool SqliteStorage::run(Statement statement, const std::vector<SqlValue>& values,
                        std::vector<SqlRow>* rows) {
    // Locked here rather than in step, because writeLogs calls step while already holding this
    // non-recursive mutex.
    std::lock_guard lock(_mutex);
    return step(statement, values, rows);
}

bool SqliteStorage::writeLogs(const std::vector<PendingLog*>& logs) {
    std::lock_guard lock(_mutex);
    std::string error;
    if (!execute(_db, "BEGIN IMMEDIATE", error)) {
        return false;
    }
    // The batch is one transaction: the first refused log undoes those before it, so the caller
    // can retry them one by one without duplicates.
    for (const PendingLog* log : logs) {
        if (!step(insertStatement(*log), insertValues(*log), nullptr)) {
            execute(_db, "ROLLBACK", error);
            return false;
        }
    }
    if (!execute(_db, "COMMIT", error)) {
        execute(_db, "ROLLBACK", error);
        return false;
    }
    return true;
}

} // namespace velmora::host
