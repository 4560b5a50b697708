/*
 * Keeps logs, report images and update deliveries in one SQLite connection, using statements
 * prepared once at opening. add() queues a pointer to its log and sleeps until the writer thread
 * has finished the batch holding it; the other methods run their statement directly on the calling
 * thread. _queueMutex guards the queue and the done flags, while _mutex guards the connection and
 * its statements. The writer lets go of the first before taking the second, so new logs can queue
 * up during a commit.
 */
#include "LogStore.h"

#include "HostTunables.h"

#include <sqlite3.h>

namespace velmora::host {

namespace {

// Runs at every opening, so each CREATE has IF NOT EXISTS. With WAL, NORMAL syncs at checkpoints
// rather than at each commit: a power cut may drop the latest commits but leaves the database
// consistent. The two time indexes put software_variant first because the report queries fix it
// and then take a range of received_at.
constexpr const char* SCHEMA = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
CREATE TABLE IF NOT EXISTS practice_log (
    id INTEGER PRIMARY KEY,
    received_at INTEGER NOT NULL,
    query TEXT NOT NULL,
    software_variant TEXT,
    routine_id TEXT,
    routine_description TEXT,
    routine_category TEXT,
    routine_time TEXT,
    routine_level TEXT,
    routine_type TEXT
);
CREATE INDEX IF NOT EXISTS practice_log_by_time ON practice_log (software_variant, received_at);
CREATE TABLE IF NOT EXISTS score_log (
    id INTEGER PRIMARY KEY,
    received_at INTEGER NOT NULL,
    query TEXT NOT NULL,
    software_variant TEXT,
    routine_id TEXT,
    score TEXT
);
CREATE INDEX IF NOT EXISTS score_log_by_time ON score_log (software_variant, received_at);
CREATE TABLE IF NOT EXISTS rating_log (
    id INTEGER PRIMARY KEY,
    received_at INTEGER NOT NULL,
    query TEXT NOT NULL,
    software_variant TEXT,
    type TEXT
);
CREATE TABLE IF NOT EXISTS email_signup (
    id INTEGER PRIMARY KEY,
    received_at INTEGER NOT NULL,
    query TEXT NOT NULL,
    email TEXT,
    accepted INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS report_image (
    name TEXT PRIMARY KEY,
    created_at INTEGER NOT NULL,
    png BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS update_delivery (
    address TEXT NOT NULL,
    software_variant TEXT NOT NULL,
    set_version TEXT NOT NULL,
    delivered_at INTEGER NOT NULL,
    PRIMARY KEY (address, software_variant, set_version)
);
)sql";

// Indexed by LogKind, so the order must match the enum. Each statement takes the time and the raw
// query first, then the values in the order add() receives them.
constexpr const char* INSERTS[] = {
    "INSERT INTO practice_log (received_at, query, software_variant, routine_id, "
    "routine_description, routine_category, routine_time, routine_level, routine_type) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "INSERT INTO score_log (received_at, query, software_variant, routine_id, score) "
    "VALUES (?, ?, ?, ?, ?)",
    "INSERT INTO rating_log (received_at, query, software_variant, type) VALUES (?, ?, ?, ?)",
    "INSERT INTO email_signup (received_at, query, email, accepted) VALUES (?, ?, ?, ?)",
};
// Values per LogKind without the time and query: Practice has 7 here and 9 placeholders in its
// INSERT.
constexpr int VALUE_COUNTS[] = {7, 3, 2, 2};

// Parameter indexes start at 1. The explicit length keeps text with zero bytes whole, and
// SQLITE_TRANSIENT makes SQLite copy it, so the string need not outlive the call.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Columns count from 0. The text is fetched before its size because fetching may convert the value
// and change its length; NULL becomes an empty string.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

// Resets a statement when a scope ends, whichever way it ends.
struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
        // Resetting ends the statement's read or write and makes it ready for the next use. It
        // keeps the bound values, so they are cleared separately, which also frees SQLite's
        // copies.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

std::unique_ptr<LogStore> LogStore::open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually hands back a connection even when opening fails, and it must still be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Set before the schema runs, since that already needs locks another process may hold.
    sqlite3_busy_timeout(db, static_cast<int>(kDatabaseBusyTimeout.count()));
    char* message = nullptr;
    if (sqlite3_exec(db, SCHEMA, nullptr, nullptr, &message) != SQLITE_OK) {
        error = "cannot set up " + path + ": " + (message ? message : "unknown error");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    // The store owns the connection from here on, so the failure path below only returns and
    // leaves the closing to the destructor.
    std::unique_ptr<LogStore> store(new LogStore(db));
    // The constructor cannot report a failure, so prepare() leaves a null in the list for each
    // statement that did not compile.
    for (sqlite3_stmt* statement : store->_statements) {
        if (!statement) {
            error = std::string("cannot prepare statements: ") + sqlite3_errmsg(db);
            return nullptr;
        }
    }
    return store;
}

LogStore::LogStore(sqlite3* db) : _db(db) {
    // One INSERT per LogKind.
    for (int k = 0; k < 4; ++k) {
        _insert[k] = prepare(INSERTS[k]);
    }
    // The id breaks ties, so logs with the same received_at come back in the order they were
    // stored.
    _selectPractice = prepare(
        "SELECT received_at, routine_id, routine_description, routine_time, routine_level "
        "FROM practice_log WHERE software_variant = ? AND received_at >= ? AND received_at < ? "
        "ORDER BY received_at, id");
    _selectScores = prepare("SELECT received_at, routine_id, score FROM score_log "
                            "WHERE software_variant = ? AND received_at >= ? AND received_at < ? "
                            "ORDER BY received_at, id");
    _insertImage =
        prepare("INSERT OR REPLACE INTO report_image (name, created_at, png) VALUES (?, ?, ?)");
    _selectImage = prepare("SELECT png FROM report_image WHERE name = ?");
    _deleteImages = prepare("DELETE FROM report_image WHERE created_at < ?");
    _selectDelivery = prepare("SELECT 1 FROM update_delivery WHERE address = ? AND "
                              "software_variant = ? AND set_version = ?");
    _insertDelivery = prepare("INSERT OR REPLACE INTO update_delivery (address, "
                              "software_variant, set_version, delivered_at) VALUES (?, ?, ?, ?)");
    _deleteDeliveries = prepare("DELETE FROM update_delivery WHERE address = ?");
    // Started last, because the thread uses the INSERT statements prepared above.
    _writer = std::thread([this] { writeLogs(); });
}

LogStore::~LogStore() {
    {
        // Set under the lock so that the writer cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(_queueMutex);
        _stopping = true;
    }
    _queued.notify_all();
    _writer.join();
    // After the join nothing else writes. Statements must be finalized before the close, which
    // SQLite refuses while any remain; finalizing a null one does nothing.
    for (sqlite3_stmt* statement : _statements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(_db);
}

sqlite3_stmt* LogStore::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
    // Recorded even when null: open() looks for nulls here, and the destructor finalizes from this
    // list.
    _statements.push_back(statement);
    return statement;
}

bool LogStore::add(LogKind kind, UnixTime time, const std::string& query,
                   const std::vector<QueryValue>& values) {
    // A shorter list would leave placeholders unbound, which SQLite stores as NULL, so a wrong
    // count is refused before queueing.
    if (static_cast<int>(values.size()) != VALUE_COUNTS[static_cast<int>(kind)]) {
        return false;
    }
    // Lives on this stack and points at the caller's arguments. That holds because add() does not
    // return before the writer has set done and stopped using it.
    Pending log{kind, time, &query, &values};
    std::unique_lock lock(_queueMutex);
    _queue.push_back(&log);
    _queued.notify_one();
    _written.wait(lock, [&] { return log.done; });
    return log.stored;
}

void LogStore::writeLogs() {
    std::unique_lock lock(_queueMutex);
    for (;;) {
        // Stopping alone does not end the thread: it returns only once the queue is empty, so logs
        // already queued are still written.
        _queued.wait(lock, [&] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) {
            return;
        }
        std::deque<Pending*> batch;
        // Takes everything queued so far as one batch; logs added during the commit form the next
        // one.
        batch.swap(_queue);
        lock.unlock();
        {
            std::lock_guard database(_mutex);
            // IMMEDIATE takes the write lock at the start, so waiting for another process happens
            // here and not midway through the inserts.
            const bool begun =
                sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            for (Pending* log : batch) {
                // A failed insert marks just its own log, and the others can still commit. Without
                // a transaction nothing is inserted and the whole batch fails.
                log->stored = begun && insert(*log);
            }
            if (begun && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
                for (Pending* log : batch) {
                    log->stored = false;
                }
            }
        }
        lock.lock();
        // done is set under the queue mutex, which also makes stored visible to the waiting add().
        // Once the mutex is free again a Pending may vanish, so the batch is not touched after
        // this.
        for (Pending* log : batch) {
            log->done = true;
        }
        _written.notify_all();
    }
}

// Called by the writer with _mutex held and a transaction open.
bool LogStore::insert(const Pending& log) {
    sqlite3_stmt* statement = _insert[static_cast<int>(log.kind)];
    Reset reset{statement};
    sqlite3_bind_int64(statement, 1, log.time);
    bindText(statement, 2, *log.query);
    for (std::size_t i = 0; i < log.values->size(); ++i) {
        // The first value goes to placeholder 3, after the time and the query. A key absent from
        // the request is stored as NULL, one present but empty as empty text.
        const int index = static_cast<int>(i) + 3;
        if (const QueryValue& value = (*log.values)[i]) {
            bindText(statement, index, *value);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }
    return sqlite3_step(statement) == SQLITE_DONE;
}

std::vector<PracticeRow> LogStore::practice(const std::string& variant, UnixTime from,
                                            UnixTime to) {
    std::lock_guard lock(_mutex);
    // Declared after the lock and so destroyed before it: the shared statement is reset while the
    // mutex is still held.
    Reset reset{_selectPractice};
    bindText(_selectPractice, 1, variant);
    sqlite3_bind_int64(_selectPractice, 2, from);
    sqlite3_bind_int64(_selectPractice, 3, to);
    std::vector<PracticeRow> rows;
    while (sqlite3_step(_selectPractice) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int64(_selectPractice, 0), columnText(_selectPractice, 1),
                        columnText(_selectPractice, 2), columnText(_selectPractice, 3),
                        columnText(_selectPractice, 4)});
    }
    return rows;
}

// Works like practice(), with the same half-open time range and order.
std::vector<ScoreRow> LogStore::scores(const std::string& variant, UnixTime from, UnixTime to) {
    std::lock_guard lock(_mutex);
    Reset reset{_selectScores};
    bindText(_selectScores, 1, variant);
    sqlite3_bind_int64(_selectScores, 2, from);
    sqlite3_bind_int64(_selectScores, 3, to);
    std::vector<ScoreRow> rows;
    while (sqlite3_step(_selectScores) == SQLITE_ROW) {
        rows.push_back({sqlite3_column_int64(_selectScores, 0), columnText(_selectScores, 1),
                        columnText(_selectScores, 2)});
    }
    return rows;
}

// An image saved under an existing name replaces the old one, along with its creation time.
bool LogStore::saveImage(const std::string& name, UnixTime created, const std::string& png) {
    std::lock_guard lock(_mutex);
    Reset reset{_insertImage};
    bindText(_insertImage, 1, name);
    sqlite3_bind_int64(_insertImage, 2, created);
    sqlite3_bind_blob(_insertImage, 3, png.data(), static_cast<int>(png.size()), SQLITE_TRANSIENT);
    return sqlite3_step(_insertImage) == SQLITE_DONE;
}

std::optional<std::string> LogStore::image(const std::string& name) {
    std::lock_guard lock(_mutex);
    Reset reset{_selectImage};
    bindText(_selectImage, 1, name);
    if (sqlite3_step(_selectImage) != SQLITE_ROW) {
        return std::nullopt;
    }
    // SQLite returns a null pointer for an empty blob, which gives an empty string here; no value
    // means that no such name exists.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(_selectImage, 0));
    const int size = sqlite3_column_bytes(_selectImage, 0);
    return std::string(data ? data : "", static_cast<std::size_t>(size));
}

// An image created exactly at the given time stays.
void LogStore::removeImagesBefore(UnixTime time) {
    std::lock_guard lock(_mutex);
    Reset reset{_deleteImages};
    sqlite3_bind_int64(_deleteImages, 1, time);
    sqlite3_step(_deleteImages);
}

bool LogStore::wasDelivered(const std::string& address, const std::string& variant,
                            const std::string& setVersion) {
    std::lock_guard lock(_mutex);
    Reset reset{_selectDelivery};
    bindText(_selectDelivery, 1, address);
    bindText(_selectDelivery, 2, variant);
    bindText(_selectDelivery, 3, setVersion);
    return sqlite3_step(_selectDelivery) == SQLITE_ROW;
}

// Marking the same delivery again replaces its row, so only the latest time is kept.
void LogStore::markDelivered(const std::string& address, const std::string& variant,
                             const std::string& setVersion, UnixTime time) {
    std::lock_guard lock(_mutex);
    Reset reset{_insertDelivery};
    bindText(_insertDelivery, 1, address);
    bindText(_insertDelivery, 2, variant);
    bindText(_insertDelivery, 3, setVersion);
    sqlite3_bind_int64(_insertDelivery, 4, time);
    sqlite3_step(_insertDelivery);
}

// Drops the address's rows for every variant and version, so wasDelivered() answers false for them
// until they are marked again.
void LogStore::forgetDeliveries(const std::string& address) {
    std::lock_guard lock(_mutex);
    Reset reset{_deleteDeliveries};
    bindText(_deleteDeliveries, 1, address);
    sqlite3_step(_deleteDeliveries);
}

} // namespace velmora::host
