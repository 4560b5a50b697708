#pragma once

#include "assets/fretBoard/Tintable.h"
#include "platform/display/DisplayObject.h"

namespace velmora {

class BoardText;

// The letter part of a note marker: the text field noteField and, once a sign is added, the
// sharp or flat symbol. A tint recolours all of them.
class NoteText : public DisplayObject, public Tintable {
    Q_OBJECT

public:
    NoteText();

    BoardText* noteField() const { return _noteField; }
    void setTint(std::optional<QColor> color) override;
    std::optional<QColor> tint() const override { return _tint; }

private:
    BoardText* _noteField;
    std::optional<QColor> _tint;
};

} // namespace velmora
