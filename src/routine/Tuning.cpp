/*
 * Turns two notations of a tuning, a dash-separated text and tablature elements, into one string
 * order. Numbers go through xmltext::wholeNumber, so an unreadable one becomes 0 instead of
 * stopping the read. A slot that gets no usable source keeps a default OpenString with an empty
 * step.
 */
#include "routine/Tuning.h"

#include "routine/NoteNames.h"
#include "routine/XmlText.h"

namespace velmora {

int OpenString::pitch() const {
    const std::optional<int> base = NoteNames::position(step);
    // A step without a table position counts as 0, leaving octave * 12 + alter.
    return octave * 12 + (base ? *base : 0) + alter;
}

Tuning TuningReader::fromText(const QString& text) {
    // An empty text still splits into one empty element, so the result has one empty string, not
    // none.
    const QStringList elements = text.split(QLatin1Char('-'));
    const int n = int(elements.size());
    Tuning tuning(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QString& e = elements[i];
        OpenString s;
        if (!e.isEmpty()) {
            s.step = e.left(1);
            if (e.size() > 1 && e[1] == QLatin1Char('#'))
                s.alter = 1;
            else if (e.size() > 1 && e[1] == QLatin1Char('b'))
                s.alter = -1;
            // For a lone "G" this reads the letter again, which is no number, so the octave is 0.
            s.octave = xmltext::wholeNumber(e.right(1));
        }
        // In "G3-D4-A4-E5" the last element has i = 3, so E5 goes to 4 - 1 - 3 = 0.
        tuning[std::size_t(n - 1 - i)] = s;
    }
    return tuning;
}

std::vector<pugi::xml_node> TuningReader::staffTunings(const pugi::xml_node& tablaturePart) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node measure : tablaturePart.children("measure"))
        for (pugi::xml_node attributes : measure.children("attributes"))
            for (pugi::xml_node details : attributes.children("staff-details"))
                for (pugi::xml_node st : details.children("staff-tuning"))
                    found.push_back(st);
    return found;
}

Tuning TuningReader::fromTablature(const pugi::xml_node& tablaturePart) {
    const std::vector<pugi::xml_node> lines = staffTunings(tablaturePart);
    const int n = int(lines.size());
    Tuning tuning(static_cast<std::size_t>(n));
    for (const pugi::xml_node& st : lines) {
        const int line = xmltext::wholeNumber(xmltext::attr(st, "line"));
        if (line < 1 || line > n)
            continue;
        OpenString s;
        s.step = xmltext::childText(st, "tuning-step");
        s.octave = xmltext::wholeNumber(xmltext::childText(st, "tuning-octave"));
        s.alter = xmltext::wholeNumber(xmltext::childText(st, "tuning-alter"));
        tuning[std::size_t(n - line)] = s;
    }
    return tuning;
}

} // namespace velmora
