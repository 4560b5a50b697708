#pragma once

#include <QGraphicsTextItem>
#include <QString>

namespace velmora {

// A text field in the application font. It is a QGraphicsTextItem, so every text-field
// property stays available. Font, size, bold and alignment are the field's default format and
// also apply to text set later. With a fixed width of 0 the field sizes itself to its text,
// anchored at its left edge.
class Label : public QGraphicsTextItem {
    Q_OBJECT

public:
    explicit Label(const QString& text = QString(), unsigned colour = 0xFFFFFF, int size = 18,
                   int fixedWidth = 0, bool multiline = false, bool bold = false,
                   const QString& alignment = QStringLiteral("center"));

    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    unsigned textColor() const { return defaultTextColor().rgb() & 0xFFFFFFu; }
    void setTextColor(unsigned colour);

    int size() const { return _size; }
    bool bold() const { return _bold; }
    bool multiline() const { return _multiline; }
    const QString& alignment() const { return _alignment; }

    // The field's width: the fixed width, or the text's when it sizes itself.
    double width() const;
    // 0 lets the field size itself to its text again.
    void setWidth(double width);
    bool autoSize() const { return _fixedWidth <= 0; }
    // Width of the text itself, without the field's gutters.
    double measuredWidth() const;
    double height() const { return boundingRect().height(); }

    // Input mode: the user may type into the field (and select its text).
    bool isInput() const { return _input; }
    void setInput(bool input);
    bool isSelectable() const { return _selectable; }
    void setSelectable(bool selectable);
    // Characters an input field accepts, as a list with ranges ("0-9", "a-zA-Z@."); empty
    // accepts everything.
    const QString& restrict() const { return _restrict; }
    void setRestrict(const QString& characters) { _restrict = characters; }
    bool accepts(QChar c) const;
    // The most characters an input field holds; 0 is no limit.
    int maxChars() const { return _maxChars; }
    void setMaxChars(int count) { _maxChars = count; }

signals:
    void focusGained();
    void focusLost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyFormat();
    void applyInteraction();

    int _size;
    bool _bold;
    bool _multiline;
    QString _alignment;
    double _fixedWidth;
    bool _input = false;
    bool _selectable = false;
    QString _restrict;
    int _maxChars = 0;
};

} // namespace velmora
