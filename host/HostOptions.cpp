#include "HostOptions.h"

#include <charconv>
#include <string_view>

#ifndef VELMORA_HOST_CONTENT_DIR
#define VELMORA_HOST_CONTENT_DIR "content"
#endif
#ifndef VELMORA_HOST_CONFIG_FILE
#define VELMORA_HOST_CONFIG_FILE "host/config/violin.json"
#endif
#ifndef VELMORA_HOST_RESOURCE_DIR
#define VELMORA_HOST_RESOURCE_DIR "host/resources"
#endif

#ifndef VELMORA_HOST_VERSION
#define VELMORA_HOST_VERSION "0"
#endif

namespace velmora::host {

std::string hostVersion() {
    return "velmora-host " VELMORA_HOST_VERSION "\n";
}

std::string hostUsage() {
    return "usage: velmora-host --port N --data DIR [--content DIR] [--config FILE]\n"
           "                    [--bind ADDRESS] [--resources DIR] [--fixed-time TIME]\n"
           "       velmora-host --help | --version\n"
           "  --port N          port to listen on; 0 picks a free one, printed as the first\n"
           "                    line on stdout\n"
           "  --data DIR        folder of the database (created when missing)\n"
           "  --content DIR     content folder with packs/ and updates/ "
           "(default: " VELMORA_HOST_CONTENT_DIR ")\n"
           "  --config FILE     variant configuration (default: " VELMORA_HOST_CONFIG_FILE ")\n"
           "  --bind ADDRESS    address to listen on (default: 127.0.0.1)\n"
           "  --resources DIR   web pages and media (default: " VELMORA_HOST_RESOURCE_DIR ")\n"
           "  --fixed-time TIME answer as if it were TIME (YYYY-MM-DDTHH:MM:SSZ or Unix seconds)\n";
}

std::optional<HostOptions> parseHostOptions(int argc, const char* const* argv, std::string& error) {
    HostOptions options;
    options.content = VELMORA_HOST_CONTENT_DIR;
    options.config = VELMORA_HOST_CONFIG_FILE;
    options.resources = VELMORA_HOST_RESOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        if (name == "--version") {
            options.version = true;
            return options;
        }
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (name == "--port") {
            int port = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec != std::errc() || end != value.data() + value.size() || port < 0 ||
                port > 65535) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
            options.port = port;
        } else if (name == "--bind") {
            options.bind = value;
        } else if (name == "--data") {
            options.data = value;
        } else if (name == "--content") {
            options.content = value;
        } else if (name == "--config") {
            options.config = value;
        } else if (name == "--resources") {
            options.resources = value;
        } else if (name == "--fixed-time") {
            options.fixedTime = parseTimestamp(value);
            if (!options.fixedTime) {
                error = "--fixed-time needs YYYY-MM-DDTHH:MM:SSZ or Unix seconds";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + std::string(name);
            return std::nullopt;
        }
    }
    if (options.port < 0) {
        error = "--port is required";
        return std::nullopt;
    }
    if (options.data.empty()) {
        error = "--data is required";
        return std::nullopt;
    }
    return options;
}

} // namespace velmora::host
