#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

class BoardText;
class NoteBck;
class NoteText;

// The note marker of the fingerboard, centred on its origin: the round background bck and,
// above it, text with the text field noteField.
class Note : public DisplayObject {
    Q_OBJECT

public:
    Note();

    NoteBck* bck() const { return _bck; }
    NoteText* text() const { return _text; }
    BoardText* noteField() const;

private:
    NoteBck* _bck;
    NoteText* _text;
};

} // namespace velmora
