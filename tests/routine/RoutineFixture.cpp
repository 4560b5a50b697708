#include "RoutineFixture.h"

#include <sstream>

namespace velmora::test {

std::string RoutineFixture::xml() const {
    std::ostringstream o;
    o << "<?xml version=\"1.0\"?><score-partwise><part-list/><part id=\"P1\">";
    for (std::size_t m = 0; m < measures.size(); ++m) {
        const FixtureMeasure& measure = measures[m];
        o << "<measure number=\"" << m + 1 << "\" width=\"" << measure.width << "\">";
        if (m == 0 || measure.clef || measure.time) {
            o << "<attributes>";
            if (m == 0)
                o << "<divisions>" << divisions << "</divisions><key><fifths>0</fifths></key>";
            if (m == 0 || measure.time)
                o << "<time><beats>" << beats << "</beats><beat-type>" << beatType
                  << "</beat-type></time>";
            if (m == 0 || measure.clef)
                o << "<clef><sign>G</sign><line>2</line></clef>";
            o << "</attributes>";
        }
        for (const FixtureNote& n : measure.notes) {
            o << "<note default-x=\"" << n.x << "\">";
            if (n.chord)
                o << "<chord/>";
            if (n.step.empty())
                o << (n.measureRest ? "<rest measure=\"yes\"/>" : "<rest/>");
            else {
                o << "<pitch><step>" << n.step << "</step>";
                if (n.alter != 0 || n.alterZero)
                    o << "<alter>" << n.alter << "</alter>";
                o << "<octave>" << n.octave << "</octave></pitch>";
            }
            o << "<duration>" << n.duration << "</duration>";
            if (n.tie == "start" || n.tie == "stop")
                o << "<tie type=\"" << n.tie << "\"/>";
            else if (n.tie == "stop start")
                o << "<tie type=\"stop\"/><tie type=\"start\"/>";
            o << "<type>quarter</type></note>";
        }
        o << "</measure>";
    }
    o << "</part>";
    if (tablature) {
        o << "<part id=\"P2\">";
        for (std::size_t m = 0; m < measures.size(); ++m) {
            o << "<measure number=\"" << m + 1 << "\">";
            if (m == 0) {
                o << "<attributes><staff-details><staff-lines>" << tuning.size()
                  << "</staff-lines>";
                for (std::size_t i = 0; i < tuning.size(); ++i) {
                    const std::string& t = tuning[i];
                    o << "<staff-tuning line=\"" << i + 1 << "\"><tuning-step>" << t[0]
                      << "</tuning-step>";
                    if (t.size() == 3)
                        o << "<tuning-alter>" << (t[1] == '#' ? 1 : -1) << "</tuning-alter>";
                    o << "<tuning-octave>" << t.back() << "</tuning-octave></staff-tuning>";
                }
                o << "</staff-details></attributes>";
            }
            for (const FixtureNote& n : measures[m].notes) {
                o << "<note>";
                if (n.chord)
                    o << "<chord/>";
                if (n.step.empty())
                    o << "<rest/>";
                else
                    o << "<pitch><step>" << n.step << "</step><octave>" << n.octave
                      << "</octave></pitch>";
                o << "<duration>" << n.duration << "</duration>";
                if (!n.step.empty())
                    o << "<notations><technical><string>" << n.string << "</string><fret>" << n.fret
                      << "</fret></technical></notations>";
                o << "</note>";
            }
            o << "</measure>";
        }
        o << "</part>";
    }
    o << "</score-partwise>";
    return o.str();
}

void RoutineFixture::load(pugi::xml_document& document) const {
    document.load_string(xml().c_str());
}

} // namespace velmora::test
