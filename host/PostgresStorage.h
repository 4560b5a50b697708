#pragma once

#include "Storage.h"

#include <condition_variable>
#include <mutex>
#include <vector>

struct pg_conn;

namespace velmora::host {

// The storage in a PostgreSQL database that several hosts may share: a pool of connections
// opened when needed, each with the statements prepared; a lost connection is opened anew.
class PostgresStorage : public Storage {
public:
    // Connects to the database of a postgresql:// URL and creates or migrates its tables; no
    // value and a message on failure.
    static std::unique_ptr<PostgresStorage> open(const std::string& url, std::size_t connections,
                                                 std::string& error);
    ~PostgresStorage() override;

protected:
    bool run(Statement statement, const std::vector<SqlValue>& values,
             std::vector<SqlRow>* rows) override;
    bool writeLogs(const std::vector<PendingLog*>& logs) override;

private:
    class Lease;

    PostgresStorage(std::string url, std::size_t connections);
    // A new connection, with every statement prepared unless told otherwise.
    pg_conn* connect(std::string& error, bool prepared = true);
    bool migrate(pg_conn* connection, std::string& error);
    pg_conn* acquire();
    // Returns a connection to the pool; a broken one is closed, with every idle one, since
    // they were most likely lost together.
    void release(pg_conn* connection);

    std::string _url;
    std::size_t _limit;
    std::mutex _mutex;
    std::condition_variable _released;
    std::vector<pg_conn*> _idle;
    std::size_t _open = 0;
    // Per statement, whether each parameter takes bytes (text or bytea) rather than a number.
    std::vector<std::vector<bool>> _bytesParameters;
};

} // namespace velmora::host
