#include "TestPostgres.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <libpq-fe.h>
#include <mutex>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    std::string out = text.str();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

std::string runScript(const std::string& verb, const fs::path& state) {
    return "bash '" VELMORA_SOURCE_DIR "/scripts/postgres-cluster.sh' " + verb + " '" +
           state.string() + "'";
}

fs::path ownState;

void stopOwnServer() {
    [[maybe_unused]] const int status = std::system(runScript("stop", ownState).c_str());
    std::error_code ec;
    fs::remove_all(ownState, ec);
}

bool execute(PGconn* connection, const std::string& sql) {
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return ok;
}

// A binary column as text: integers in decimal, everything else as its bytes.
std::string binaryText(const PGresult* result, int row, int column) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column));
    const int length = PQgetlength(result, row, column);
    const Oid type = PQftype(result, column);
    if ((type == 20 && length == 8) || (type == 23 && length == 4)) {
        std::uint64_t value = 0;
        for (int i = 0; i < length; ++i) {
            value = (value << 8) | bytes[i];
        }
        return std::to_string(length == 8 ? static_cast<std::int64_t>(value)
                                          : static_cast<std::int32_t>(value));
    }
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

} // namespace

std::string testPostgresUrl(std::string& reason) {
    static std::once_flag started;
    static fs::path state;
    std::call_once(started, [] {
        if (const char* shared = std::getenv("VELMORA_TEST_POSTGRES"); shared && *shared) {
            state = shared;
            return;
        }
        ownState = fs::temp_directory_path() / ("velmora-pg-state-" + std::to_string(getpid()));
        state = ownState;
        if (std::system((runScript("start", state) + " fast").c_str()) == 0) {
            std::atexit(stopOwnServer);
        }
    });
    const std::string url = fileText(state / "url");
    if (url.empty()) {
        reason = "PostgreSQL could not be started, so its cases are skipped: " +
                 (fs::exists(state / "error") ? fileText(state / "error")
                                              : "no server in " + state.string());
    }
    return url;
}

TestDatabase::TestDatabase() {
    const std::string server = testPostgresUrl(_reason);
    if (server.empty()) {
        return;
    }
    static std::atomic<int> counter{0};
    _name = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    PGconn* admin = PQconnectdb(server.c_str());
    if (PQstatus(admin) == CONNECTION_OK && execute(admin, "DROP DATABASE IF EXISTS " + _name) &&
        execute(admin, "CREATE DATABASE " + _name)) {
        const auto at = server.find("@/velmora?");
        _url = server.substr(0, at) + "@/" + _name + server.substr(at + 9);
    } else {
        _reason = "PostgreSQL is there but cannot create a database: " +
                  std::string(PQerrorMessage(admin));
    }
    PQfinish(admin);
}

TestDatabase::~TestDatabase() {
    if (_url.empty()) {
        return;
    }
    std::string reason;
    PGconn* admin = PQconnectdb(testPostgresUrl(reason).c_str());
    if (PQstatus(admin) == CONNECTION_OK) {
        execute(admin, "DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
    }
    PQfinish(admin);
}

std::vector<std::vector<std::string>> postgresRows(const std::string& url, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    PGconn* connection = PQconnectdb(url.c_str());
    if (PQstatus(connection) == CONNECTION_OK) {
        // Binary results: logged texts are bytes (bytea), shown as they are.
        PGresult* result =
            PQexecParams(connection, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1);
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            for (int r = 0; r < PQntuples(result); ++r) {
                std::vector<std::string> row;
                for (int c = 0; c < PQnfields(result); ++c) {
                    row.push_back(PQgetisnull(result, r, c) ? "NULL" : binaryText(result, r, c));
                }
                out.push_back(row);
            }
        }
        PQclear(result);
    }
    PQfinish(connection);
    return out;
}

std::vector<std::vector<std::string>> sqliteRows(const std::string& file, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = sqlite3_column_text(statement, c);
                row.push_back(text ? std::string(reinterpret_cast<const char*>(text),
                                                 sqlite3_column_bytes(statement, c))
                                   : "NULL");
            }
            out.push_back(row);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

OwnPostgresServer::OwnPostgresServer() {
    static std::atomic<int> counter{0};
    _state = (fs::temp_directory_path() /
              ("velmora-pg-own-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                 .string();
    [[maybe_unused]] const int status = std::system((runScript("start", _state) + " fast").c_str());
    _url = fileText(fs::path(_state) / "url");
    if (_url.empty()) {
        _reason = "PostgreSQL could not be started, so its cases are skipped: " +
                  fileText(fs::path(_state) / "error");
    }
}

OwnPostgresServer::~OwnPostgresServer() {
    [[maybe_unused]] const int status = std::system(runScript("stop", _state).c_str());
    std::error_code ec;
    fs::remove_all(_state, ec);
}

void OwnPostgresServer::halt() {
    [[maybe_unused]] const int status = std::system(runScript("halt", _state).c_str());
}

void OwnPostgresServer::resume() {
    [[maybe_unused]] const int status = std::system(runScript("resume", _state).c_str());
}
