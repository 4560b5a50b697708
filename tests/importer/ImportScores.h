#pragma once

// Small scores written by hand for the importer's tests, and the routine's notes read back.
#include "QtPrinters.h"
#include "importer/ScoreImport.h"
#include "routine/RoutineChecker.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace velmora {

inline QString note(const char* step, int octave, int duration, const char* type,
                    const char* extra = "", int alter = 0) {
    return QStringLiteral("<note>%1<pitch><step>%2</step>%3<octave>%4</octave></pitch>"
                          "<duration>%5</duration><voice>1</voice><type>%6</type></note>")
        .arg(QString::fromLatin1(extra), QString::fromLatin1(step),
             alter ? QStringLiteral("<alter>%1</alter>").arg(alter) : QString())
        .arg(octave)
        .arg(duration)
        .arg(QString::fromLatin1(type));
}

// A one-part score in 4/4 at one division per quarter; extraParts go after the first.
inline QByteArray score(const QStringList& measures, const QString& firstAttributes = QString(),
                        const QString& head = QString()) {
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><score-partwise version=\"4.0\">%1"
                                 "<part-list><score-part id=\"P1\"><part-name>Violin</part-name>"
                                 "</score-part></part-list><part id=\"P1\">")
                      .arg(head);
    for (int i = 0; i < measures.size(); ++i) {
        xml += QStringLiteral("<measure number=\"%1\">").arg(i + 1);
        if (i == 0)
            xml += QStringLiteral("<attributes><divisions>1</divisions><key><fifths>0</fifths>"
                                  "</key><time><beats>4</beats><beat-type>4</beat-type></time>"
                                  "<clef><sign>G</sign><line>2</line></clef>%1</attributes>")
                       .arg(firstAttributes);
        xml += measures[i] + QStringLiteral("</measure>");
    }
    return (xml + QStringLiteral("</part></score-partwise>")).toUtf8();
}

// The piece as one routine (a failure when it cannot be imported or needs several).
inline Result<ImportedRoutine> convert(const QByteArray& bytes,
                                       const QString& name = "piece.musicxml") {
    const Result<ImportedLesson> lesson = ScoreImport::importBytes(bytes, name, {});
    if (!lesson)
        return Result<ImportedRoutine>::failure(lesson.error());
    if (lesson.value().routines.size() != 1)
        return Result<ImportedRoutine>::failure(
            QStringLiteral("%1 routines").arg(lesson.value().routines.size()));
    return Result<ImportedRoutine>::success(lesson.value().routines.front());
}
// The routine's notation notes as "E4/2:0" (name/string:fret, a double sharp "##") or "r"
// with its duration, a tied note with "~".
inline QStringList notesOf(const ImportedRoutine& r) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(r.xml.toUtf8().constData()));
    QStringList out;
    auto parts = doc.child("score-partwise").children("part");
    auto it = parts.begin();
    const pugi::xml_node notation = *it++;
    const pugi::xml_node tab = *it;
    auto tabNotes = tab.select_nodes("measure/note");
    std::size_t k = 0;
    for (const pugi::xpath_node& n : notation.select_nodes("measure/note")) {
        const pugi::xml_node t = tabNotes[k++].node();
        if (n.node().child("rest")) {
            out << QStringLiteral("r%1").arg(n.node().child("duration").text().as_int());
            continue;
        }
        const pugi::xml_node p = n.node().child("pitch");
        out << QStringLiteral("%1%2%3/%4:%5%6")
                   .arg(QString::fromUtf8(p.child_value("step")))
                   .arg(QStringList{"bb", "b", "", "#", "##"}.value(
                       p.child("alter").text().as_int() + 2, QStringLiteral("?")))
                   .arg(p.child("octave").text().as_int())
                   .arg(t.child("notations").child("technical").child("string").text().as_int())
                   .arg(t.child("notations").child("technical").child("fret").text().as_int())
                   .arg(n.node().child("tie") ? QStringLiteral("~") : QString());
    }
    return out;
}

// The routine passes the checker at its own fret limit.
inline void expectPlayable(const ImportedRoutine& routine) {
    pugi::xml_document doc;
    doc.load_string(routine.xml.toUtf8().constData());
    RoutineOptions own;
    own.fretlimit = QString::number(routine.fretlimit);
    EXPECT_EQ(RoutineChecker::check(doc, own), QStringList());
}

} // namespace velmora
