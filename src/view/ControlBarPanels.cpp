#include "view/ControlBarPanels.h"

#include "view/CustomLessonEditor.h"
#include "view/LessonSelector.h"

namespace velmora {

ControlPanelFactory applicationPanels() {
    return [](ControlPanel panel, PanelCloseCallback close) -> DisplayObject* {
        switch (panel) {
        case ControlPanel::LessonSelector:
            return new LessonSelector(std::move(close));
        case ControlPanel::CustomLessonEditor:
            return new CustomLessonEditor(std::move(close));
        // Panels this build does not have yet; each one's own work connects it here.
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
