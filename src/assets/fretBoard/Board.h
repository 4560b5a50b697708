#pragma once

#include "assets/fretBoard/BoardStyle.h"
#include "platform/display/DisplayObject.h"

#include <array>

namespace velmora {

class BoardPicture;
class FirstPosition;
class Wire;

// The neck picture of one instrument, 200 px high: its picture (two for the banjo), the 25
// wires named "wire0" (the nut) to "wire24", and on bowed boards the firstPosition mark.
class Board : public DisplayObject {
    Q_OBJECT

public:
    static constexpr int kWireCount = 25;
    static constexpr double kHeight = 200;

    explicit Board(const BoardStyle& style);

    const BoardStyle& style() const { return _style; }
    Wire* wire(int n) const;
    int pictureCount() const;
    // Shows picture n (from 1).
    void showPicture(int n);
    int currentPicture() const { return _current; }
    // The first-position mark, or nullptr on a fretted board.
    FirstPosition* firstPosition() const { return _firstPosition; }

private:
    BoardStyle _style;
    std::array<BoardPicture*, 2> _pictures{};
    std::array<Wire*, kWireCount> _wires{};
    FirstPosition* _firstPosition = nullptr;
    int _current = 1;
};

} // namespace velmora
