/*
 * Holds what the SQLite and PostgreSQL storages share: statement texts, schema steps, the log
 * queue and the conversion of rows to typed results. Queries go straight through the virtual run.
 * A log instead waits in a queue while its caller blocks; a writer thread takes all waiting logs,
 * hands them to the virtual writeLogs as one batch and wakes the callers with their results. The
 * queue, the stop flag and the outcome of each log are guarded by one mutex, which is released
 * during database work.
 */
#include "Storage.h"

#include "PostgresStorage.h"
#include "SqliteStorage.h"

#include <charconv>

namespace velmora::host {

namespace {

// Indexed by LogKind: the number of values after the time and the query. The practice insert has
// nine placeholders, hence 7, and the score insert five, hence 3.
constexpr int VALUE_COUNTS[] = {7, 3, 2, 2};

// Indexed by Statement, so the order here must match that enumeration, and the four inserts at the
// start must also follow LogKind. Values are bound by position. The two log queries include the
// lower time and exclude the upper one, with the id deciding between rows of the same time.
constexpr const char* STATEMENTS[STATEMENT_COUNT] = {
    "INSERT INTO practice_log (received_at, query, software_variant, routine_id, "
    "routine_description, routine_category, routine_time, routine_level, routine_type) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "INSERT INTO score_log (received_at, query, software_variant, routine_id, score) "
    "VALUES (?, ?, ?, ?, ?)",
    "INSERT INTO rating_log (received_at, query, software_variant, type) VALUES (?, ?, ?, ?)",
    "INSERT INTO email_signup (received_at, query, email, accepted) VALUES (?, ?, ?, ?)",
    "SELECT received_at, routine_id, routine_description, routine_time, routine_level "
    "FROM practice_log WHERE software_variant = ? AND received_at >= ? AND received_at < ? "
    "ORDER BY received_at, id",
    "SELECT received_at, routine_id, score FROM score_log "
    "WHERE software_variant = ? AND received_at >= ? AND received_at < ? "
    "ORDER BY received_at, id",
    "INSERT INTO report_image (name, created_at, png) VALUES (?, ?, ?) "
    "ON CONFLICT (name) DO UPDATE SET created_at = excluded.created_at, png = excluded.png",
    "SELECT png FROM report_image WHERE name = ?",
    "DELETE FROM report_image WHERE created_at < ?",
    "SELECT 1 FROM update_delivery WHERE address = ? AND software_variant = ? AND "
    "set_version = ?",
    "INSERT INTO update_delivery (address, software_variant, set_version, delivered_at) "
    "VALUES (?, ?, ?, ?) ON CONFLICT (address, software_variant, set_version) "
    "DO UPDATE SET delivered_at = excluded.delivered_at",
    "DELETE FROM update_delivery WHERE address = ?",
};

// Version 1: the tables as the first host made them. Logged values are kept byte for byte, so
// "{TEXT}" is a type that holds any bytes.
constexpr const char* SCHEMA_1 = R"sql(
CREATE TABLE IF NOT EXISTS practice_log (
    id {ID},
    received_at BIGINT NOT NULL,
    query {TEXT} NOT NULL,
    software_variant {TEXT},
    routine_id {TEXT},
    routine_description {TEXT},
    routine_category {TEXT},
    routine_time {TEXT},
    routine_level {TEXT},
    routine_type {TEXT}
);
CREATE INDEX IF NOT EXISTS practice_log_by_time ON practice_log (software_variant, received_at);
CREATE TABLE IF NOT EXISTS score_log (
    id {ID},
    received_at BIGINT NOT NULL,
    query {TEXT} NOT NULL,
    software_variant {TEXT},
    routine_id {TEXT},
    score {TEXT}
);
CREATE INDEX IF NOT EXISTS score_log_by_time ON score_log (software_variant, received_at);
CREATE TABLE IF NOT EXISTS rating_log (
    id {ID},
    received_at BIGINT NOT NULL,
    query {TEXT} NOT NULL,
    software_variant {TEXT},
    type {TEXT}
);
CREATE TABLE IF NOT EXISTS email_signup (
    id {ID},
    received_at BIGINT NOT NULL,
    query {TEXT} NOT NULL,
    email {TEXT},
    accepted INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS report_image (
    name TEXT PRIMARY KEY,
    created_at BIGINT NOT NULL,
    png {BLOB} NOT NULL
);
CREATE TABLE IF NOT EXISTS update_delivery (
    address TEXT NOT NULL,
    software_variant TEXT NOT NULL,
    set_version TEXT NOT NULL,
    delivered_at BIGINT NOT NULL,
    PRIMARY KEY (address, software_variant, set_version)
);
)sql";

// Version 2: report images are removed by age.
constexpr const char* SCHEMA_2 =
    "CREATE INDEX IF NOT EXISTS report_image_by_age ON report_image (created_at);";

// Missing, non-numeric and out-of-range text all give 0, since from_chars leaves the value
// untouched on failure. Parsing stops at the first character that does not fit, so "42x" gives 42.
std::int64_t number(const std::optional<std::string>& text) {
    std::int64_t value = 0;
    if (text) {
        std::from_chars(text->data(), text->data() + text->size(), value);
    }
    return value;
}

// Makes a database null and an empty text the same for the callers.
std::string text(const std::optional<std::string>& value) {
    return value.value_or(std::string());
}

} // namespace

std::unique_ptr<Storage> Storage::open(const StorageSettings& settings, std::string& error) {
    // An empty URL selects the SQLite file; the number of connections matters only for PostgreSQL.
    if (settings.databaseUrl.empty()) {
        return SqliteStorage::open(settings.sqliteFile, error);
    }
    return PostgresStorage::open(settings.databaseUrl, settings.connections, error);
}

Storage::~Storage() = default;

const char* Storage::statementText(Statement statement) {
    return STATEMENTS[static_cast<int>(statement)];
}

const std::vector<std::string>& Storage::migrations() {
    // The step at index n takes a database from version n to n + 1. New steps go at the end: a
    // database that has passed a step does not run it again, so editing or reordering existing
    // ones would leave it with a different schema. The placeholders in braces are filled in by the
    // storage that runs the step.
    static const std::vector<std::string> steps = {SCHEMA_1, SCHEMA_2};
    return steps;
}

Statement Storage::insertStatement(const PendingLog& log) {
    // Relies on the inserts having the same order as LogKind, so kind 2 selects the third insert,
    // the one for ratings.
    return static_cast<Statement>(static_cast<int>(Statement::InsertPractice) +
                                  static_cast<int>(log.kind));
}

std::vector<SqlValue> Storage::insertValues(const PendingLog& log) {
    // Time and query fill the first two placeholders of each insert, and the values follow in
    // column order. A score log gives 2 + 3 = 5 values.
    std::vector<SqlValue> values = {SqlValue::number(log.time), SqlValue::text(*log.query)};
    for (const QueryValue& value : *log.values) {
        values.push_back(SqlValue::text(value));
    }
    return values;
}

bool Storage::add(LogKind kind, UnixTime time, const std::string& query,
                  const std::vector<QueryValue>& values) {
    // Checked before queueing, because a wrong count would not match the placeholders of the
    // insert.
    if (static_cast<int>(values.size()) != VALUE_COUNTS[static_cast<int>(kind)]) {
        return false;
    }
    // Lives on this stack and only points to the caller's query and values. The writer may use it
    // because this method does not return before the log is marked done.
    PendingLog log{kind, time, &query, &values};
    std::unique_lock lock(_queueMutex);
    // With no writer started, or after they were stopped and cleared, nothing would ever finish
    // the log, so it is refused instead of waited for.
    if (_writers.empty()) {
        return false;
    }
    _queue.push_back(&log);
    _queued.notify_one();
    // One signal wakes the callers of a whole batch, and each checks its own log. Waiting releases
    // the mutex, which lets the writer take the queue.
    _written.wait(lock, [&] { return log.done; });
    return log.stored;
}

// Needs a fully built derived object, because the threads call its writeLogs. That is why it is
// not called from this class's constructor.
void Storage::startWriters(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        _writers.emplace_back([this] { writeQueued(); });
    }
}

