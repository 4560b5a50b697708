/*
 * Holds the marker's letter and passes its tint on to whichever children can take one.
 */
#include "assets/fretBoard/NoteText.h"

#include "assets/fretBoard/ArtColors.h"
#include "assets/fretBoard/BoardText.h"

namespace velmora {

NoteText::NoteText() {
    setName(QStringLiteral("text"));
    _noteField = addChild(new BoardText(art::kMarkerLetter, 17, true, 28, Qt::AlignHCenter));
    _noteField->setName(QStringLiteral("noteField"));
    _noteField->setPos(0, 3);
}

void NoteText::setTint(std::optional<QColor> color) {
    _tint = color;
    // No early return for an equal tint, so repeating the call also reaches children added since.
    for (QGraphicsItem* child : children()) {
        if (auto* art = dynamic_cast<Tintable*>(child))
            art->setTint(color);
    }
}

} // namespace velmora
