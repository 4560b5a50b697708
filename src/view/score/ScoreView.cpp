#include "view/score/ScoreView.h"

#include "assets/score/Arrow.h"
#include "assets/score/EasyTab.h"
#include "assets/score/ZoomIn.h"
#include "assets/score/ZoomOut.h"
#include "engraving/ChordMarks.h"
#include "engraving/ScoreEngraver.h"
#include "engraving/ScoreTunables.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "routine/MeasureMap.h"
#include "ui/ClipLayer.h"
#include "view/score/PassageBand.h"
#include "view/score/PassageGestures.h"
#include "view/score/ScoreSceneBuilder.h"
#include "view/score/ScoreScroller.h"
#include "view/score/ScoreSymbolItem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include <cmath>
#include <cstring>

namespace velmora {

using namespace score_config;

ScoreView::ScoreView() {
    setPos(kViewX, kViewY);
    _mask = addChild(new DisplayObject());
    _mask->setPos(kInset, kInset);
    _mask->setVisible(false); // a clipping rectangle, never painted
    _clip = addChild(new ClipLayer());
    _holder = _clip->addChild(new DisplayObject());
    _holder->setPos(kInset, kInset);
    // The staff lines scroll with the score, so that they end at its closing bar.
    _lines = _holder->addChild(new DisplayObject());
    // The passage's band lies under the notes, on its own layer.
    _band = _holder->addChild(new PassageBand());
    _progress = _holder->addChild(new DisplayObject());
    // The layers take no pointer input: presses anywhere reach the view itself.
    for (DisplayObject* layer : {_lines, _mask, _holder, _progress})
        layer->setAcceptedMouseButtons(Qt::NoButton);

    _zoomOut = addChild(new ZoomOut());
    _zoomIn = addChild(new ZoomIn());
    _rightArrow = addChild(new Arrow());
    _leftArrow = addChild(new Arrow());
    _easyTab = addChild(new EasyTab());

    const double zoomScale = kZoomButtonScale * AppSettings::magnificationFactor;
    for (DisplayObject* zoom :
         {static_cast<DisplayObject*>(_zoomOut), static_cast<DisplayObject*>(_zoomIn)}) {
        zoom->setScaleX(zoomScale);
        zoom->setScaleY(zoomScale);
        zoom->setCursor(Qt::PointingHandCursor);
    }
    _rightArrow->setScaleX(kArrowScaleX);
    _rightArrow->setScaleY(kArrowScaleY);
    _leftArrow->setScaleX(-kArrowScaleX);
    _leftArrow->setScaleY(kArrowScaleY);
    for (Arrow* arrow : {_rightArrow, _leftArrow})
        arrow->setOpacity(kArrowAlpha);
    _easyTab->setScaleX(kEasyScale);
    _easyTab->setScaleY(kEasyScale);
    _easyTab->setCursor(Qt::PointingHandCursor);
    for (QGraphicsItem* control :
         {static_cast<QGraphicsItem*>(_zoomOut), static_cast<QGraphicsItem*>(_zoomIn),
          static_cast<QGraphicsItem*>(_rightArrow), static_cast<QGraphicsItem*>(_leftArrow),
          static_cast<QGraphicsItem*>(_easyTab)}) {
        control->setVisible(false);                     // until the first engraving
        control->setAcceptedMouseButtons(Qt::NoButton); // the view handles their presses
    }
    setAcceptedMouseButtons(Qt::LeftButton);
    _scroller = std::make_unique<ScoreScroller>(
        *this, *_holder, *_zoomIn, *_zoomOut, [this] { return visibleWidth(); },
        [this] { return holderWidth(); });
    _gestures = std::make_unique<PassageGestures>(*this, *_band, [this] {
        // A hold that set an end is no drag: the score stays where it was pressed.
        _scroller->releaseOverView();
    });
}

ScoreView::~ScoreView() {
    for (QObject* target : {static_cast<QObject*>(_holder), static_cast<QObject*>(_progress),
                            static_cast<QObject*>(_zoomIn), static_cast<QObject*>(_zoomOut),
                            static_cast<QObject*>(this)})
        Platform::stopTweensOf(target);
}

void ScoreView::onAddedToStage() {
    Stage* s = stage();
    s->listen<AppEvent>(this, AppEvent::LESSON, [this](const AppEvent&) { onLesson(); });
    s->listen<AppEvent>(this, AppEvent::ADD_TO_SCORE, [this](const AppEvent&) { onAddToScore(); });
    s->listen<AppEvent>(this, AppEvent::STOP, [this](const AppEvent&) { onStop(); });
    s->listen<AppEvent>(this, AppEvent::COMPLETE, [this](const AppEvent&) { onComplete(); });
    s->listen<AppEvent>(this, AppEvent::NEXT_NOTE, [this](const AppEvent& e) {
        if (const RoutineNote* note = e.data().note())
            onNextNote(*note);
    });
    s->listen<AppEvent>(this, AppEvent::PLAY_NOTE, [this](const AppEvent& e) {
        if (const RoutineNote* note = e.data().note())
            onPlayNote(*note);
    });
    s->listen<AppEvent>(this, AppEvent::PLAY, [this](const AppEvent&) { onPlay(); });
    s->listen<AppEvent>(this, AppEvent::PRACTICE, [this](const AppEvent&) { onPractice(); });
    s->listen<AppEvent>(this, AppEvent::WAIT_FOR_ME,
                        [this](const AppEvent& e) { _waitForMe = e.data().toBool(); });
    if (s->scene())
        s->scene()->installEventFilter(this);
}

void ScoreView::onRemovedFromStage() {
    Stage* s = stage();
    s->removeEventListeners(this);
    if (s->scene())
        s->scene()->removeEventFilter(this);
}

// --- frame ---

double ScoreView::visibleWidth() const {
    const double stageWidth = stage() ? stage()->stageWidth() : 0;
    return stageWidth - 4 * kInset;
}

double ScoreView::maskWidth() const {
    return _mask->graphics().bounds().width();
}

double ScoreView::maskHeight() const {
    return _mask->graphics().bounds().height();
}

void ScoreView::drawBck(int height) {
    const double stageWidth = stage() ? stage()->stageWidth() : 0;
    const double w = stageWidth - 2 * kInset;
    Graphics& g = graphics();
    g.clear();
    g.beginFill(QColor::fromRgb(kBackground));
    g.drawRoundRect(0, 0, w, height, kCorner, kCorner);
    g.endFill();
    Graphics& m = _mask->graphics();
    m.clear();
    m.beginFill(Qt::black);
    m.drawRect(0, 0, w - 2 * kInset, height - 2 * kInset);
    m.endFill();
    _clip->setClipRect(QRectF(
        _mask->pos(), QSizeF(std::max(0.0, w - 2 * kInset), std::max(0.0, height - 2 * kInset))));
    // A new size fits the engraved score again at once.
    if (_engraved)
        drawStaffs();
}

// --- engraving ---

QString ScoreView::fretToFinger(const QString& fret) const {
    return score::FingerLabels(AppSettings::softwareVariant, AppSettings::softwareFingers)
        .fretToFinger(fret);
}

QString ScoreView::fretToPosition(const QString& fret) const {
    return score::FingerLabels(AppSettings::softwareVariant, AppSettings::softwareFingers)
        .fretToPosition(fret);
}

score::EngraveOptions ScoreView::engraveOptions(bool easy) const {
    score::EngraveOptions options;
    options.easy = easy;
    options.stringsNo = _stringsNo;
    options.stringOffset = RoutineState::stringOffset;
    options.softwareFingers = AppSettings::softwareFingers;
    options.teacherFingering = AppSettings::teacherFingering;
    if (options.teacherFingering)
        options.teacherStrings = score::TeacherFingering::stringsOf(RoutineState::fretNotes);
    options.variant = AppSettings::softwareVariant;
    return options;
}

void ScoreView::resetStaves() {
    for (DisplayObject** staff : {&_staff1, &_staff2}) {
        if (*staff) {
            _holder->removeChild(*staff);
            delete *staff;
            *staff = nullptr;
        }
    }
    _items.clear();
    _staff1 = _holder->addChild(new DisplayObject());
    _staff2 = _holder->addChild(new DisplayObject());
    _staff1->setAcceptedMouseButtons(Qt::NoButton);
    _staff2->setAcceptedMouseButtons(Qt::NoButton);
}

void ScoreView::onLesson() {
    _stringsNo = 0;
    resetStaves();
    _engraved = false;
    _holder->setX(kInset);
    _progress->graphics().clear();
    _progress->setX(0);
    _lines->graphics().clear();
    _band->setMeasures(MeasureMap());
    _band->graphics().clear();
}

void ScoreView::onAddToScore() {
    if (!_staff1)
        return; // no LESSON yet: nothing to draw into
    if (_engraved)
        resetStaves(); // a second engraving without a LESSON replaces the first
    setEasyVisibility(RoutineState::easy);
    _easyTab->bck()->setOpacity(RoutineState::easy ? kEasyOnAlpha : kEasyOffAlpha);

    _scoreXML = RoutineState::scoreXML;
    _stringsNo = RoutineState::stringsNo;
    const score::ScoreEngraver engraver(engraveOptions(RoutineState::easy));
    const score::ScoreLayout layout = engraver.engrave(_scoreXML, _stem);
    ScoreSceneBuilder::build(layout, _staff1, _staff2, _items);
    _closingBarX = layout.closingBarX;
    _engraved = true;
    _band->setMeasures(MeasureMap(_scoreXML));

    // Height at scale 1, from the top of the notation staff to the lowest element.
    auto bottom = [](const score::StaffLayout& staff) {
        return staff.box.isNull() ? staff.y : staff.y + staff.box.bottom();
    };
    auto top = [](const score::StaffLayout& staff) {
        return staff.box.isNull() ? staff.y : staff.y + staff.box.top();
    };
    const double top1 = std::min(top(layout.notation), top(layout.tablature));
    _holderBaseHeight =
        std::max(bottom(layout.notation), bottom(layout.tablature)) - std::min(0.0, top1);
    drawStaffs();

    if (!AppSettings::defaultEasyState && RoutineState::easy)
        Platform::clock().singleShot(
            kEasyDefaultDelay, [this] { onEasyClick(); }, this);
}

void ScoreView::drawStaffs() {
    if (!_staff1)
        return;
    _holder->setY(kInset);
    _holder->setScaleX(1);
    _holder->setScaleY(1);

    const double h = _holderBaseHeight;
    paintCursor(kCursorColor);

    const double z = AppSettings::scoreZoom;
    const double maskH = maskHeight();
    const double s = h > 0 ? maskH / h : 1.0;

    // Staff lines from the score's start to its closing bar.
    const double end = _closingBarX;
    Graphics& g = _lines->graphics();
    g.clear();
    g.lineStyle(0, Qt::black);
    for (int k = 0; k < 5; ++k) {
        g.moveTo(0, _staff1->y() + kLineGap * k);
        g.lineTo(end, _staff1->y() + kLineGap * k);
    }
    for (int k = 0; k < _stringsNo; ++k) {
        g.moveTo(0, _staff2->y() + kLineGap * k);
        g.lineTo(end, _staff2->y() + kLineGap * k);
    }

    // Every tablature clef (a routine may change clef midway) spans the string lines.
    for (QGraphicsItem* child : _staff2->children()) {
        auto* tabClef = dynamic_cast<DisplayObject*>(child);
        if (!tabClef || tabClef->name() != QLatin1String("clef"))
            continue;
        const double clefHeight = tabClef->boundingRect().height();
        if (clefHeight > 0 && _stringsNo > 1) {
            const double k = kLineGap * (_stringsNo - 1) / clefHeight;
            tabClef->setScaleX(k);
            tabClef->setScaleY(k);
        }
    }

    _holder->setScaleX(s * z);
    _holder->setScaleY(s * z);
    _holderBaseWidth = _holder->childrenBoundingRect().width();
    _holder->setY(kInset + maskH - h * s * z);
    _band->redraw(_holderBaseHeight, _holder->scaleX());
    placeButtons();
}

void ScoreView::paintCursor(unsigned colour) {
    Graphics& g = _progress->graphics();
    g.clear();
    g.beginFill(QColor::fromRgb(colour), kCursorAlpha);
    g.drawRect(-kCursorWidth / 2, 0, kCursorWidth, _holderBaseHeight);
    g.endFill();
}

void ScoreView::placeButtons() {
    const double mw = maskWidth();
    const double mh = maskHeight();
    _zoomIn->setPos(mw - _zoomIn->width() + kInset, 12);
    _zoomOut->setPos(_zoomIn->x() - _zoomIn->width() - 12, 12);
    _rightArrow->setPos(mw - 10, mh);
    _leftArrow->setPos(_leftArrow->width() + 10, mh);
    _easyTab->setPos(mw - _easyTab->width() / 2 + 10, mh - _easyTab->height() / 2 - 20);
    for (QGraphicsItem* control :
         {static_cast<QGraphicsItem*>(_zoomOut), static_cast<QGraphicsItem*>(_zoomIn),
          static_cast<QGraphicsItem*>(_rightArrow), static_cast<QGraphicsItem*>(_leftArrow),
          static_cast<QGraphicsItem*>(_easyTab)}) {
        addChild(control); // to the front
    }
    _zoomOut->setVisible(true);
    _zoomIn->setVisible(true);
    _rightArrow->setVisible(true);
    _leftArrow->setVisible(true);
}

double ScoreView::holderWidth() const {
    return _holderBaseWidth * _holder->scaleX();
}

// --- easy fingering ---

void ScoreView::setEasyVisibility(bool visible) {
    _easyTab->setVisible(visible);
}

void ScoreView::onEasyClick() {
    RoutineState::easy = !RoutineState::easy;
    _easyTab->bck()->setOpacity(RoutineState::easy ? kEasyOnAlpha : kEasyOffAlpha);
    relabel();
    if (stage())
        stage()->dispatchEvent(AppEvent(AppEvent::EASY_SCORE));
}

void ScoreView::relabel() {
    if (!_staff2)
        return;
    const score::EngraveOptions options = engraveOptions(RoutineState::easy);
    score::FingerLabels labels(options.variant, options.softwareFingers);
    if (options.teacherFingering)
        labels.teach(
            score::TeacherFingering::placeEntries(_scoreXML, options.easy, options.teacherStrings));
    auto fingering = [&](int index, int& fret, int& string) {
        const pugi::xml_node note = _scoreXML[index].xml;
        fret = note.attribute(options.easy ? "easyFret" : "fret").as_int(-1);
        string = note.attribute(options.easy ? "easyString" : "string").as_int(-1);
        labels.placeOf(index, fret, string);
    };
    for (auto& [index, label] : _items.labels) {
        if (index < 0 || index >= int(_scoreXML.size()))
            continue;
        int fret, string;
        fingering(index, fret, string);
        label->setText(labels.finger(index, fret));
        label->setY(score::labelY(options, string));
    }
    if (!options.softwareFingers)
        return;
    for (auto& [index, position] : _items.positions) {
        _staff2->removeChild(position);
        delete position;
    }
    _items.positions.clear();
    score::ScoreLayout scratch;
    score::StemMemory stem;
    score::EngraveContext ctx(options, stem, scratch);
    ctx.labels = labels;
    // The marks as the engraving places them, moved apart within chords alike.
    std::map<int, score::Glyph> marks;
    std::map<int, score::Glyph> shown;
    std::vector<score::ChordLabel> chordLabels;
    for (int index = 0; index < int(_scoreXML.size()); ++index) {
        const pugi::xml_node note = _scoreXML[index].xml;
        if (std::strcmp(note.name(), "note") != 0 || note.child("rest"))
            continue;
        int fret, string;
        fingering(index, fret, string);
        const double x = note.attribute("x").as_int(0);
        if (std::optional<score::Glyph> glyph = score::positionLabel(ctx, index, x, fret, string))
            marks.emplace(index, std::move(*glyph));
        if (_items.labels.count(index))
            shown.emplace(index, score::tabLabel(ctx, index, x, fret, string));
    }
    for (int index = 0; index < int(_scoreXML.size()); ++index) {
        auto label = shown.find(index);
        auto mark = marks.find(index);
        if (label == shown.end() && mark == marks.end())
            continue;
        chordLabels.push_back({_scoreXML[index].xml.child("chord").attribute("index").as_int(0),
                               label == shown.end() ? nullptr : &label->second,
                               mark == marks.end() ? nullptr : &mark->second});
    }
    score::separateChordMarks(chordLabels);
    for (auto& [index, mark] : marks) {
        ScoreSymbolItem* item = ScoreSceneBuilder::makeSymbol(mark);
        _staff2->addChild(item);
        _items.positions[index] = item;
    }
}

// --- playback following ---

void ScoreView::onNextNote(const RoutineNote& note) {
    // The learner leads: no note is due at any time.
    if (RoutineState::bpm <= 0 || _waitForMe)
        return;
    const std::int64_t now = Platform::clock().now();
    // The other notes of a chord come at the same moment: the first one moves the cursor.
    if (now == _lastNoticeMs && note.x == _lastNoticeX)
        return;
    // The glide lasts at most half the time since the previous note, and ends when this one
    // sounds, a quarter note from now.
    std::chrono::milliseconds glide = kCursorMove;
    if (_lastNoticeMs >= 0)
        glide = std::min(glide, std::chrono::milliseconds((now - _lastNoticeMs) / 2));
    const auto quarter = std::chrono::milliseconds(std::llround(60.0 / RoutineState::bpm * 1000.0));
    _lastNoticeMs = now;
    _lastNoticeX = note.x;
    TweenOptions options;
    options.delay = std::max(std::chrono::milliseconds(0), quarter - glide);
    Platform::tweens().to(_progress, glide, {{"x", double(note.x)}}, std::move(options));
    _glidesAhead.push_back(note.x);
}

void ScoreView::onPlayNote(const RoutineNote& note) {
    const double track = note.x;
    _cursorX = track;
    const QString colourText = AppSettings::progressColor;
    const unsigned colour =
        colourText.mid(colourText.startsWith(QLatin1String("0x")) ? 2 : 0).toUInt(nullptr, 16);
    paintCursor(colour);
    _progress->setOpacity(colourText.compare(QLatin1String("0xFFFFFF"), Qt::CaseInsensitive) == 0
                              ? 0.0
                              : kCursorAlpha);

    const double previous = _previousNoteX;
    if (!_glidesAhead.empty() && _glidesAhead.front() == track) {
        _glidesAhead.pop_front(); // its timed glide ends now
    } else if (track != previous || _progress->x() != track) {
        // Not announced: glide from here, never outlasting the note. (A chord's other notes
        // find the cursor in place.)
        std::chrono::milliseconds glide = kCursorMove;
        if (RoutineState::bpm > 0 && note.duration > 0) {
            const auto length = std::chrono::milliseconds(
                std::llround(note.duration * 60.0 / RoutineState::bpm * 1000.0));
            glide = std::min(glide, length);
        }
        Platform::tweens().to(_progress, glide, {{"x", track}});
    }
    _previousNoteX = track;

    const double w = visibleWidth();
    const double s = _holder->scaleX();
    const double hx = _holder->x();
    if (hx + track * s < 0) {
        // A passage's next pass begins behind the view: its start comes back into sight.
        _swish = int(std::trunc(std::min(kInset, kSlideTarget - track * s)));
        Platform::tweens().to(_holder, kScrollTime, {{"x", double(_swish)}});
        return;
    }
    switch (AppSettings::scrollType) {
    case 1: // slide
        if (hx + track * s > kSlideThreshold * w) {
            _swish = int(std::trunc(kSlideTarget - track * s));
            Platform::tweens().to(_holder, kScrollTime, {{"x", double(_swish)}});
        }
        break;
    case 2: // hold
        if (hx + track * s > w / 3) {
            _swish = int(std::trunc(w / 3 - track * s));
            Platform::tweens().to(_holder, kScrollTime, {{"x", double(_swish)}});
        }
        break;
    case 3: // skip, decided on the cursor's previous place
        if (hx + previous * s > w - kSkipMargin)
            _holder->setX(kSkipMargin - previous * s);
        break;
    default:
        break;
    }
}

void ScoreView::onPlay() {
    setEasyVisibility(false);
    _playing = true;
    _cursorX = 0;
}

void ScoreView::stopScrolling() {
    _playing = false;
    Platform::tweens().killTweensOf(_holder);
    Platform::tweens().killTweensOf(_progress);
    _holder->setX(kInset);
    _progress->setX(0);
    _glidesAhead.clear();
    _lastNoticeMs = -1;
    _previousNoteX = 0;
    if (RoutineState::easy)
        setEasyVisibility(true);
}

void ScoreView::onStop() {
    stopScrolling();
}

void ScoreView::onComplete() {
    stopScrolling();
}

// --- the practised passage ---

void ScoreView::onPractice() {
    if (_engraved)
        _band->redraw(_holderBaseHeight, _holder->scaleX());
}

int ScoreView::keyMeasure() const {
    const MeasureMap& measures = _band->measures();
    if (!_engraved || measures.measureCount() == 0)
        return 0;
    double x = _cursorX;
    if (!_playing) {
        // The first measure in view: the one at the clipping area's left edge, or the next
        // when only its end shows.
        const double s = _holder->scaleX() > 0 ? _holder->scaleX() : 1;
        x = (kInset - _holder->x()) / s;
        const int m = measures.measureAt(x);
        if (m > 0 && m < measures.measureCount() && measures.measure(m).startX < x)
            return m + 1;
    }
    const int m = measures.measureAt(x);
    return m > 0 ? m : (x < measures.measure(1).startX ? 1 : measures.measureCount());
}

void ScoreView::onPassageKey(int key) {
    const int m = keyMeasure();
    if (key == Qt::Key_Backspace)
        _gestures->clear();
    else if (m > 0 && key == Qt::Key_BracketLeft)
        _gestures->setStart(m);
    else if (m > 0 && key == Qt::Key_BracketRight)
        _gestures->setEnd(m);
}

bool ScoreView::eventFilter(QObject* watched, QEvent* event) {
    Stage* s = stage();
    const int key = s ? s->shortcutKey(watched, event) : 0;
    if (key != Qt::Key_BracketLeft && key != Qt::Key_BracketRight && key != Qt::Key_Backspace)
        return false;
    onPassageKey(key);
    return true;
}

// --- zoom ---

void ScoreView::onZoomIn() {
    _scroller->zoomIn();
}

void ScoreView::onZoomOut() {
    _scroller->zoomOut();
}

// --- pointer ---

QGraphicsItem* ScoreView::buttonAt(QPointF pos) const {
    // Front to back, as stacked.
    const QList<QGraphicsItem*> kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        QGraphicsItem* item = *it;
        if (item != _zoomIn && item != _zoomOut && item != _rightArrow && item != _leftArrow &&
            item != _easyTab)
            continue;
        if (item->isVisible() && item->mapRectToParent(item->boundingRect()).contains(pos))
            return item;
    }
    return nullptr;
}

