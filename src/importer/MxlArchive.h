#pragma once

#include "platform/Result.h"

#include <QByteArray>

namespace velmora::importer {

// The score inside a compressed MusicXML file (.mxl): the root file that its
// META-INF/container.xml names. Only those two entries are read, each at most
// kLargestFileBytes uncompressed, so a crafted archive cannot exhaust memory.
class MxlArchive {
public:
    MxlArchive() = delete;

    static Result<QByteArray> score(const QByteArray& archive);
};

} // namespace velmora::importer
