// Every routine of the content folder, read as the player reads it and engraved: the staves
// keep apart, every note is drawn where its pitch and string say, and labels sit on lines.
#include "engraving/ScoreEngraver.h"
#include "routine/RoutineProcessor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace velmora {
namespace {

QStringList routineFiles() {
    QStringList files;
    QDirIterator it(QStringLiteral(VELMORA_CONTENT_DIR), {QStringLiteral("*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/violin/")) &&
            !path.endsWith(QLatin1String("lessons.xml")))
            files << path;
    }
    files.sort();
    return files;
}

TEST(SampleRoutines, EngraveCleanly) {
    const QStringList files = routineFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
        for (const char* invert : {"", "1"}) {
            RoutineOptions options;
            options.invertStrings = QString::fromLatin1(invert);
            const Result<ProcessedRoutine> routine = RoutineProcessor::process(doc, options, 80);
            ASSERT_TRUE(routine.ok());
            const RoutineScore& score = routine.value().score;
            score::EngraveOptions engrave;
            engrave.stringsNo = score.stringsNo;
            engrave.stringOffset = score.stringOffset;
            score::StemMemory stem;
            const score::ScoreLayout layout =
                score::ScoreEngraver(engrave).engrave(score.scoreXML, stem);

            // Stacked: the notation staff's top at the holder's top, the tablature staff
            // under its lowest element.
            const double notationTop = layout.notation.y + layout.notation.box.top();
            EXPECT_GE(notationTop, 0);
            EXPECT_LT(notationTop, 1);
            EXPECT_GE(layout.tablature.y + layout.tablature.box.top(),
                      layout.notation.y + layout.notation.box.bottom() - 1e-9);

            int heads = 0;
            int labels = 0;
            for (const score::StaffChild& child : layout.notation.children) {
                const auto* glyph = std::get_if<score::Glyph>(&child);
                // Tuplet numbers are tagged with their group's first note but are no head.
                if (!glyph || glyph->entry < 0 || glyph->symbol == ScoreSymbol::TupletNumber)
                    continue;
                const pugi::xml_node note = score.scoreXML[glyph->entry].xml;
                ASSERT_STREQ(note.name(), "note");
                if (note.child("rest"))
                    continue;
                ++heads;
                // Heads on lines and spaces (4 px steps), within a few ledger lines.
                EXPECT_EQ(std::fmod(glyph->pos.y(), 4.0), 0.0);
                EXPECT_GT(glyph->pos.y(), -40);
                EXPECT_LT(glyph->pos.y(), 80);
            }
            for (const score::StaffChild& child : layout.tablature.children) {
                const auto* glyph = std::get_if<score::Glyph>(&child);
                if (!glyph || !glyph->name.startsWith(QLatin1String("note")))
                    continue;
                ++labels;
                // On a string line, and never the "no fingering" mark for a file fingering.
                const double y = glyph->pos.y();
                EXPECT_EQ(std::fmod(y, 8.0), 0.0);
                EXPECT_LE(y, 8 * (score.stringsNo - 1));
                EXPECT_NE(glyph->text, QStringLiteral("^"));
            }
            EXPECT_GT(heads, 0);
            EXPECT_GT(labels, 0);
            EXPECT_LE(labels, heads); // tied notes carry none
        }
    }
}

} // namespace
} // namespace velmora
