#include "HostProcess.h"

#include <cairo.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

extern char** environ;

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "velmora-host-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
        _path = pattern;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!_path.empty()) {
        fs::remove_all(_path, ec);
    }
}

void TempDir::write(const std::string& relative, const std::string& bytes) const {
    const fs::path file = _path / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

HostProcess::HostProcess(const std::vector<std::string>& arguments) {
    int output[2];
    if (pipe(output) != 0) {
        return;
    }
    char pattern[] = "/tmp/velmora-host-stderr-XXXXXX";
    const int errorFd = mkstemp(pattern);
    _stderrFile = pattern;

    std::vector<std::string> argv = {VELMORA_HOST_BINARY, "--port", "0"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);

    std::vector<std::string> environment = {"TZ=UTC"};
    for (char** e = environ; *e; ++e) {
        if (std::string_view(*e).rfind("TZ=", 0) != 0) {
            environment.emplace_back(*e);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const int spawned = posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    close(errorFd);
    if (spawned != 0) {
        _pid = -1;
        close(output[0]);
        return;
    }

    // The first line on stdout is the port.
    std::string line;
    pollfd waitFor{output[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&waitFor, 1, 10000) > 0) {
        char buffer[64];
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(output[0]);
    _port = std::atoi(line.c_str());
    if (_port > 0) {
        _client = std::make_unique<httplib::Client>("127.0.0.1", _port);
        _client->set_connection_timeout(5);
        _client->set_tcp_nodelay(true);
        _client->set_read_timeout(10);
    }
}

HostProcess::~HostProcess() {
    stop();
    std::error_code ec;
    fs::remove(_stderrFile, ec);
}

httplib::Result HostProcess::get(const std::string& pathAndQuery) {
    return _client->Get(pathAndQuery.c_str());
}

int HostProcess::stop() {
    if (_client) {
        _client->stop();
        _client.reset();
    }
    if (_pid <= 0) {
        return -1;
    }
    ::kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void HostProcess::kill() {
    if (_pid <= 0) {
        return;
    }
    ::kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
}

std::string HostProcess::errorOutput() const {
    std::ifstream in(_stderrFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < text.size()) {
        const auto end = text.find('\n', from);
        if (end == std::string::npos) {
            out.push_back(text.substr(from));
            break;
        }
        out.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

std::map<std::string, std::string> zipEntries(const std::string& bytes) {
    std::map<std::string, std::string> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return entries;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string content(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file) {
            zip_fread(file, content.data(), stat.size);
            zip_fclose(file);
        }
        entries[stat.name] = content;
    }
    zip_close(archive);
    return entries;
}

std::pair<int, int> pngSize(const std::string& bytes) {
    struct Reader {
        const std::string* bytes;
        std::size_t offset = 0;
    } reader{&bytes};
    const auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        if (r->offset + length > r->bytes->size()) {
            return CAIRO_STATUS_READ_ERROR;
        }
        std::copy_n(r->bytes->data() + r->offset, length, data);
        r->offset += length;
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read, &reader);
    std::pair<int, int> size{0, 0};
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        size = {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    }
    cairo_surface_destroy(surface);
    return size;
}
