#pragma once

#include <string>
#include <vector>

// The PostgreSQL server of the tests: the one the test run started (VELMORA_TEST_POSTGRES names
// its state folder), or one started for this process and stopped when it exits. Its URL, or
// empty with the reason it could not start.
std::string testPostgresUrl(std::string& reason);

// A PostgreSQL server of a test's own (fast settings), stopped with the object; url() is
// empty with the reason when it could not start.
class OwnPostgresServer {
public:
    OwnPostgresServer();
    ~OwnPostgresServer();
    OwnPostgresServer(const OwnPostgresServer&) = delete;
    OwnPostgresServer& operator=(const OwnPostgresServer&) = delete;
    const std::string& url() const { return _url; }
    const std::string& reason() const { return _reason; }
    // Takes the server down at once and brings it up again with its data.
    void halt();
    void resume();

private:
    std::string _state;
    std::string _url;
    std::string _reason;
};

// A fresh database on that server, dropped with the object; url() is empty when there is none.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    const std::string& url() const { return _url; }
    const std::string& reason() const { return _reason; }

private:
    std::string _name;
    std::string _url;
    std::string _reason;
};

// Rows of a query, each a list of column texts ("NULL" for none); empty on failure.
std::vector<std::vector<std::string>> postgresRows(const std::string& url, const std::string& sql);
std::vector<std::vector<std::string>> sqliteRows(const std::string& file, const std::string& sql);
