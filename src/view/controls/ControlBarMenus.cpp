// The control bar's panel buttons, its Sound and Advanced menus and what their items open.
#include "controller/HostApi.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "view/controls/ControlBar.h"
#include "view/controls/ControlBarButton.h"
#include "view/controls/ControlBarTunables.h"
#include "view/menus/PopupMenu.h"

namespace velmora {

using namespace controls_config;

namespace {

const QStringList kSoundItems{"Music", "Metro", "Mix", "Mute"};
const QStringList kAdvancedItems{"Perform",  "Tuner",          "Settings",  "About",
                                 "Web Help", "Audio Tutorial", "Reporting", "Rate This App"};
const QString kTuningItem = QStringLiteral("Tuning");
// After every item above, so they keep their indexes.
const QString kPracticeItem = QStringLiteral("Practice");

enum AdvancedItem {
    Perform,
    Tuner,
    Settings,
    About,
    WebHelp,
    AudioTutorial,
    Reporting,
    RateThisApp,
    Tuning,
    Practice, // at Tuning's index when Tuning is not listed
};
} // namespace

DisplayObject* ControlBar::makePanel(ControlPanel panel) {
    if (!_panels)
        return nullptr;
    PanelCloseCallback close;
    if (panel == ControlPanel::LessonSelector)
        close = [this](const Event* pointerEvent) { hideLessonSelector(pointerEvent); };
    else if (panel == ControlPanel::CustomLessonEditor)
        close = [this](const Event*) { hideCustomLessonEditor(); };
    return _panels(panel, std::move(close));
}

void ControlBar::addPanel(DisplayObject* panel) {
    if (Stage* s = stage())
        s->addChild(panel);
}

// --- lesson selector and lesson editor -----------------------------------------------------

void ControlBar::hideLessonSelector(const Event* pointerEvent) {
    if (_selectorPanel) {
        dismiss(_selectorPanel);
        _selectorPanel = nullptr;
        _lessonSelector->setMenu(nullptr);
        _lessonSelector->setState(ToggleButton::UP);
    }
    if (pointerEvent)
        showNavigator();
}

void ControlBar::hideCustomLessonEditor() {
    if (_editorPanel) {
        dismiss(_editorPanel);
        _editorPanel = nullptr;
        _customLesson->setMenu(nullptr);
        _customLesson->setState(ToggleButton::UP);
    }
}

void ControlBar::onLessonSelectorClick() {
    if (_selectorPanel) {
        hideLessonSelector();
        showNavigator();
        send(AppEvent::LESSON);
        return;
    }
    DisplayObject* selector = makePanel(ControlPanel::LessonSelector);
    if (!selector) {
        _lessonSelector->setState(ToggleButton::UP);
        return;
    }
    send(AppEvent::STOP);
    _playStop->setState(ToggleButton::UP);
    addPanel(selector);
    _selectorPanel = selector;
    _lessonSelector->setMenu(selector);
    removeNavigator();
    hideCustomLessonEditor();
}

void ControlBar::onCustomLessonClick() {
    if (_editorPanel) {
        hideCustomLessonEditor();
        return;
    }
    DisplayObject* editor = makePanel(ControlPanel::CustomLessonEditor);
    if (!editor) {
        _customLesson->setState(ToggleButton::UP);
        return;
    }
    addPanel(editor);
    _editorPanel = editor;
    _customLesson->setMenu(editor);
    hideLessonSelector();
}

void ControlBar::onMetronomeClick() {
    _metronome->setState(ToggleButton::UP);
    DisplayObject* panel =
        AppSettings::popupMetronomeButton ? nullptr : makePanel(ControlPanel::Metronome);
    if (!panel && !AppSettings::popupMetronomeButton)
        return; // no metronome tool in this build
    if (_playStop->state() == ToggleButton::DOWN) {
        send(AppEvent::STOP);
        showNavigator();
    }
    if (panel) {
        addPanel(panel);
        AppSettings::popupMetronomeButton = true;
    }
}

// --- menus ----------------------------------------------------------------------------------

PopupMenu* ControlBar::openMenu(ControlBarButton* button, const QStringList& items) {
    auto* menu = new PopupMenu(items, button->shownWidth());
    addPanel(menu);
    placeMenu(menu, button);
    button->setMenu(menu);
    return menu;
}

void ControlBar::placeMenu(PopupMenu* menu, ControlBarButton* button) {
    const QPointF at = button->scenePos();
    // A menu opens upwards from its button and stays below the information bar: on a low
    // window it is drawn smaller to fit.
    const double height = menu->boundingRect().height();
    const double room = at.y() - kMenuTop;
    const double scale = height > room && room > 0 ? room / height : 1.0;
    menu->setScale(scale);
    menu->setPos(at.x(), at.y() - height * scale);
}

void ControlBar::closeMenu(QPointer<PopupMenu>& menu, ControlBarButton* button) {
    dismiss(menu);
    menu = nullptr;
    button->setMenu(nullptr);
}

void ControlBar::onSoundClick() {
    if (_soundMenu) {
        closeMenu(_soundMenu, _sound);
        return;
    }
    _soundMenu = openMenu(_sound, kSoundItems);
    _soundMenu->events().listen<AppEvent>(this, AppEvent::MENU_CHANGE, [this](const AppEvent& e) {
        onSoundChoice(e.data().toInt());
    });
}

void ControlBar::onSoundChoice(int index) {
    closeMenu(_soundMenu, _sound);
    _sound->setState(ToggleButton::UP);
    if (Stage* s = stage())
        s->dispatchEvent(AppEvent(AppEvent::METRONOME, index));
}

void ControlBar::onAdvancedClick() {
    if (_advancedMenu) {
        closeMenu(_advancedMenu, _advanced);
        return;
    }
    QStringList items = kAdvancedItems;
    if (AppSettings::tuningPanelSupport)
        items.append(kTuningItem);
    items.append(kPracticeItem);
    _advancedMenu = openMenu(_advanced, items);
    _advancedMenu->events().listen<AppEvent>(
        this, AppEvent::MENU_CHANGE,
        [this](const AppEvent& e) { onAdvancedChoice(e.data().toInt()); });
    // Opening this menu stops playback, whether or not an item is chosen.
    if (_playStop->state() == ToggleButton::DOWN) {
        send(AppEvent::STOP);
        showNavigator();
    }
}

void ControlBar::onAdvancedChoice(int index) {
    closeMenu(_advancedMenu, _advanced);
    _advanced->setState(ToggleButton::UP);
    // Opens a flagged panel unless it is on screen already; false when none was opened.
    auto openFlagged = [this](bool& flag, ControlPanel kind) {
        if (flag)
            return false;
        DisplayObject* panel = makePanel(kind);
        if (!panel)
            return false;
        addPanel(panel);
        flag = true;
        return true;
    };
    if (index == Tuning && !AppSettings::tuningPanelSupport)
        index = Practice;
    switch (index) {
    case Perform:
        if (AppSettings::performButton)
            return;
        if (DisplayObject* panel = makePanel(ControlPanel::TimingTest)) {
            send(AppEvent::STOP);
            // The test scores the routine played in time: "Wait for me" goes off, and stays
            // off while the panel is open (its PLAY would play nothing).
            if (_waitForMe)
                if (Stage* s = stage())
                    s->dispatchEvent(AppEvent(AppEvent::WAIT_FOR_ME, false));
            hideLessonSelector();
            removeNavigator();
            hideCustomLessonEditor();
            addPanel(panel);
            AppSettings::performButton = true;
        }
        return;
    case Tuner:
        if (openFlagged(AppSettings::tunerButton, ControlPanel::Tuner)) {
            hideLessonSelector();
            hideCustomLessonEditor();
        }
        return;
    case Settings:
        openFlagged(AppSettings::settingsButton, ControlPanel::Settings);
        return;
    case About:
        openFlagged(AppSettings::aboutButton, ControlPanel::About);
        return;
    case WebHelp:
        Platform::device().openUrl(HostApi::supportPageUrl());
        return;
    case AudioTutorial:
        if (DisplayObject* panel = makePanel(ControlPanel::AudioTutorial)) {
            _playStop->setState(ToggleButton::UP);
            send(AppEvent::STOP);
            addPanel(panel);
        }
        return;
    case Reporting:
        openFlagged(AppSettings::reportButton, ControlPanel::Reports);
        return;
    case RateThisApp:
        if (DisplayObject* panel = makePanel(ControlPanel::RatePrompt))
            addPanel(panel);
        return;
    case Tuning:
        if (AppSettings::tuningPanelSupport &&
            openFlagged(AppSettings::tuningButton, ControlPanel::Tuning)) {
            hideLessonSelector();
            hideCustomLessonEditor();
        }
        return;
    case Practice:
        // It records against playback, as Perform does: nothing may cover the score.
        if (openFlagged(AppSettings::practiceButton, ControlPanel::Practice)) {
            hideLessonSelector();
            removeNavigator();
            hideCustomLessonEditor();
        }
        return;
    default:
        return;
    }
}

} // namespace velmora
