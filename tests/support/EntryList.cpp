/*
 * Parses inline XML into score entries and searches engraved staffs for glyphs and lines. The
 * searches walk the staff's children in order and return pointers into that list, so the staff
 * must outlive the results and stay unchanged.
 */
#include "EntryList.h"

namespace velmora::testing {

EntryList::EntryList(const char* xml) : _doc(std::make_shared<pugi::xml_document>()) {
    _ok = bool(_doc->load_string(xml));
    for (pugi::xml_node child : _doc->document_element().children()) {
        // Comments and text between elements are skipped; an element without startX gets 0. Each
        // entry holds a node handle into _doc, which therefore has to stay alive as long as the
        // entries are used.
        if (child.type() == pugi::node_element)
            _entries.append({child.attribute("startX").as_int(0), child});
    }
}

std::vector<const score::Glyph*> glyphs(const score::StaffLayout& staff, ScoreSymbol symbol) {
    std::vector<const score::Glyph*> out;
    for (const score::StaffChild& child : staff.children) {
        // Glyphs without art are left out here, whereas glyphOf and glyphNamed return them too.
        if (const auto* g = std::get_if<score::Glyph>(&child); g && g->symbol == symbol && g->art)
            out.push_back(g);
    }
    return out;
}

const score::Glyph* glyphOf(const score::StaffLayout& staff, int entry,
                            std::optional<ScoreSymbol> symbol) {
    for (const score::StaffChild& child : staff.children) {
        if (const auto* g = std::get_if<score::Glyph>(&child);
            g && g->entry == entry && (!symbol || g->symbol == *symbol))
            return g;
    }
    return nullptr;
}

const score::Glyph* glyphNamed(const score::StaffLayout& staff, const QString& name) {
    for (const score::StaffChild& child : staff.children) {
        if (const auto* g = std::get_if<score::Glyph>(&child); g && g->name == name)
            return g;
    }
    return nullptr;
}

std::vector<const score::StaffLine*> staffLines(const score::StaffLayout& staff) {
    std::vector<const score::StaffLine*> out;
    for (const score::StaffChild& child : staff.children) {
        if (const auto* l = std::get_if<score::StaffLine>(&child))
            out.push_back(l);
    }
    return out;
}

} // namespace velmora::testing
