#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace velmora {

// The fonts the score is drawn from: Emmentaler for music symbols (one em = the staff height)
// and PT Sans for tablature texts. Loaded once from the system's font files; a missing file
// leaves that font invalid and its paths empty.
class ScoreFont {
public:
    static ScoreFont& instance();

    bool isValid() const { return _music.isValid() && _text.isValid(); }

    // Outline of one engraving-font code point, origin at the glyph's origin (baseline).
    QPainterPath musicGlyph(char32_t codePoint) const;
    // Outline of a text laid out from x = 0 on the baseline y = 0.
    QPainterPath text(const QString& text, double pixelSize, bool bold) const;
    // Outline of digits drawn from the engraving font (time signatures).
    QPainterPath musicText(const QString& digits) const;

private:
    ScoreFont();
    static QString findEngravingFont();
    static QPainterPath layout(const QRawFont& font, const QString& text);

    QRawFont _music;
    QRawFont _text;
    QRawFont _textBold;
};

} // namespace velmora
