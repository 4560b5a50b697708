#pragma once

#include "engraving/ScorePrimitives.h"
#include "model/ScoreEntry.h"

#include <QList>

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace velmora::testing {

// A score entry list written inline: the children of one root element, each carrying its
// entry's startX as an attribute (the views ignore it).
class EntryList {
public:
    explicit EntryList(const char* xml);

    const QList<ScoreEntry>& entries() const { return _entries; }
    std::shared_ptr<pugi::xml_document> document() const { return _doc; }
    bool ok() const { return _ok; }

private:
    std::shared_ptr<pugi::xml_document> _doc;
    QList<ScoreEntry> _entries;
    bool _ok = false;
};

// Glyph lookups in an engraved staff.
std::vector<const score::Glyph*> glyphs(const score::StaffLayout& staff, ScoreSymbol symbol);
const score::Glyph* glyphOf(const score::StaffLayout& staff, int entry,
                            std::optional<ScoreSymbol> symbol = std::nullopt);
const score::Glyph* glyphNamed(const score::StaffLayout& staff, const QString& name);
std::vector<const score::StaffLine*> staffLines(const score::StaffLayout& staff);

} // namespace velmora::testing
