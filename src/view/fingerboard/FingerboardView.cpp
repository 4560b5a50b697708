#include "view/fingerboard/FingerboardView.h"

#include "assets/FingerBoardCello.h"
#include "assets/FingerBoardDoubleBass.h"
#include "assets/FingerBoardViolinViola.h"
#include "assets/FretBoardAcousticGuitar.h"
#include "assets/FretBoardBanjo.h"
#include "assets/FretBoardBassGuitar.h"
#include "assets/FretBoardElectricGuitar.h"
#include "assets/FretBoardLute.h"
#include "assets/FretBoardMandolin.h"
#include "assets/FretBoardUkulele.h"
#include "assets/fretBoard/BoardText.h"
#include "assets/fretBoard/FirstPosition.h"
#include "assets/fretBoard/FlatAlter.h"
#include "assets/fretBoard/FretNo.h"
#include "assets/fretBoard/Note.h"
#include "assets/fretBoard/NoteBck.h"
#include "assets/fretBoard/NoteText.h"
#include "assets/fretBoard/SharpAlter.h"
#include "assets/fretBoard/Switch.h"
#include "assets/fretBoard/Wire.h"
#include "engraving/BoardGeometryTunables.h"
#include "engraving/FingerLabels.h"
#include "engraving/TeacherFingering.h"
#include "events/AppEvent.h"
#include "model/AppSettings.h"
#include "model/RoutineState.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "ui/ClipLayer.h"
#include "view/fingerboard/BoardString.h"
#include "view/fingerboard/CurrentRoutine.h"
#include "view/fingerboard/FingerboardTunables.h"
#include "view/fingerboard/StringLine.h"

#include <QCursor>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace velmora {

namespace cfg = fingerboard_config;
using std::chrono::milliseconds;