// Has to be called from the derived destructor, while writeLogs and the connection behind it still
// exist. Joining happens without the mutex, since a writer needs it to record its last results and
// leave.
void Storage::stopWriters() {
    {
        std::lock_guard lock(_queueMutex);
        _stopping = true;
    }
    _queued.notify_all();
    for (std::thread& writer : _writers) {
        writer.join();
    }
    std::lock_guard lock(_queueMutex);
    _writers.clear();
}

void Storage::writeQueued() {
    std::unique_lock lock(_queueMutex);
    for (;;) {
        _queued.wait(lock, [&] { return _stopping || !_queue.empty(); });
        // The stop flag only ends the wait. A writer leaves when the queue is empty too, so logs
        // already queued at shutdown are still written.
        if (_queue.empty()) {
            return;
        }
        // Takes everything that gathered during the previous write. If five callers queued
        // meanwhile, their logs share one transaction instead of needing five.
        std::vector<PendingLog*> batch(_queue.begin(), _queue.end());
        _queue.clear();
        // Released so that callers can queue further logs while the database works.
        lock.unlock();
        // The single result of the batch is copied to each of its logs.
        std::vector<bool> stored(batch.size(), writeLogs(batch));
        // One log the database refuses does not take the others with it.
        if (!stored[0] && batch.size() > 1) {
            // The first entry speaks for the whole batch here. With three logs of which the second
            // is refused, the batch fails and the separate writes give true, false, true. This
            // depends on a failed writeLogs leaving nothing stored, or the retry would add
            // duplicates. A batch of one is not retried, as its result is already its own.
            for (std::size_t i = 0; i < batch.size(); ++i) {
                stored[i] = writeLogs({batch[i]});
            }
        }
        lock.lock();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // Set under the mutex, where the waiting callers read them. Once it is released a
            // finished log may vanish with its caller's stack, so the batch must not be used after
            // this loop.
            batch[i]->stored = stored[i];
            batch[i]->done = true;
        }
        _written.notify_all();
    }
}