void ScoreView::pointerDown(QPointF pos) {
    _pressed = buttonAt(pos);
    if (_pressed == _rightArrow || _pressed == _leftArrow)
        _scroller->startArrow(_pressed == _rightArrow);
    const QPointF scenePos = mapToScene(pos);
    // A passage's handle or close mark takes the press; elsewhere a hold may mark a measure.
    if (!_pressed && _engraved && _gestures->press(_band->mapFromScene(scenePos), scenePos))
        return;
    // Dragging, from anywhere on the view (its buttons included).
    _scroller->press(scenePos.x());
}

void ScoreView::pointerUp(QPointF pos) {
    QGraphicsItem* released = buttonAt(pos);
    if (released && released == _pressed) {
        if (released == _zoomIn)
            onZoomIn();
        else if (released == _zoomOut)
            onZoomOut();
        else if (released == _easyTab)
            onEasyClick();
    }
    _pressed = nullptr;
    _gestures->release(_band->mapFromScene(mapToScene(pos)));
    // The drag ends only on a release over the view.
    if (boundingRect().contains(pos))
        _scroller->releaseOverView();
}

std::optional<double> ScoreView::navPosition() const {
    return _scroller->navPosition();
}

bool ScoreView::isDragging() const {
    return _scroller->dragging();
}

bool ScoreView::arrowHeld() const {
    return _scroller->arrowHeld();
}

void ScoreView::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    pointerDown(event->pos());
}

void ScoreView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    pointerUp(event->pos());
}

} // namespace velmora
