#include "view/ControlBarPanels.h"

#include "view/AboutPanel.h"
#include "view/AudioTutorialPanel.h"
#include "view/CustomLessonEditor.h"
#include "view/LessonSelector.h"
#include "view/RatePrompt.h"
#include "view/ReportsPanel.h"

namespace velmora {

ControlPanelFactory applicationPanels() {
    return [](ControlPanel panel, PanelCloseCallback close) -> DisplayObject* {
        switch (panel) {
        case ControlPanel::LessonSelector:
            return new LessonSelector(std::move(close));
        case ControlPanel::About:
            return new AboutPanel;
        case ControlPanel::AudioTutorial:
            return new AudioTutorialPanel;
        case ControlPanel::Reports:
            return new ReportsPanel;
        case ControlPanel::RatePrompt:
            return new RatePrompt;
        case ControlPanel::CustomLessonEditor:
            return new CustomLessonEditor(std::move(close));
        // Panels this build does not have yet; each one's own work connects it here.
        case ControlPanel::Metronome:
        case ControlPanel::TimingTest:
        case ControlPanel::Tuner:
        case ControlPanel::Settings:
        case ControlPanel::Tuning:
            break;
        }
        return nullptr;
    };
}

} // namespace velmora