std::optional<std::vector<PracticeRow>> Storage::practice(const std::string& variant, UnixTime from,
                                                          UnixTime to) {
    std::vector<SqlRow> rows;
    // The start is included and the end is not. The row indexes below follow the column order of
    // the SELECT, so both must change together.
    if (!run(Statement::SelectPractice,
             {SqlValue::text(variant), SqlValue::number(from), SqlValue::number(to)}, &rows)) {
        return std::nullopt;
    }
    std::vector<PracticeRow> out;
    for (const SqlRow& row : rows) {
        out.push_back({number(row[0]), text(row[1]), text(row[2]), text(row[3]), text(row[4])});
    }
    return out;
}

std::optional<std::vector<ScoreRow>> Storage::scores(const std::string& variant, UnixTime from,
                                                     UnixTime to) {
    std::vector<SqlRow> rows;
    if (!run(Statement::SelectScores,
             {SqlValue::text(variant), SqlValue::number(from), SqlValue::number(to)}, &rows)) {
        return std::nullopt;
    }
    std::vector<ScoreRow> out;
    for (const SqlRow& row : rows) {
        // The score stays text as it was logged; only the time is converted to a number.
        out.push_back({number(row[0]), text(row[1]), text(row[2])});
    }
    return out;
}

// Saving under an existing name replaces both the image and its creation time, which restarts its
// age.
bool Storage::saveImage(const std::string& name, UnixTime created, const std::string& png) {
    return run(Statement::SaveImage,
               {SqlValue::text(name), SqlValue::number(created), SqlValue::blob(png)}, nullptr);
}

bool Storage::image(const std::string& name, std::optional<std::string>& png) {
    std::vector<SqlRow> rows;
    if (!run(Statement::SelectImage, {SqlValue::text(name)}, &rows)) {
        return false;
    }
    // An unknown name is a success with no image; false is kept for a failed query. The name is
    // the primary key, so there is at most one row.
    png = rows.empty() ? std::nullopt : std::optional(text(rows[0][0]));
    return true;
}

// An image created exactly at the given time is kept.
bool Storage::removeImagesBefore(UnixTime time) {
    return run(Statement::DeleteImages, {SqlValue::number(time)}, nullptr);
}

// Three outcomes: no value when the query failed, otherwise whether this address has a record for
// exactly this variant and set version.
std::optional<bool> Storage::wasDelivered(const std::string& address, const std::string& variant,
                                          const std::string& setVersion) {
    std::vector<SqlRow> rows;
    if (!run(Statement::SelectDelivery,
             {SqlValue::text(address), SqlValue::text(variant), SqlValue::text(setVersion)},
             &rows)) {
        return std::nullopt;
    }
    return !rows.empty();
}

// Repeating the same delivery updates its time instead of failing on the primary key.
bool Storage::markDelivered(const std::string& address, const std::string& variant,
                            const std::string& setVersion, UnixTime time) {
    return run(Statement::SaveDelivery,
               {SqlValue::text(address), SqlValue::text(variant), SqlValue::text(setVersion),
                SqlValue::number(time)},
               nullptr);
}

// Removes the records of an address for all variants and versions, and also succeeds when there
// are none.
bool Storage::forgetDeliveries(const std::string& address) {
    return run(Statement::DeleteDeliveries, {SqlValue::text(address)}, nullptr);
}

} // namespace velmora::host
