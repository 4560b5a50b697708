#pragma once

#include <QString>

namespace velmora {

// The form of a host given from outside (command line, server answer): a host name or IPv4
// address, optionally ":" and a port from 1 to 65535; nothing that could add a path, a query
// or a scheme to a request address.
class HostAddress {
public:
    HostAddress() = delete;

    static bool isValid(const QString& text);
};

} // namespace velmora
