#include "importer/Transposition.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace velmora::importer {

namespace {

// A whole number of the element's text; 0 when it is none (or absurdly large).
int wholeOf(const pugi::xml_node& node, const char* name) {
    bool ok = false;
    const double d = QString::fromUtf8(node.child_value(name)).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    return int(std::lround(std::clamp(d, -96.0, 96.0)));
}

} // namespace

std::optional<Transposition> Transposition::of(const pugi::xml_node& attributes) {
    for (pugi::xml_node t : attributes.children("transpose")) {
        if (t.attribute("number") && t.attribute("number").as_int() != 1)
            continue;
        const int total = wholeOf(t, "chromatic") + 12 * wholeOf(t, "octave-change");
        return Transposition{total / 12, total % 12};
    }
    return std::nullopt;
}

} // namespace velmora::importer
