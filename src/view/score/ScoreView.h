#pragma once

#include "engraving/EngraveContext.h"
#include "model/RoutineNote.h"
#include "model/ScoreEntry.h"
#include "platform/display/DisplayObject.h"
#include "view/score/ScoreItemMap.h"

#include <QList>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace velmora {

class Arrow;
class ClipLayer;
class EasyTab;
class PassageBand;
class PassageGestures;
class ScoreScroller;
class ScoreSymbolItem;
class ZoomIn;
class ZoomOut;

// The score view: the loaded routine engraved as a notation staff over a tablature staff in
// one long line, fitted to the view's height and zoom. It follows playback with a cursor and
// sideways scrolling, and lets the user drag, scroll with arrows and zoom (ScoreScroller), and
// switch between the file's own and the easy fingering. While "Wait for me" is on
// (WAIT_FOR_ME) the cursor moves only when a note is sent as played: the next note's
// announcement times no glide.
class ScoreView : public DisplayObject {
    Q_OBJECT

public:
    ScoreView();
    ~ScoreView() override;

    // Frame and clipping area for a view of the given height (the main screen calls it on
    // every lesson and resize); an engraved score is fitted to it again at once.
    void drawBck(int height);
    // Fits the engraved staves to the clipping area and the zoom, draws the staff lines and
    // the cursor, and places the buttons. Does nothing before the first LESSON.
    void drawStaffs();

    static double getNoteY(const QString& step, int octave) { return score::noteY(step, octave); }
    QString fretToFinger(const QString& fret) const;
    QString fretToPosition(const QString& fret) const;

    // Event handlers (registered on the stage when the view joins it).
    void onLesson();
    void onAddToScore();
    // The look-ahead notice, a quarter note before the note sounds: the cursor's glide to it is
    // timed to end as it sounds.
    void onNextNote(const RoutineNote& note);
    void onPlayNote(const RoutineNote& note);
    void onPlay();
    void onStop();
    void onComplete();
    // The practised passage changed: the band is drawn again (the score is not).
    void onPractice();
    // The keys "[", "]" and Backspace: the passage's start or end at the measure the cursor is
    // in (while stopped, the first measure in view), or no passage.
    void onPassageKey(int key);
    // The measure the keys act on (from 1; 0 before any engraving).
    int keyMeasure() const;
    // The easy toggle's action: switch fingering, relabel the tablature, send EASY_SCORE.
    void onEasyClick();
    void onZoomIn();
    void onZoomOut();

    // Pointer handling in the view's coordinates (the Qt mouse events call these).
    void pointerDown(QPointF pos);
    void pointerUp(QPointF pos);

    // Layers and controls.
    DisplayObject* lines() const { return _lines; }
    DisplayObject* mask() const { return _mask; }
    DisplayObject* holder() const { return _holder; }
    DisplayObject* progress() const { return _progress; }
    DisplayObject* staff1() const { return _staff1; }
    DisplayObject* staff2() const { return _staff2; }
    ZoomIn* zoomInButton() const { return _zoomIn; }
    ZoomOut* zoomOutButton() const { return _zoomOut; }
    Arrow* rightArrow() const { return _rightArrow; }
    Arrow* leftArrow() const { return _leftArrow; }
    EasyTab* easyTab() const { return _easyTab; }
    PassageBand* passageBand() const { return _band; }
    PassageGestures* passageGestures() const { return _gestures.get(); }
    const ScoreItemMap& items() const { return _items; }
    int swish() const { return _swish; }
    std::optional<double> navPosition() const;
    bool isDragging() const;
    bool arrowHeld() const;
    // The holder's width at its current scale.
    double holderWidth() const;

protected:
    // On the stage the view hears the app's events and the scene's keys; off it, none (so
    // that a view deleted off the stage leaves no listener behind and one put back hears
    // each event once).
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double visibleWidth() const; // W: stage width - 80
    double maskWidth() const;
    double maskHeight() const;
    score::EngraveOptions engraveOptions(bool easy) const;
    void resetStaves();
    void relabel();
    void paintCursor(unsigned colour);
    void placeButtons();
    void setEasyVisibility(bool visible);
    void stopScrolling();
    QGraphicsItem* buttonAt(QPointF pos) const;

    DisplayObject* _lines;
    DisplayObject* _mask;
    ClipLayer* _clip;
    DisplayObject* _holder;
    DisplayObject* _progress;
    PassageBand* _band;
    DisplayObject* _staff1 = nullptr;
    DisplayObject* _staff2 = nullptr;
    ZoomOut* _zoomOut;
    ZoomIn* _zoomIn;
    Arrow* _rightArrow;
    Arrow* _leftArrow;
    EasyTab* _easyTab;

    // Engraving state.
    int _stringsNo = 0;
    QList<ScoreEntry> _scoreXML;
    score::StemMemory _stem; // carries over between routines
    ScoreItemMap _items;
    double _holderBaseWidth = 0;  // at scale 1
    double _holderBaseHeight = 0; // at scale 1
    double _closingBarX = 0;      // where the staff lines end
    bool _engraved = false;

    // Following and controls.
    int _swish = 0;
    std::deque<double> _glidesAhead; // the x of each note whose glide is timed, in order
    std::int64_t _lastNoticeMs = -1; // the clock at the last NEXT_NOTE
    double _lastNoticeX = 0;
    double _previousNoteX = 0; // the cursor's place before the sounding note: the previous note
    std::unique_ptr<ScoreScroller> _scroller;
    std::unique_ptr<PassageGestures> _gestures;
    bool _playing = false;
    bool _waitForMe = false;
    double _cursorX = 0; // the x of the note heard last
    QGraphicsItem* _pressed = nullptr;
};

} // namespace velmora
