#include "view/ControlBarPanels.h"

#include "view/CustomLessonEditor.h"
#include "view/LessonSelector.h"
#include "view/TimingTestPanel.h"
#include "view/TunerPanel.h"

namespace velmora {

ControlPanelFactory applicationPanels() {
    return [](ControlPanel panel, PanelCloseCallback close) -> DisplayObject* {
        switch (panel) {
        case ControlPanel::LessonSelector:
            return new LessonSelector(std::move(close));
        case ControlPanel::TimingTest:
            return new TimingTestPanel;
        case ControlPanel::Tuner:
            return new TunerPanel;
        case ControlPanel::CustomLessonEditor:
            return new CustomLessonEditor(std::move(close));
        // Panels this build does not have yet; each one's own work connects it here.
        case ControlPanel::Metronome:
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
