#include "view/controls/ControlBar.h"

#include "controller/DataController.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "model/ScreenTunables.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "routine/PlaybackTunables.h"
#include "routine/PracticeState.h"
#include "view/controls/ControlBarButton.h"
#include "view/controls/ControlBarTunables.h"
#include "view/controls/RoutineNavigator.h"
#include "view/menus/PopupMenu.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLinearGradient>

#include <cmath>

namespace velmora {

using namespace controls_config;

ControlBar::ControlBar(PanelServices services) : _panels(applicationPanels(services)) {
    setName(QStringLiteral("controlBar"));
    _lessonSelector = addButton(QStringLiteral("Lesson Selector"));
    _customLesson = addButton(QStringLiteral("Custom Lesson"));
    _metronome = addButton(QStringLiteral("Metronome"));
    _playStop = addButton(QStringLiteral("Play/Stop"));
    _faster = addButton(QStringLiteral("Faster"));
    _slower = addButton(QStringLiteral("Slower"));
    _loop = addButton(QStringLiteral("Loop"));
    _sound = addButton(QStringLiteral("Sound"), kSoundWidth);
    _advanced = addButton(QStringLiteral("Advanced"), kAdvancedWidth);

    auto onClick = [this](ControlBarButton* button, auto handler) {
        button->events().addEventListener(this, ToggleButton::CLICK,
                                          [this, handler](const Event&) { (this->*handler)(); });
    };
    onClick(_lessonSelector, &ControlBar::onLessonSelectorClick);
    onClick(_customLesson, &ControlBar::onCustomLessonClick);
    onClick(_metronome, &ControlBar::onMetronomeClick);
    onClick(_playStop, &ControlBar::onPlayStopClick);
    onClick(_loop, &ControlBar::onLoopClick);
    onClick(_sound, &ControlBar::onSoundClick);
    onClick(_advanced, &ControlBar::onAdvancedClick);
    _faster->events().addEventListener(this, ControlBarButton::PRESS,
                                       [this](const Event&) { onTempoPress(true); });
    _slower->events().addEventListener(this, ControlBarButton::PRESS,
                                       [this](const Event&) { onTempoPress(false); });
    setPlayStopLive(false);
}

ControlBar::~ControlBar() = default;

ControlBarButton* ControlBar::addButton(const QString& text, double width) {
    auto* button = new ControlBarButton(text, true, width);
    button->setName(text);
    button->setScaleX(AppSettings::magnificationFactor);
    button->setScaleY(AppSettings::magnificationFactor);
    addChild(button);
    return button;
}

RoutineNavigator* ControlBar::navigator() const {
    return _navigator && _navigator->stage() ? _navigator.data() : nullptr;
}

PopupMenu* ControlBar::soundMenu() const {
    return _soundMenu;
}

PopupMenu* ControlBar::advancedMenu() const {
    return _advancedMenu;
}

QRectF ControlBar::boundingRect() const {
    return QRectF(0, 0, _width, kBarHeight);
}

void ControlBar::onAddedToStage() {
    if (_started)
        return;
    _started = true;
    Stage* s = stage();
    s->addEventListener(this, Stage::RESIZE, [this](const Event&) { layout(); });
    s->listen<AppEvent>(this, AppEvent::PLAY,
                        [this](const AppEvent&) { _playStop->setState(ToggleButton::DOWN); });
    s->listen<AppEvent>(this, AppEvent::STOP,
                        [this](const AppEvent&) { _playStop->setState(ToggleButton::UP); });
    s->listen<AppEvent>(this, AppEvent::LESSON, [this](const AppEvent&) { setPlayStopLive(true); });
    s->listen<AppEvent>(this, AppEvent::COMPLETE, [this](const AppEvent&) { onRoutineComplete(); });
    s->listen<AppEvent>(this, AppEvent::WAIT_FOR_ME,
                        [this](const AppEvent& e) { _waitForMe = e.data().toBool(); });
    s->scene()->installEventFilter(this);
    layout();
    showNavigator();
}

void ControlBar::send(const QString& type) {
    if (Stage* s = stage())
        s->dispatchEvent(AppEvent(type));
}

void ControlBar::layout() {
    Stage* s = stage();
    if (!s)
        return;
    prepareGeometryChange();
    _width = s->stageWidth();
    setPos(0, s->stageHeight() - kBarTopAboveBottom);
    Graphics& g = graphics();
    g.clear();
    QLinearGradient gradient(0, 0, 0, kBarHeight);
    gradient.setColorAt(0, QColor(kBarGradientTop));
    gradient.setColorAt(1, QColor(kBarGradientBottom));
    g.beginBrushFill(QBrush(gradient));
    g.drawRect(0, 0, _width, kBarHeight);
    g.endFill();

    const double top = AppSettings::magnificationFactor == screen_tunables::kLargeMagnification
                           ? kButtonTopMagnified
                           : kButtonTop;
    double x = kEdgeMargin;
    for (ControlBarButton* b : {_lessonSelector, _customLesson, _metronome}) {
        b->setPos(x, top);
        x += b->shownWidth() + kButtonGap;
    }
    const double right = _width - kEdgeMargin - _advanced->shownWidth();
    _advanced->setPos(right, top);
    _sound->setPos(right - kButtonGap - _sound->shownWidth(), top);

    const double e = _customLesson->x() + _customLesson->shownWidth();
    const double r = _sound->x();
    double w = 0;
    for (ControlBarButton* b : {_playStop, _faster, _slower, _loop})
        w += b->shownWidth();
    w += 3 * kButtonGap;
    x = kCentreOffset + e + std::round((r - e - w) / 2);
    for (ControlBarButton* b : {_playStop, _faster, _slower, _loop}) {
        b->setPos(x, top);
        x += b->shownWidth() + kButtonGap;
    }

    if (_soundMenu)
        placeMenu(_soundMenu, _sound);
    if (_advancedMenu)
        placeMenu(_advancedMenu, _advanced);
}

// --- playback -------------------------------------------------------------------------------

void ControlBar::setPlayStopLive(bool live) {
    _playStopLive = live;
    _playStop->setAcceptedMouseButtons(live ? Qt::LeftButton : Qt::NoButton);
}

void ControlBar::onPlayStopClick() {
    if (_playStop->state() == ToggleButton::DOWN) {
        send(AppEvent::PLAY);
        removeNavigator();
        hideLessonSelector();
        hideCustomLessonEditor();
    } else {
        send(AppEvent::STOP);
        showNavigator();
    }
}

void ControlBar::onLoopClick() {
    PracticeState::loop = _loop->state() == ToggleButton::DOWN;
}

void ControlBar::onRoutineComplete() {
    Stage* s = stage();
    if (!s)
        return;
    DataController& store = DataController::getInstance();
    if (PracticeState::hasPassage() && _loop->state() != ToggleButton::DOWN) {
        // A practised passage ends where it is: the routine does not move on.
        _playStop->setState(ToggleButton::UP);
        showNavigator();
    } else if (_loop->state() == ToggleButton::DOWN) {
        s->dispatchEvent(AppEvent(AppEvent::LESSON, true));
    } else if (store.isLast()) {
        _playStop->setState(ToggleButton::UP);
        showNavigator();
    } else {
        store.nextLesson();
        s->dispatchEvent(AppEvent(AppEvent::LESSON, true));
    }
}

void ControlBar::showNavigator() {
    Stage* s = stage();
    if (!s)
        return;
    removeNavigator();
    _navigator = s->addChild(new RoutineNavigator);
    _playStop->setMenu(_navigator);
}

void ControlBar::removeNavigator() {
    if (_navigator && _navigator->stage())
        dismiss(_navigator);
    _navigator = nullptr;
    _playStop->setMenu(nullptr);
}

// --- tempo ----------------------------------------------------------------------------------

void ControlBar::onTempoPress(bool faster) {
    Stage* s = stage();
    if (!s)
        return;
    onTempoRelease();
    _held = faster ? _faster : _slower;
    _held->setState(ToggleButton::DOWN);
    s->addEventListener(&_held, Stage::MOUSE_UP, [this](const Event&) { onTempoRelease(); });
    stepTempo(faster, 0);
    _ticks = 0;
    _repeat.repeating(
        kTempoRepeat, [this, faster] { stepTempo(faster, ++_ticks); }, this);
}

void ControlBar::onTempoRelease() {
    if (!_held)
        return;
    if (Stage* s = stage())
        s->removeEventListeners(&_held);
    _repeat.stop();
    // A release off the button makes no click to flip it back.
    _held->setState(ToggleButton::UP);
    _held = nullptr;
}

void ControlBar::stepTempo(bool faster, int tick) {
    double& bpm = RoutineState::bpm;
    const bool late = tick > kFastStepAfterTicks;
    if (faster) {
        const double step = late && bpm < kFastUpBelow ? kFastStep : kStep;
        if (bpm + step <= playback::kRoutineBpm.fastest)
            bpm += step;
    } else {
        const double step = late && bpm > kFastDownAbove ? kFastStep : kStep;
        if (bpm - step >= playback::kRoutineBpm.slowest)
            bpm -= step;
    }
    send(AppEvent::SPEED);
    DataController::getInstance().editRoutine();
}

// --- keyboard -------------------------------------------------------------------------------

bool ControlBar::eventFilter(QObject* watched, QEvent* event) {
    Stage* s = stage();
    if (!s || !s->shortcutKey(watched, event))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Space:
        if (!key->isAutoRepeat() && _playStopLive)
            _playStop->click();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        stepTempo(true, 0);
        return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        stepTempo(false, 0);
        return true;
    case Qt::Key_L:
        if (!key->isAutoRepeat())
            _loop->click();
        return true;
    case Qt::Key_W:
        // Not under the timing test, which needs the routine played in time.
        if (!key->isAutoRepeat() && !AppSettings::performButton)
            s->dispatchEvent(AppEvent(AppEvent::WAIT_FOR_ME, !_waitForMe));
        return true;
    default:
        return false;
    }
}

void ControlBar::dismiss(QGraphicsItem* item) {
    if (!item)
        return;
    if (auto* parent = dynamic_cast<DisplayObject*>(item->parentItem()))
        parent->removeChild(item);
    // Later: the item may be in the middle of handling the click that closes it.
    if (auto* object = dynamic_cast<QGraphicsObject*>(item))
        object->deleteLater();
    else
        delete item;
}

} // namespace velmora
