#pragma once

#include "platform/DisplayObject.h"

namespace velmora {

// The lesson screen. Built once at the first content load; it registers the app font, fills
// the stage with black behind its children, lays itself out again on every resize and every
// LESSON, and asks for the current routine when it is first shown.
class MainScreen : public DisplayObject {
    Q_OBJECT

public:
    MainScreen();

protected:
    void onAddedToStage() override;

private:
    void layout();

    bool _shown = false;
};

} // namespace velmora
