#pragma once

#include "Calendar.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The host's database: logs as received, report images and update deliveries. The same
// schema and statements on SQLite (one machine) and PostgreSQL (several hosts sharing it).
// Safe to use from several threads; every statement binds its values.
namespace velmora::host {

// A query value: no value when the key was absent from the request.
using QueryValue = std::optional<std::string>;

// The log tables and their value columns, in the order of Storage::add's values.
enum class LogKind {
    Practice, // software_variant, routine_id, routine_description, routine_category,
              // routine_time, routine_level, routine_type
    Score,    // software_variant, routine_id, score
    Rating,   // software_variant, type
    Email,    // email, accepted ("1" or "0")
};

// A practice log as the reports read it.
struct PracticeRow {
    UnixTime time = 0;
    std::string routineId;
    std::string description;
    std::string routineTime;
    std::string level;
};

// A score log as the reports read it.
struct ScoreRow {
    UnixTime time = 0;
    std::string routineId;
    std::string score;
};

// Where the host keeps its data.
struct StorageSettings {
    // A postgresql:// URL; empty for the SQLite file.
    std::string databaseUrl;
    // The SQLite file, used without a URL.
    std::string sqliteFile;
    // Database connections at most (PostgreSQL), one per worker thread.
    std::size_t connections = 1;
};

// A value bound to a statement parameter.
struct SqlValue {
    enum class Type { Null, Text, Integer, Blob };
    Type type = Type::Null;
    std::string bytes;
    std::int64_t integer = 0;

    static SqlValue text(const QueryValue& value) {
        return value ? SqlValue{Type::Text, *value, 0} : SqlValue{};
    }
    static SqlValue number(std::int64_t value) { return {Type::Integer, {}, value}; }
    static SqlValue blob(const std::string& value) { return {Type::Blob, value, 0}; }
};

// A result row: each column as text (a blob as its bytes), no value for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

// The statements of both backends, in the order of statementText.
enum class Statement {
    InsertPractice,
    InsertScore,
    InsertRating,
    InsertEmail,
    SelectPractice,
    SelectScores,
    SaveImage,
    SelectImage,
    DeleteImages,
    SelectDelivery,
    SaveDelivery,
    DeleteDeliveries,
};
constexpr int STATEMENT_COUNT = 12;

class Storage {
public:
    // Opens the database the settings name, creating or migrating its tables; no value and a
    // message on failure.
    static std::unique_ptr<Storage> open(const StorageSettings& settings, std::string& error);
    virtual ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Stores one log with its time, the raw query text and its values; false on failure.
    // Returns once the log is committed; logs arriving together share one transaction.
    bool add(LogKind kind, UnixTime time, const std::string& query,
             const std::vector<QueryValue>& values);

    // Practice and score logs of a variant with from <= time < to, oldest first; no value
    // when the database failed.
    std::optional<std::vector<PracticeRow>> practice(const std::string& variant, UnixTime from,
                                                     UnixTime to);
    std::optional<std::vector<ScoreRow>> scores(const std::string& variant, UnixTime from,
                                                UnixTime to);

    bool saveImage(const std::string& name, UnixTime created, const std::string& png);
    // False when the database failed; png has no value when there is no such image.
    bool image(const std::string& name, std::optional<std::string>& png);
    bool removeImagesBefore(UnixTime time);

    // Update deliveries per client address; no value (or false) when the database failed.
    std::optional<bool> wasDelivered(const std::string& address, const std::string& variant,
                                     const std::string& setVersion);
    bool markDelivered(const std::string& address, const std::string& variant,
                       const std::string& setVersion, UnixTime time);
    bool forgetDeliveries(const std::string& address);

    // The SQL of a statement, with "?" for each parameter in order.
    static const char* statementText(Statement statement);
    // The schema steps; step i brings a database from version i to i + 1. Each is written for
    // both backends: "{ID}" stands for the key column type, "{BLOB}" for the bytes type and
    // "{TEXT}" for the type of logged texts, which may hold any bytes.
    static const std::vector<std::string>& migrations();

protected:
    Storage() = default;

    // A log waiting for a writer thread.
    struct PendingLog {
        LogKind kind;
        UnixTime time;
        const std::string* query;
        const std::vector<QueryValue>* values;
        bool done = false;
        bool stored = false;
    };

    // Runs a statement; rows (when given) receive its result. False on failure.
    virtual bool run(Statement statement, const std::vector<SqlValue>& values,
                     std::vector<SqlRow>* rows) = 0;
    // Stores logs in one transaction; false when they are not stored.
    virtual bool writeLogs(const std::vector<PendingLog*>& logs) = 0;

    // The statement and values that store a log.
    static Statement insertStatement(const PendingLog& log);
    static std::vector<SqlValue> insertValues(const PendingLog& log);

    // Writer threads take the logs queued by add(); the backend starts them once it is open
    // and stops them before it closes.
    void startWriters(std::size_t count);
    void stopWriters();

private:
    void writeQueued();

    std::mutex _queueMutex;
    std::condition_variable _queued;
    std::condition_variable _written;
    std::deque<PendingLog*> _queue;
    bool _stopping = false;
    std::vector<std::thread> _writers;
};

} // namespace velmora::host
