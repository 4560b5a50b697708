#include "view/ControlBarPanels.h"

namespace velmora {

ControlPanelFactory applicationPanels() {
    return [](ControlPanel panel, PanelCloseCallback) -> DisplayObject* {
        switch (panel) {
        // No panel of the bar is part of this build yet; each one's own work connects it here.
        case ControlPanel::LessonSelector:
        case ControlPanel::CustomLessonEditor:
        case ControlPanel::Metronome:
        case ControlPanel::TimingTest:
        case ControlPanel::Tuner:
        case ControlPanel::Settings:
        case ControlPanel::About:
        case ControlPanel::AudioTutorial:
        case ControlPanel::Reports:
        case ControlPanel::RatePrompt:
        case ControlPanel::Tuning:
            break;
        }
        return nullptr;
    };
}

} // namespace velmora
