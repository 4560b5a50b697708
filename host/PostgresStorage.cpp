/*
 * Runs the host's SQL on PostgreSQL through a limited pool of connections, each with every
 * statement prepared under a fixed name. open() migrates the tables on a plain connection, then
 * prepares on a second one that becomes the pool's first. run() and writeLogs() borrow a
 * connection through Lease, which returns it at the end of the scope, and try once more when it
 * was lost. _mutex guards the idle list and the count of open connections, and is not held while a
 * statement runs.
 */
#include "PostgresStorage.h"

#include "HostTunables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>

namespace velmora::host {

namespace {

// Continues after the inserted text, so a replacement containing the searched text is not replaced
// again. The searched text must not be empty, or the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// The statement with its "?" numbered as PostgreSQL wants them ($1, $2, ...).
std::string numbered(const char* sql) {
    // Turns "VALUES (?, ?)" into "VALUES ($1, $2)". Every question mark counts, even one inside a
    // quoted literal.
    std::string out;
    int index = 0;
    for (const char* c = sql; *c; ++c) {
        if (*c == '?') {
            out += '$' + std::to_string(++index);
        } else {
            out += *c;
        }
    }
    return out;
}

// The name depends only on the enum value, so a statement prepared in connect() is found by the
// same name on whichever pooled connection runs it.
std::string statementName(Statement statement) {
    return "velmora_" + std::to_string(static_cast<int>(statement));
}

// A result freed when the scope ends.
struct Result {
    PGresult* result;
    ~Result() { PQclear(result); }
    // A null result, which libpq gives when it could not send or ran out of memory, has the status
    // of a fatal error and so is not ok.
    bool ok() const {
        const ExecStatusType status = PQresultStatus(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
};

// Through PQexec the text may hold several statements separated by semicolons; error is changed
// only on failure.
bool execute(PGconn* connection, const std::string& sql, std::string& error) {
    Result result{PQexec(connection, sql.c_str())};
    if (!result.ok()) {
        error = PQerrorMessage(connection);
        return false;
    }
    return true;
}

// Reads the state libpq remembers without asking the server, so a broken connection shows up only
// after a call on it has failed.
bool lost(PGconn* connection) {
    return PQstatus(connection) != CONNECTION_OK;
}

} // namespace

// A pooled connection for the length of a scope.
class PostgresStorage::Lease {
public:
    // Blocks while the pool is used up. get() returns null when a new connection could not be
    // made, and then there is nothing to give back.
    explicit Lease(PostgresStorage& storage) : _storage(storage), _connection(storage.acquire()) {}
    ~Lease() {
        if (_connection) {
            _storage.release(_connection);
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PGconn* get() const { return _connection; }

private:
    PostgresStorage& _storage;
    PGconn* _connection;
};

std::unique_ptr<PostgresStorage>
PostgresStorage::open(const std::string& url, std::size_t connections, std::string& error) {
    char* message = nullptr;
    // Parsed only to report a malformed URL as such before any connection is tried; the parsed
    // options are dropped.
    PQconninfoOption* parsed = PQconninfoParse(url.c_str(), &message);
    if (!parsed) {
        error = std::string("bad --database URL: ") + (message ? message : "cannot read it");
        PQfreemem(message);
        return nullptr;
    }
    PQconninfoFree(parsed);
    std::unique_ptr<PostgresStorage> store(new PostgresStorage(url, connections));
    // Opened without preparing, because the statements name tables that may not exist yet.
    PGconn* first = store->connect(error, false);
    if (!first) {
        return nullptr;
    }
    const bool migrated = store->migrate(first, error);
    // The statements are prepared after the tables exist.
    PQfinish(first);
    if (!migrated) {
        return nullptr;
    }
    // Opening with preparation also fills _bytesParameters, which run() and writeLogs() index by
    // statement.
    first = store->connect(error);
    if (!first) {
        return nullptr;
    }
    {
        // This connection joins the pool as idle and counts as open, so acquire() hands it out
        // before opening another.
        std::lock_guard lock(store->_mutex);
        store->_idle.push_back(first);
        store->_open = 1;
    }
    // Started last, when the pool is ready. No more writers than connections: 4 wanted with 2
    // connections gives 2.
    store->startWriters(std::min(kPostgresLogWriters, connections));
    return store;
}

PostgresStorage::PostgresStorage(std::string url, std::size_t connections)
    : _url(std::move(url)), _limit(std::max<std::size_t>(connections, 1)) {}

PostgresStorage::~PostgresStorage() {
    // The writers stop before the connections are closed. Only idle ones are closed here, so each
    // lease must have ended by now.
    stopWriters();
    for (PGconn* connection : _idle) {
        PQfinish(connection);
    }
}

// Must be called without _mutex, which it takes itself near the end. On failure it closes the
// connection and returns null with a message.
PGconn* PostgresStorage::connect(std::string& error, bool prepared) {
    PGconn* connection = PQconnectdb(_url.c_str());
    if (lost(connection)) {
        error = std::string("cannot connect to the database: ") + PQerrorMessage(connection);
        // libpq returns an object even for a failed attempt, and it must be finished after its
        // message has been read.
        PQfinish(connection);
        return nullptr;
    }
    for (int s = 0; prepared && s < STATEMENT_COUNT; ++s) {
        const auto statement = static_cast<Statement>(s);
        Result result{PQprepare(connection, statementName(statement).c_str(),
                                numbered(statementText(statement)).c_str(), 0, nullptr)};
        if (!result.ok()) {
            error = std::string("cannot prepare statements: ") + PQerrorMessage(connection);
            PQfinish(connection);
            return nullptr;
        }
    }
    std::lock_guard lock(_mutex);
    // Done once, by the first prepared connection; the statements are the same on later ones. No
    // types were given when preparing, so the server is asked which it inferred for each
    // parameter.
    if (prepared && _bytesParameters.empty()) {
        constexpr Oid BYTEA = 17;
        constexpr Oid TEXT = 25;
        for (int s = 0; s < STATEMENT_COUNT; ++s) {
            Result described{
                PQdescribePrepared(connection, statementName(static_cast<Statement>(s)).c_str())};
            std::vector<bool> bytes;
            for (int p = 0; p < PQnparams(described.result); ++p) {
                const Oid type = PQparamtype(described.result, p);
                // These parameters are sent in binary form, so zero bytes and backslashes arrive
                // unchanged; in text form PostgreSQL would interpret a bytea's backslashes.
                bytes.push_back(type == BYTEA || type == TEXT);
            }
            _bytesParameters.push_back(bytes);
        }
    }
    return connection;
}

bool PostgresStorage::migrate(PGconn* connection, std::string& error) {
    // One host at a time migrates; the others wait for the lock and find it done.
    std::string ignored;
    // The advisory lock belongs to the transaction, so either COMMIT or ROLLBACK frees it. Each
    // ROLLBACK below writes to ignored, to keep the first error for the caller.
    if (!execute(connection,
                 "SET client_min_messages = warning; BEGIN; SELECT pg_advisory_xact_lock(7364015); "
                 "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL);",
                 error)) {
        execute(connection, "ROLLBACK", ignored);
        return false;
    }
    Result current{PQexec(connection, "SELECT version FROM schema_version")};
    if (!current.ok()) {
        error = PQerrorMessage(connection);
        execute(connection, "ROLLBACK", ignored);
        return false;
    }
    int version = 0;
    // A new table has no row yet; it gets one with 0, which the UPDATE below then counts up.
    if (PQntuples(current.result) == 0) {
        if (!execute(connection, "INSERT INTO schema_version VALUES (0)", error)) {
            execute(connection, "ROLLBACK", ignored);
            return false;
        }
    } else {
        version = std::atoi(PQgetvalue(current.result, 0, 0));
    }
    const auto& steps = migrations();
    // The version is the number of steps already done. With version 2 and 5 steps, steps[2] to
    // steps[4] run and the version ends at 5. Steps must therefore keep their positions, with new
    // ones added at the end.
    for (auto step = static_cast<std::size_t>(version); step < steps.size(); ++step) {
        // Fills in PostgreSQL's column types. Text columns become BYTEA too, so they accept bytes
        // that are not valid in the database's encoding.
        const std::string sql = replaced(
            replaced(replaced(steps[step], "{ID}", "BIGSERIAL PRIMARY KEY"), "{BLOB}", "BYTEA"),
            "{TEXT}", "BYTEA");
        // PostgreSQL also rolls back table changes, so a failing step undoes the earlier steps of
        // this run along with their version.
        if (!execute(connection, sql, error) ||
            !execute(connection, "UPDATE schema_version SET version = " + std::to_string(step + 1),
                     error)) {
            error = "cannot set up the database: " + error;
            execute(connection, "ROLLBACK", ignored);
            return false;
        }
    }
    if (!execute(connection, "COMMIT", error)) {
        error = "cannot set up the database: " + error;
        return false;
    }
    return true;
}

PGconn* PostgresStorage::acquire() {
    std::unique_lock lock(_mutex);
    // Waits until a connection is idle or there is room to open another.
    _released.wait(lock, [&] { return !_idle.empty() || _open < _limit; });
    if (!_idle.empty()) {
        PGconn* connection = _idle.back();
        _idle.pop_back();
        return connection;
    }
    // The place is counted before the mutex is released, so other threads cannot exceed the limit
    // meanwhile. The mutex must be free because connect() locks it, and connecting can take long.
    ++_open;
    lock.unlock();
    std::string error;
    PGconn* connection = connect(error);
    if (!connection) {
        std::fprintf(stderr, "velmora-host: %s", error.c_str());
        lock.lock();
        // Gives the place back and wakes one waiter, which may try to connect itself.
        --_open;
        _released.notify_one();
    }
    return connection;
}

void PostgresStorage::release(PGconn* connection) {
    std::vector<PGconn*> closed;
    {
        std::lock_guard lock(_mutex);
        if (lost(connection)) {
            // When one connection is lost, the idle ones are dropped with it, as a server restart
            // would have broken them too. With 6 open, 3 of them idle, 4 are closed and the 2
            // still leased remain counted.
            closed.swap(_idle);
            closed.push_back(connection);
            _open -= closed.size();
        } else {
            _idle.push_back(connection);
        }
    }
    // All waiters are woken because several places may have come free. The closing happens after
    // the mutex is released.
    _released.notify_all();
    for (PGconn* c : closed) {
        PQfinish(c);
    }
}

namespace {

// Runs a prepared statement with its values bound (blobs in binary form).
PGresult* runPrepared(PGconn* connection, Statement statement, const std::vector<SqlValue>& values,
                      const std::vector<bool>& bytes) {
    // Owns the converted values until the call returns. The vectors have their full size from the
    // start, so the pointers into the strings stay valid.
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size());
    std::vector<int> lengths(values.size());
    std::vector<int> formats(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SqlValue& value = values[i];
        switch (value.type) {
        case SqlValue::Type::Null:
            // A null pointer means SQL NULL to libpq; continue goes to the next value and skips
            // the pointer assignment below the switch.
            pointers[i] = nullptr;
            continue;
        case SqlValue::Type::Integer:
            texts[i] = std::to_string(value.integer);
            break;
        case SqlValue::Type::Text:
        case SqlValue::Type::Blob:
            // Bytes as they are (no end at a zero byte); a number column reads the text.
            texts[i] = value.bytes;
            // 1 sends the bytes in binary form with their length, 0 sends text that the server
            // parses into the parameter's type.
            formats[i] = i < bytes.size() && bytes[i] ? 1 : 0;
            break;
        }
        pointers[i] = texts[i].c_str();
        lengths[i] = static_cast<int>(texts[i].size());
    }
    // The last argument asks for binary results, the form columnText() decodes.
    return PQexecPrepared(connection, statementName(statement).c_str(),
                          static_cast<int>(values.size()), pointers.data(), lengths.data(),
                          formats.data(), 1);
}

// A column of a binary result as text: integers in decimal, bytes as they are.
std::string columnText(const PGresult* result, int row, int column) {
    constexpr Oid INT8 = 20;
    constexpr Oid INT4 = 23;
    const auto* bytes = reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column));
    const int length = PQgetlength(result, row, column);
    const Oid type = PQftype(result, column);
    // Binary integers arrive with the highest byte first: 00 00 01 02 becomes 1 * 256 + 2 = 258.
    if ((type == INT8 && length == 8) || (type == INT4 && length == 4)) {
        std::uint64_t value = 0;
        for (int i = 0; i < length; ++i) {
            value = (value << 8) | bytes[i];
        }
        // The cast to the column's own width restores the sign: four FF bytes give -1 for an INT4,
        // not 4294967295.
        const auto number =
            type == INT8 ? static_cast<std::int64_t>(value) : static_cast<std::int32_t>(value);
        return std::to_string(number);
    }
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

} // namespace

bool PostgresStorage::run(Statement statement, const std::vector<SqlValue>& values,
                          std::vector<SqlRow>* rows) {
    // A second attempt on a fresh connection when the first one was lost.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // One lease per attempt: when it ends, release() discards a lost connection together with
        // the idle ones, before the next attempt acquires.
        Lease lease(*this);
        if (!lease.get()) {
            return false;
        }
        Result result{runPrepared(lease.get(), statement, values,
                                  _bytesParameters[static_cast<int>(statement)])};
        if (result.ok()) {
            // Rows are appended after those already in the vector, and only once the statement has
            // succeeded.
            if (rows) {
                const int count = PQntuples(result.result);
                const int columns = PQnfields(result.result);
                for (int r = 0; r < count; ++r) {
                    SqlRow row;
                    for (int c = 0; c < columns; ++c) {
                        // NULL is tested first because its length is 0, which columnText() could
                        // not tell from an empty value.
                        if (PQgetisnull(result.result, r, c)) {
                            row.emplace_back();
                        } else {
                            row.emplace_back(columnText(result.result, r, c));
                        }
                    }
                    rows->push_back(std::move(row));
                }
            }
            return true;
        }
        // The connection still works, so the statement itself failed and is not repeated.
        if (!lost(lease.get())) {
            return false;
        }
    }
    return false;
}

bool PostgresStorage::writeLogs(const std::vector<PendingLog*>& logs) {
    // A connection lost before the commit was sent: nothing is stored, so try once more on a
    // fresh one. One lost during the commit leaves the outcome unknown: a failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Lease lease(*this);
        PGconn* connection = lease.get();
        if (!connection) {
            return false;
        }
        std::string error;
        bool begun = execute(connection, "BEGIN", error);
        // Stops at the first failing insert. From here begun means that everything so far went
        // well, and one failure fails the whole batch.
        for (std::size_t i = 0; begun && i < logs.size(); ++i) {
            const Statement insert = insertStatement(*logs[i]);
            Result result{runPrepared(connection, insert, insertValues(*logs[i]),
                                      _bytesParameters[static_cast<int>(insert)])};
            begun = result.ok();
        }
        if (!begun) {
            if (lost(connection)) {
                continue;
            }
            // Ends the transaction before the connection returns to the pool, so its next user
            // does not start inside a failed one.
            execute(connection, "ROLLBACK", error);
            return false;
        }
        Result commit{PQexec(connection, "COMMIT")};
        // PostgreSQL answers COMMIT on a failed transaction with a successful result tagged
        // ROLLBACK, so the tag is compared as well as the status.
        return commit.ok() && std::string(PQcmdStatus(commit.result)) == "COMMIT";
    }
    return false;
}

} // namespace velmora::host
