#pragma once

#include "platform/display/DisplayObject.h"

namespace velmora {

class BoardText;

// A fret number above the board, centred on its origin; its text field is textField.
class FretNo : public DisplayObject {
    Q_OBJECT

public:
    FretNo();

    BoardText* textField() const { return _textField; }

private:
    BoardText* _textField;
};

} // namespace velmora
