#pragma once

#include "engraving/FingerboardGeometry.h"
#include "model/RoutineNote.h"
#include "model/ScoreEntry.h"
#include "platform/display/DisplayObject.h"

#include <QHash>
#include <QList>
#include <QPointF>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace velmora {

class Board;
class BoardString;
class ClipLayer;
class FretNo;
class Note;
class Switch;

// The instrument's neck with its strings and a note marker for every place (string, fret)
// the loaded routine plays. It lights the coming and the sounding note during playback and
// turns into four orientations with its switch. While "Wait for me" is on (WAIT_FOR_ME) the
// sounding note stays lit until the next note is sent and the upcoming one stays marked until
// it sounds, however long the learner takes. Lives for the whole run; the main screen sets its
// scale and vertical place.
class FingerboardView : public DisplayObject {
    Q_OBJECT

public:
    // Reads an attribute of the current routine in the lesson tree ("" when absent).
    using RoutineValue = std::function<QString(const QString& attribute)>;

    // routineValue defaults to the content store's current routine.
    explicit FingerboardView(RoutineValue routineValue = {});
    ~FingerboardView() override;

    // Width of the visible board at scale 1: the x of wire L.
    int maskWidth() const;
    // Height of the visible board at scale 1.
    double maskHeight() const;

    // The board picture for a variant (substring tests, first match); the violin board when
    // nothing matches.
    static Board* createBoard(const QString& softwareVariant);
    // The crossing of the string row k with the vertical through x, or none.
    std::optional<QPointF> markerPosition(int string, int fret) const;

    // Parts, for the main screen, the timing test and tests.
    Board* board() const { return _board; }
    ClipLayer* boardMask() const { return _boardMask; }
    Switch* flipSwitch() const { return _flipSwitch; }
    DisplayObject* stringsLayer() const { return _stringsLayer; }
    DisplayObject* markersLayer() const { return _markersLayer; }
    Note* marker(int string, int fret) const;
    BoardString* stringShape(int string) const;
    FretNo* fretNumber(int n) const;
    int nutSpacing() const { return _geometry.nutSpacing(); }
    int endSpacing() const { return _geometry.endSpacing(); }
    int shownFrets() const { return _shownFrets; }   // L
    int markerFrets() const { return _markerFrets; } // F

    // Steps the orientation as a click on the switch does.
    void onSwitchClick();

protected:
    // On the stage the board hears the app's events; off it, none (its listeners go, so
    // that a board deleted off the stage leaves none behind and one put back hears each
    // event once).
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void onLesson();
    void onAddToScore();
    void onEasyScore();
    void onNextNote(const RoutineNote& note);
    void onPlayNote(const RoutineNote& note);
    void hideSwitch();
    void showSwitch();
    void showUpcoming(Note* note, const QColor& colour);
    void showPlayed(Note* note, int fret);
    void endSounding(Note* note, int fret);
    void endUpcoming(Note* note, int fret);
    // The notes held in wait mode end (all of them, or the sounding or upcoming ones).
    void releaseHeld(bool sounding = true, bool upcoming = true);

    void resetBoard();
    void drawStrings();
    void buildMarkers();
    void labelMarker(Note* marker, const QString& letter, const QString& sign);
    void dimBoard();
    void showRoutineNotes(bool hideFirst);
    void applyOrientation();
    void vibrateString(int string, double seconds);

    bool paired() const;
    bool banjoShortString() const;
    int row(int string) const;
    // Fret and string of a note in the fingering shown now (the teacher's, when chosen).
    std::pair<int, int> placeOf(const RoutineNote& note) const;
    // The teacher's places of the notes for the fingering shown now, when the setting asks.
    void teachPlaces();
    static QString markerName(int string, int fret);

    RoutineValue _routineValue;
    Board* _board = nullptr;
    ClipLayer* _boardMask = nullptr;
    Switch* _flipSwitch = nullptr;
    DisplayObject* _stringsLayer = nullptr;
    DisplayObject* _markersLayer = nullptr;
    std::vector<FretNo*> _fretNumbers; // index n - 1
    QHash<QString, Note*> _markers;
    // What each marker shows in playback: whether its note sounds, and the x of the note
    // announced for it (NEXT_NOTE) until that note sounds or the announcement ends.
    struct MarkerPlay {
        bool sounding = false;
        std::optional<int> upcomingX;
    };
    QHash<Note*, MarkerPlay> _playing;
    // "Wait for me": the markers held sounding or upcoming (with their frets) and the time
    // they were sent at (the notes of a double stop come at one time).
    struct Held {
        Note* note = nullptr;
        int fret = 0;
    };
    bool _waitForMe = false;
    QList<Held> _heldSounding;
    QList<Held> _heldUpcoming;
    std::int64_t _soundingSentAt = -1;
    std::int64_t _upcomingSentAt = -1;
    QHash<int, BoardString*> _strings;
    QList<ScoreEntry> _entries;
    // The teacher's place (fret, string) of each note by its x and given fret and string.
    std::map<std::tuple<int, int, int>, std::pair<int, int>> _taught;
    FingerboardGeometry _geometry{{}, false}; // the board picture's, once it exists
    int _shownFrets = 0;
    int _markerFrets = 0;
    int _stringCount = 0;
};

} // namespace velmora
