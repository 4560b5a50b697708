#include "engraving/ScoreFont.h"

#include "engraving/ScoreArtTunables.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

using namespace score_art;

ScoreFont& ScoreFont::instance() {
    static ScoreFont font;
    return font;
}

ScoreFont::ScoreFont()
    : _music(findEngravingFont(), kEngravingPixelSize, QFont::PreferNoHinting),
      _text(QString::fromLatin1(kTextFontRegular), kTabTextPixelSize, QFont::PreferNoHinting),
      _textBold(QString::fromLatin1(kTextFontBold), kTabTextPixelSize, QFont::PreferNoHinting) {}

QString ScoreFont::findEngravingFont() {
    // The folder pattern has one wildcard: the installed lilypond version.
    const QString pattern = QString::fromLatin1(kEngravingFontGlob);
    const qsizetype star = pattern.indexOf(u'*');
    const QDir base(pattern.left(star));
    const QString rest = pattern.mid(star + 1);
    QStringList versions = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::reverse(versions.begin(), versions.end()); // newest first
    for (const QString& version : versions) {
        const QString file =
            base.filePath(version) + rest + u'/' + QString::fromLatin1(kEngravingFontFile);
        if (QFileInfo::exists(file))
            return file;
    }
    return QString();
}

QPainterPath ScoreFont::musicGlyph(char32_t codePoint) const {
    if (!_music.isValid())
        return {};
    const QString text = QString::fromUcs4(&codePoint, 1);
    const QList<quint32> glyphs = _music.glyphIndexesForString(text);
    if (glyphs.isEmpty() || glyphs.first() == 0)
        return {};
    return _music.pathForGlyph(glyphs.first());
}

QPainterPath ScoreFont::layout(const QRawFont& font, const QString& text) {
    QPainterPath path;
    if (!font.isValid() || text.isEmpty())
        return path;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances.value(i);
    }
    return path;
}

QPainterPath ScoreFont::text(const QString& text, double pixelSize, bool bold) const {
    QRawFont font = bold ? _textBold : _text;
    if (!font.isValid())
        return {};
    font.setPixelSize(pixelSize);
    return layout(font, text);
}

QPainterPath ScoreFont::musicText(const QString& digits) const {
    return layout(_music, digits);
}

} // namespace velmora
