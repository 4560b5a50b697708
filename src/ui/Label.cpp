/*
 * Keeps a text item's look and behaviour in stored fields and reapplies them as a whole. Setters
 * for width and text go through applyFormat, those for typing and selection through
 * applyInteraction. Key presses are checked against the character list and the length limit before
 * the base class sees them, while text set by code passes neither check.
 */
#include "ui/Label.h"

#include "ui/UiTunables.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace velmora {

Label::Label(const QString& text, unsigned colour, int size, int fixedWidth, bool multiline,
             bool bold, const QString& alignment)
    : _size(size), _bold(bold), _multiline(multiline), _alignment(alignment),
      _fixedWidth(fixedWidth) {
    document()->setDocumentMargin(ui_config::kTextGutter);
    setTextColor(colour);
    applyFormat();
    applyInteraction();
    setText(text);
}

void Label::setText(const QString& text) {
    setPlainText(text);
    // The new text brings new blocks, which need the alignment set on them again.
    applyFormat();
}

void Label::setTextColor(unsigned colour) {
    // Bits above the low 24 are dropped, so 0xFF336699 gives the same colour as 0x336699.
    setDefaultTextColor(QColor::fromRgb(colour & 0xFFFFFFu));
}

double Label::width() const {
    return autoSize() ? boundingRect().width() : _fixedWidth;
}

void Label::setWidth(double width) {
    _fixedWidth = width;
    applyFormat();
}

double Label::measuredWidth() const {
    // The ideal width includes the margin on both sides: 54 with a margin of 2 leaves 50.
    return document()->idealWidth() - 2 * document()->documentMargin();
}

void Label::setInput(bool input) {
    _input = input;
    applyInteraction();
}

void Label::setSelectable(bool selectable) {
    _selectable = selectable;
    applyInteraction();
}

// In "0-9a" the first three characters form a range and the index jumps to "a", which is compared
// alone. A dash at the end, as in "a-", stands for itself.
bool Label::accepts(QChar c) const {
    if (_restrict.isEmpty())
        return true;
    for (qsizetype i = 0; i < _restrict.size(); ++i) {
        const QChar first = _restrict[i];
        if (i + 2 < _restrict.size() && _restrict[i + 1] == u'-') {
            if (c >= first && c <= _restrict[i + 2])
                return true;
            i += 2;
        } else if (c == first) {
            return true;
        }
    }
    return false;
}

void Label::keyPressEvent(QKeyEvent* event) {
    if (!_input) {
        // Ignoring the event lets it travel on to other handlers, while accepting it, as below,
        // swallows it.
        event->ignore();
        return;
    }
    if (!_multiline && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    int printable = 0;
    for (QChar c : typed) {
        // Control characters such as Backspace skip the checks and still reach the base class.
        if (!c.isPrint())
            continue;
        // One refused character drops the whole event, not just that character.
        if (!accepts(c)) {
            event->accept();
            return;
        }
        ++printable;
    }
    if (_maxChars > 0 && printable > 0) {
        const QTextCursor cursor = textCursor();
        const int selected = cursor.selectionEnd() - cursor.selectionStart();
        // Typing replaces the selection: with a limit of 5, five characters and two of them
        // selected, one more gives 5 - 2 + 1 = 4 and passes.
        if (toPlainText().size() - selected + printable > _maxChars) {
            event->accept();
            return;
        }
    }
    QGraphicsTextItem::keyPressEvent(event);
}

void Label::focusInEvent(QFocusEvent* event) {
    QGraphicsTextItem::focusInEvent(event);
    emit focusGained();
}

void Label::focusOutEvent(QFocusEvent* event) {
    QGraphicsTextItem::focusOutEvent(event);
    emit focusLost();
}

void Label::applyFormat() {
    QFont font(QString::fromLatin1(ui_config::kFontFamily));
    font.setPixelSize(_size);
    font.setBold(_bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    setFont(font);

    QTextOption option = document()->defaultTextOption();
    // Lines break only where the text has a line break, even at a fixed width.
    option.setWrapMode(QTextOption::NoWrap);
    // Any alignment text other than "left" or "right" means centred.
    Qt::Alignment align = Qt::AlignHCenter;
    if (_alignment == QLatin1String("left"))
        align = Qt::AlignLeft;
    else if (_alignment == QLatin1String("right"))
        align = Qt::AlignRight;
    option.setAlignment(align);
    document()->setDefaultTextOption(option);
    // Existing blocks keep their own alignment; give them the default one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = cursor.blockFormat();
        format.setAlignment(align);
        cursor.setBlockFormat(format);
    }
    // A text width of -1 removes the fixed width, so the item follows its text.
    setTextWidth(autoSize() ? -1 : _fixedWidth);
}

void Label::applyInteraction() {
    Qt::TextInteractionFlags flags = Qt::NoTextInteraction;
    // Input mode wins over selectable, as the editor flags already include selection.
    if (_input)
        flags = Qt::TextEditorInteraction;
    else if (_selectable)
        flags = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    setTextInteractionFlags(flags);
}

} // namespace velmora
