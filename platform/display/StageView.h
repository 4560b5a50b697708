#pragma once

#include <QGraphicsView>

namespace velmora {

class Stage;

// The one window: shows the stage 1:1 from its top-left corner on black, without scroll bars
// or scaling, and keeps the stage's size equal to its own.
class StageView : public QGraphicsView {
    Q_OBJECT

public:
    explicit StageView(Stage& stage, QWidget* parent = nullptr);

    // The first window's size: the default when the screen's available area holds it,
    // otherwise as much of it as fits with the window's frame.
    static QSize firstSize(QSize available);
    // Takes firstSize of the screen the window opens on.
    void fitToScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Stage& _stage;
};

} // namespace velmora