namespace {

milliseconds toMs(double seconds) {
    return milliseconds(std::max<long long>(0, std::llround(seconds * 1000)));
}

// The board picture's wires as its geometry sees them.
FingerboardGeometry geometryOf(const Board& board) {
    std::vector<FingerboardGeometry::Wire> wires;
    for (int n = 0; n <= cfg::kLastWire; ++n) {
        const Wire* wire = board.wire(n);
        wires.push_back({wire->x(), wire->y(), wire->length()});
    }
    return FingerboardGeometry(std::move(wires), board.style().kind == BoardStyle::Kind::Bowed);
}

int parseFrets(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

FingerboardView::FingerboardView(RoutineValue routineValue)
    : _routineValue(std::move(routineValue)) {
    if (!_routineValue)
        _routineValue = &CurrentRoutine::value;
    setName(QStringLiteral("fingerboard"));
    setX(cfg::kViewX);

    _board = createBoard(AppSettings::softwareVariant);
    _board->showPicture(1);
    _geometry = geometryOf(*_board);
    for (int n = 1; n <= cfg::kLastWire; ++n) {
        auto* number = new FretNo;
        number->setName(QStringLiteral("fret%1").arg(n));
        number->textField()->setText(QString::number(n));
        number->setPos(_geometry.fretNumberPlace(n));
        _board->addChild(number);
        _fretNumbers.push_back(number);
    }
    if (AppSettings::softwareFingers) {
        for (int n = 0; n < cfg::kLastWire; ++n)
            _board->wire(n)->setOpacity(0);
        for (FretNo* number : _fretNumbers)
            number->setVisible(false);
    }
    _stringsLayer = _board->addChild(new DisplayObject);
    _markersLayer = _board->addChild(new DisplayObject);

    _boardMask = addChild(new ClipLayer);
    _boardMask->setName(QStringLiteral("boardMask"));
    _boardMask->addChild(_board);

    _flipSwitch = addChild(new Switch);
    _flipSwitch->setName(QStringLiteral("flipSwitch"));
    _flipSwitch->setCursor(QCursor(Qt::PointingHandCursor));
    connect(_flipSwitch, &Switch::clicked, this, &FingerboardView::onSwitchClick);

    // The board as the routine named now would show it, until the first LESSON.
    resetBoard();
}

FingerboardView::~FingerboardView() = default;

Board* FingerboardView::createBoard(const QString& variant) {
    auto has = [&variant](const char* name) { return variant.contains(QLatin1String(name)); };
    if (has("mandolin") || has("bouzouki"))
        return new FretBoardMandolin;
    if (has("banjo"))
        return new FretBoardBanjo;
    if (has("ukulele"))
        return new FretBoardUkulele;
    if (has("violin") || has("viola") || has("fiddle"))
        return new FingerBoardViolinViola;
    if (has("cello"))
        return new FingerBoardCello;
    if (has("doublebass"))
        return new FingerBoardDoubleBass;
    if (has("acousticguitar"))
        return new FretBoardAcousticGuitar;
    if (has("electricguitar"))
        return new FretBoardElectricGuitar;
    if (has("bassguitar"))
        return new FretBoardBassGuitar;
    if (has("lute"))
        return new FretBoardLute;
    return new FingerBoardViolinViola;
}

int FingerboardView::maskWidth() const {
    return int(std::lround(_boardMask->clipRect().width()));
}

double FingerboardView::maskHeight() const {
    return board_geometry_config::kMaskHeight;
}

void FingerboardView::onAddedToStage() {
    Stage* s = stage();
    s->listen<AppEvent>(this, AppEvent::NEXT_NOTE, [this](const AppEvent& e) {
        if (e.data().note())
            onNextNote(*e.data().note());
    });
    s->listen<AppEvent>(this, AppEvent::PLAY_NOTE, [this](const AppEvent& e) {
        if (e.data().note())
            onPlayNote(*e.data().note());
    });
    s->listen<AppEvent>(this, AppEvent::LESSON, [this](const AppEvent&) { onLesson(); });
    s->listen<AppEvent>(this, AppEvent::ADD_TO_SCORE, [this](const AppEvent&) { onAddToScore(); });
    s->listen<AppEvent>(this, AppEvent::EASY_SCORE, [this](const AppEvent&) { onEasyScore(); });
    s->listen<AppEvent>(this, AppEvent::STOP, [this](const AppEvent&) {
        releaseHeld();
        showSwitch();
    });
    s->listen<AppEvent>(this, AppEvent::COMPLETE, [this](const AppEvent&) {
        releaseHeld();
        showSwitch();
    });
    s->listen<AppEvent>(this, AppEvent::WAIT_FOR_ME, [this](const AppEvent& e) {
        _waitForMe = e.data().toBool();
        if (!_waitForMe)
            releaseHeld();
    });
    s->listen<AppEvent>(this, AppEvent::PLAY, [this](const AppEvent&) { hideSwitch(); });
}

void FingerboardView::onRemovedFromStage() {
    stage()->removeEventListeners(this);
}

// --- geometry ---

int FingerboardView::row(int string) const {
    return std::abs(string - RoutineState::stringOffset);
}

bool FingerboardView::paired() const {
    return RoutineState::instrument == QLatin1String("mandolin") || AppSettings::stringsInPairs;
}

bool FingerboardView::banjoShortString() const {
    return AppSettings::alternateTuning.isEmpty() && !RoutineState::tuningFromConfig &&
           AppSettings::softwareVariant.contains(QLatin1String("banjo"));
}

std::optional<QPointF> FingerboardView::markerPosition(int string, int fret) const {
    return _geometry.markerPosition(row(string), fret, _markerFrets, paired());
}

QString FingerboardView::markerName(int string, int fret) {
    return QStringLiteral("_%1%2").arg(string).arg(fret);
}

Note* FingerboardView::marker(int string, int fret) const {
    return _markers.value(markerName(string, fret), nullptr);
}

BoardString* FingerboardView::stringShape(int string) const {
    return _strings.value(string, nullptr);
}

FretNo* FingerboardView::fretNumber(int n) const {
    return n >= 1 && n <= int(_fretNumbers.size()) ? _fretNumbers[size_t(n - 1)] : nullptr;
}

std::pair<int, int> FingerboardView::placeOf(const RoutineNote& note) const {
    const std::pair<int, int> given = RoutineState::easy ? std::pair{note.easyFret, note.easyString}
                                                         : std::pair{note.fret, note.string};
    if (_taught.empty())
        return given;
    const auto found = _taught.find({note.x, given.second, given.first});
    return found == _taught.end() ? given : found->second;
}

void FingerboardView::teachPlaces() {
    _taught.clear();
    if (!AppSettings::teacherFingering ||
        !score::FingerLabels::teaches(AppSettings::softwareVariant))
        return;
    const bool easy = RoutineState::easy;
    const std::map<int, score::TeacherFingering::Placed> placed =
        score::TeacherFingering::placeEntries(
            _entries, easy, score::TeacherFingering::stringsOf(RoutineState::fretNotes));
    for (const auto& [index, p] : placed) {
        if (p.finger < 0)
            continue; // the table's
        const pugi::xml_node xml = _entries[index].xml;
        _taught[{xml.attribute("x").as_int(0),
                 xml.attribute(easy ? "easyString" : "string").as_int(-1),
                 xml.attribute(easy ? "easyFret" : "fret").as_int(-1)}] = {p.fret, p.string};
    }
}

// --- LESSON ---

void FingerboardView::onLesson() {
    resetBoard();
    showSwitch();
}

void FingerboardView::resetBoard() {
    if (AppSettings::softwareVariant.contains(QLatin1String("banjo"))) {
        const bool shortString = AppSettings::alternateTuning.isEmpty() &&
                                 _routineValue(QStringLiteral("tuning")).isEmpty();
        _board->showPicture(shortString ? 2 : 1);
    }
    _shownFrets = _geometry.shownFrets(parseFrets(_routineValue(QStringLiteral("fretlimit"))),
                                       !AppSettings::alternateTuning.isEmpty());
    _boardMask->setClipRect(_geometry.visibleArea(_shownFrets));
    _flipSwitch->setPos(_geometry.switchPlace(_shownFrets));

    for (DisplayObject* layer : {_stringsLayer, _markersLayer}) {
        Platform::tweens().killTweensOf(layer);
        _board->removeChild(layer);
        delete layer;
    }
    _markers.clear();
    _playing.clear();
    _heldSounding.clear();
    _heldUpcoming.clear();
    _strings.clear();
    _taught.clear();
    _stringsLayer = _board->addChild(new DisplayObject);
    _stringsLayer->setName(QStringLiteral("stringsLayer"));
    _markersLayer = _board->addChild(new DisplayObject);
    _markersLayer->setName(QStringLiteral("markersLayer"));
    applyOrientation();
}

// --- ADD_TO_SCORE, EASY_SCORE ---

void FingerboardView::onAddToScore() {
    _entries = RoutineState::scoreXML;
    _markerFrets = std::clamp(RoutineState::fretlimit, 0, cfg::kLastWire);
    drawStrings();
    buildMarkers();
    dimBoard();
    showRoutineNotes(false);
}

void FingerboardView::onEasyScore() {
    dimBoard();
    showRoutineNotes(true);
}

void FingerboardView::drawStrings() {
    _stringCount = std::max(0, RoutineState::stringsNo);
    _geometry.spaceStrings(_stringCount, _shownFrets);
    const bool pairs = paired();
    for (int i = 1; i <= _stringCount; ++i) {
        auto* shape = new BoardString(_geometry.nutPoint(row(i)),
                                      _geometry.endPoint(row(i), _shownFrets), pairs);
        shape->setName(QStringLiteral("_%1").arg(i));
        shape->setOpacity(cfg::kDimAlpha);
        if (i == 1 && banjoShortString())
            shape->setX(cfg::kBanjoShortStringX);
        _stringsLayer->addChild(shape);
        _strings.insert(i, shape);
    }
}

void FingerboardView::buildMarkers() {
    const auto& table = RoutineState::fretNotes;
    const bool shortString = banjoShortString();
    for (int j = 0; j < _markerFrets; ++j) {
        for (int i = 1; i <= _stringCount; ++i) {
            QString name;
            if (size_t(i - 1) < table.size() && size_t(j) < table[size_t(i - 1)].size())
                name = table[size_t(i - 1)][size_t(j)].normal;
            const bool moved =
                shortString && i == 1 && j + cfg::kBanjoShortStringFret < _markerFrets;
            const std::optional<QPointF> at =
                markerPosition(i, moved ? j + cfg::kBanjoShortStringFret : j);
            if (!at)
                continue; // the string does not cross this fret's middle: no place for it
            auto* note = new Note;
            note->setName(markerName(i, j));
            note->setVisible(j == 0);
            note->setPos(*at);
            labelMarker(note, name.left(1), name.mid(1, 1));
            note->setScaleX(_flipSwitch->scaleX());
            note->setScaleY(_flipSwitch->scaleY());
            note->setOpacity(cfg::kDimAlpha);
            _markersLayer->addChild(note);
            _markers.insert(note->name(), note);
        }
    }
}

void FingerboardView::labelMarker(Note* marker, const QString& letter, const QString& sign) {
    marker->noteField()->setText(letter);
    PathArt* symbol = nullptr;
    if (sign == QLatin1String("#"))
        symbol = new SharpAlter;
    else if (sign == QLatin1String("b"))
        symbol = new FlatAlter;
    if (!symbol)
        return;
    symbol->setScale(cfg::kAlterScale);
    symbol->setPos(cfg::kAlterX, cfg::kAlterY);
    marker->text()->addChild(symbol);
    marker->noteField()->setX(cfg::kLetterShiftedX);
    marker->text()->setTint(cfg::kWhite);
}

void FingerboardView::dimBoard() {
    for (BoardString* shape : std::as_const(_strings))
        shape->setOpacity(cfg::kDimAlpha);
    for (int i = 1; i <= _stringCount; ++i) {
        if (Note* open = marker(i, 0))
            open->setOpacity(cfg::kDimAlpha);
    }
}

void FingerboardView::showRoutineNotes(bool hideFirst) {
    if (hideFirst) {
        for (int i = 1; i <= _stringCount; ++i) {
            for (int j = 1; j < _shownFrets; ++j) {
                if (Note* note = marker(i, j))
                    note->setVisible(false);
            }
        }
    }
    const bool temporary = AppSettings::noteStatus == QLatin1String("temporary");
    std::vector<bool> used(size_t(cfg::kLastWire) + 1, false);
    teachPlaces();
    for (const ScoreEntry& entry : std::as_const(_entries)) {
        const pugi::xml_node xml = entry.xml;
        if (std::string_view(xml.name()) != "note" || xml.child("rest"))
            continue;
        const bool easy = RoutineState::easy;
        int f = xml.attribute(easy ? "easyFret" : "fret").as_int(-1);
        int s = xml.attribute(easy ? "easyString" : "string").as_int(-1);
        if (const auto found = _taught.find({xml.attribute("x").as_int(0), s, f});
            found != _taught.end())
            std::tie(f, s) = found->second;
        Note* note = f == -1 ? nullptr : marker(s, f);
        if (!note)
            continue;
        note->setVisible(true);
        note->setOpacity(temporary && f != 0 ? 0 : 1);
        if (f >= 0 && f <= cfg::kLastWire)
            used[size_t(f)] = true;
        if (Note* open = marker(s, 0))
            open->setOpacity(1);
        if (BoardString* shape = stringShape(s))
            shape->setOpacity(1);
    }
    for (int n = _shownFrets; n >= 1; --n)
        fretNumber(n)->setOpacity(used[size_t(n)] ? 1 : cfg::kUnusedFretAlpha);
}

// --- playback ---

void FingerboardView::onNextNote(const RoutineNote& n) {
    const auto [f, s] = placeOf(n);
    Note* note = f == -1 ? nullptr : marker(s, f);
    if (!note)
        return;
    const double r = RoutineState::tempoRatio();
    const bool off = AppSettings::noteStatus == QLatin1String("off");
    const QColor upcoming = off ? cfg::kPlayed : cfg::kUpcoming;
    if (_waitForMe && Platform::clock().now() != _upcomingSentAt)
        releaseHeld(false, true);
    MarkerPlay& play = _playing[note];
    play.upcomingX = n.x;
    Tweens& tweens = Platform::tweens();
    tweens.killTweensOf(note->text());
    note->setVisible(true);
    note->setOpacity(1);
    if (play.sounding) {
        // The place still sounds: it keeps sounding and shows what comes as a ring.
        note->bck()->setRing(upcoming);
    } else {
        tweens.killTweensOf(note->bck());
        showUpcoming(note, upcoming);
    }
    if (_waitForMe) {
        // Marked until it sounds.
        _upcomingSentAt = Platform::clock().now();
        _heldUpcoming.append({note, f});
        return;
    }
    tweens.delayedCall(note->text(), toMs(1 / r),
                       [this, note, fret = f] { endUpcoming(note, fret); });
}

void FingerboardView::endUpcoming(Note* note, int fret) {
    MarkerPlay& p = _playing[note];
    p.upcomingX.reset();
    note->bck()->setRing(std::nullopt);
    if (!p.sounding)
        showPlayed(note, fret);
}

void FingerboardView::onPlayNote(const RoutineNote& n) {
    const auto [f, s] = placeOf(n);
    Note* note = f == -1 ? nullptr : marker(s, f);
    if (!note)
        return;
    // The note's real length at the tempo in force.
    const double d = RoutineState::bpm > 0 ? n.duration * 60 / RoutineState::bpm : n.duration;
    vibrateString(s, d);
    if (_waitForMe && Platform::clock().now() != _soundingSentAt)
        releaseHeld(true, false); // the learner has moved on from the notes held
    MarkerPlay& play = _playing[note];
    Tweens& tweens = Platform::tweens();
    if (play.upcomingX == n.x) {
        // This note was the upcoming one: its upcoming state ends here.
        play.upcomingX.reset();
        tweens.killTweensOf(note->text());
    }
    play.sounding = true;
    tweens.killTweensOf(note->bck());
    note->setVisible(true);
    note->setOpacity(1);
    note->text()->setTint(cfg::kBlack);
    note->bck()->setTint(cfg::kWhite);
    note->bck()->setRing(
        play.upcomingX
            ? std::optional<QColor>(note->bck()->ring().value_or(
                  AppSettings::noteStatus == QLatin1String("off") ? cfg::kPlayed : cfg::kUpcoming))
            : std::nullopt);
    note->bck()->setGlow(Glow{cfg::kWhite, cfg::kSoundingGlowBlur, cfg::kSoundingGlowBlur,
                              cfg::kSoundingGlowStrength, 1});
    if (_waitForMe) {
        // Lit until the learner has played it.
        _soundingSentAt = Platform::clock().now();
        _heldSounding.append({note, f});
        return;
    }
    tweens.delayedCall(note->bck(), toMs(d), [this, note, fret = f] { endSounding(note, fret); });
}

void FingerboardView::endSounding(Note* note, int fret) {
    MarkerPlay& p = _playing[note];
    p.sounding = false;
    note->bck()->setGlow(std::nullopt);
    note->bck()->setRing(std::nullopt);
    if (p.upcomingX)
        showUpcoming(note, AppSettings::noteStatus == QLatin1String("off") ? cfg::kPlayed
                                                                           : cfg::kUpcoming);
    else
        showPlayed(note, fret);
}

void FingerboardView::releaseHeld(bool sounding, bool upcoming) {
    if (sounding) {
        const QList<Held> held = std::exchange(_heldSounding, {});
        for (const Held& h : held)
            if (_playing.value(h.note).sounding)
                endSounding(h.note, h.fret);
    }
    if (upcoming) {
        const QList<Held> held = std::exchange(_heldUpcoming, {});
        for (const Held& h : held)
            if (_playing.value(h.note).upcomingX)
                endUpcoming(h.note, h.fret);
    }
}

void FingerboardView::showUpcoming(Note* note, const QColor& colour) {
    note->text()->setTint(cfg::kWhite);
    note->bck()->setTint(colour);
    note->bck()->setGlow(std::nullopt);
    note->bck()->setRing(std::nullopt);
}

void FingerboardView::showPlayed(Note* note, int fret) {
    note->text()->setTint(cfg::kWhite);
    note->bck()->setTint(cfg::kPlayed);
    note->bck()->setGlow(std::nullopt);
    note->bck()->setRing(std::nullopt);
    if (fret != 0 && AppSettings::noteStatus == QLatin1String("temporary"))
        note->setOpacity(0);
}

void FingerboardView::vibrateString(int string, double seconds) {
    BoardString* shape = stringShape(string);
    if (!shape)
        return;
    Tweens& tweens = Platform::tweens();
    tweens.killTweensOf(shape);
    tweens.killTweensOf(shape->line());
    if (!AppSettings::isIos)
        return;
    StringLine* line = shape->line();
    tweens.to(line, toMs(seconds / 4), {{"glowAlpha", cfg::kVibrationGlowAlpha}});
    tweens.to(line, cfg::kVibrationDrop, {{"y", 1}});
    TweenOptions later;
    later.delay = toMs(seconds / 2);
    tweens.to(line, toMs(seconds / 2), {{"glowAlpha", 0}, {"y", 0}}, later);
}

// --- the switch ---

void FingerboardView::hideSwitch() {
    Tweens& tweens = Platform::tweens();
    tweens.killTweensOf(_flipSwitch);
    TweenOptions options;
    options.onComplete = [this] { _flipSwitch->setVisible(false); };
    tweens.to(_flipSwitch, cfg::kSwitchFade, {{"opacity", 0}}, options);
}

void FingerboardView::showSwitch() {
    Tweens& tweens = Platform::tweens();
    tweens.killTweensOf(_flipSwitch);
    tweens.delayedCall(_flipSwitch, cfg::kSwitchShowDelay, [this] {
        _flipSwitch->setVisible(true);
        Platform::tweens().to(_flipSwitch, cfg::kSwitchFade, {{"opacity", 1}});
    });
}

void FingerboardView::onSwitchClick() {
    // (1, 1) -> (1, -1) -> (-1, 1) -> (-1, -1) -> (1, 1)
    const double sx = _flipSwitch->scaleX();
    const double sy = _flipSwitch->scaleY();
    if (sy > 0) {
        _flipSwitch->setScaleY(-1);
    } else {
        _flipSwitch->setScaleY(1);
        _flipSwitch->setScaleX(-sx);
    }
    Tweens& tweens = Platform::tweens();
    tweens.killTweensOf(_board);
    TweenOptions options;
    options.onComplete = [this] { applyOrientation(); };
    tweens.to(_board, cfg::kBoardFade, {{"opacity", 0}}, options);
}

void FingerboardView::applyOrientation() {
    const double sx = _flipSwitch->scaleX();
    const double sy = _flipSwitch->scaleY();
    _board->setPos(sx > 0 ? 0 : _boardMask->clipRect().width(),
                   sy > 0 ? 0 : _boardMask->clipRect().height());
    _board->setScaleX(sx);
    _board->setScaleY(sy);
    Tweens& tweens = Platform::tweens();
    tweens.to(_board, cfg::kBoardFade, {{"opacity", 1}});
    auto turn = [&tweens, sx, sy](DisplayObject* item) {
        tweens.to(item, cfg::kTextTurn, {{"scaleX", sx}, {"scaleY", sy}});
    };
    for (Note* note : std::as_const(_markers))
        turn(note);
    for (FretNo* number : _fretNumbers)
        turn(number);
    if (AppSettings::softwareFingers && _board->firstPosition())
        turn(_board->firstPosition());
}

} // namespace velmora
