#include "view/ControlBarPanels.h"

#include "controller/PlayerController.h"
#include "view/AboutPanel.h"
#include "view/AudioTutorialPanel.h"
#include "view/CustomLessonEditor.h"
#include "view/LessonSelector.h"
#include "view/MetronomePanel.h"
#include "view/RatePrompt.h"
#include "view/ReportsPanel.h"
#include "view/SettingsPanel.h"
#include "view/TimingTestPanel.h"
#include "view/TunerPanel.h"
#include "view/TuningPanel.h"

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
        case ControlPanel::TimingTest:
            return new TimingTestPanel;
        case ControlPanel::Tuner:
            return new TunerPanel;
        case ControlPanel::CustomLessonEditor:
            return new CustomLessonEditor(std::move(close));
        case ControlPanel::Metronome:
            // It plays on the player's synthesizer: none before the player exists.
            if (PlayerControllerSynth* synth = PlayerController::applicationSynth())
                return new MetronomePanel(*synth);
            break;
        case ControlPanel::Settings:
            return new SettingsPanel;
        case ControlPanel::Tuning:
            return new TuningPanel;
        }
        return nullptr;
    };
}

} // namespace velmora
