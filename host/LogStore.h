#pragma once

#include "Calendar.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The host's SQLite database: logs as received, report images and update deliveries.
// Safe to use from several threads; every statement binds its values.
namespace velmora::host {

// A query value: no value when the key was absent from the request.
using QueryValue = std::optional<std::string>;

// The log tables and their value columns, in the order of LogStore::add's values.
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

class LogStore {
public:
    // Opens (creating when needed) the database file; no value and a message on failure.
    static std::unique_ptr<LogStore> open(const std::string& path, std::string& error);
    ~LogStore();
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;

    // Stores one log with its time, the raw query text and its values; false on failure.
    // Returns once the log is committed; logs arriving together share one transaction.
    bool add(LogKind kind, UnixTime time, const std::string& query,
             const std::vector<QueryValue>& values);

    // Practice and score logs of a variant with from <= time < to, oldest first.
    std::vector<PracticeRow> practice(const std::string& variant, UnixTime from, UnixTime to);
    std::vector<ScoreRow> scores(const std::string& variant, UnixTime from, UnixTime to);

    bool saveImage(const std::string& name, UnixTime created, const std::string& png);
    std::optional<std::string> image(const std::string& name);
    void removeImagesBefore(UnixTime time);

    // Update deliveries per client address.
    bool wasDelivered(const std::string& address, const std::string& variant,
                      const std::string& setVersion);
    void markDelivered(const std::string& address, const std::string& variant,
                       const std::string& setVersion, UnixTime time);
    void forgetDeliveries(const std::string& address);

private:
    // A log waiting for the writer thread.
    struct Pending {
        LogKind kind;
        UnixTime time;
        const std::string* query;
        const std::vector<QueryValue>* values;
        bool done = false;
        bool stored = false;
    };

    explicit LogStore(sqlite3* db);
    sqlite3_stmt* prepare(const char* sql);
    void writeLogs();
    bool insert(const Pending& log);

    sqlite3* _db = nullptr;
    std::mutex _mutex;
    std::mutex _queueMutex;
    std::condition_variable _queued;
    std::condition_variable _written;
    std::deque<Pending*> _queue;
    bool _stopping = false;
    std::thread _writer;
    std::vector<sqlite3_stmt*> _statements;
    sqlite3_stmt* _insert[4] = {};
    sqlite3_stmt* _selectPractice = nullptr;
    sqlite3_stmt* _selectScores = nullptr;
    sqlite3_stmt* _insertImage = nullptr;
    sqlite3_stmt* _selectImage = nullptr;
    sqlite3_stmt* _deleteImages = nullptr;
    sqlite3_stmt* _selectDelivery = nullptr;
    sqlite3_stmt* _insertDelivery = nullptr;
    sqlite3_stmt* _deleteDeliveries = nullptr;
};

} // namespace velmora::host
