#pragma once

#include "Storage.h"

#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora::host {

// The storage in one SQLite file (WAL): one connection, one writer thread.
class SqliteStorage : public Storage {
public:
    // Opens (creating when needed) the database file; no value and a message on failure.
    static std::unique_ptr<SqliteStorage> open(const std::string& path, std::string& error);
    ~SqliteStorage() override;

protected:
    bool run(Statement statement, const std::vector<SqlValue>& values,
             std::vector<SqlRow>* rows) override;
    bool writeLogs(const std::vector<PendingLog*>& logs) override;

private:
    explicit SqliteStorage(sqlite3* db);
    bool migrate(std::string& error);
    bool step(Statement statement, const std::vector<SqlValue>& values, std::vector<SqlRow>* rows);

    sqlite3* _db = nullptr;
    std::mutex _mutex;
    sqlite3_stmt* _statements[STATEMENT_COUNT] = {};
};

} // namespace velmora::host
