/*
 * Stacks the letter part over the round background.
 */
#include "assets/fretBoard/Note.h"

#include "assets/fretBoard/NoteBck.h"
#include "assets/fretBoard/NoteText.h"

namespace velmora {

Note::Note() {
    _bck = addChild(new NoteBck);
    _text = addChild(new NoteText);
    // Centres the 28 px wide letter field on the marker's origin.
    _text->setPos(-14, -14);
}

BoardText* Note::noteField() const {
    return _text->noteField();
}

} // namespace velmora
