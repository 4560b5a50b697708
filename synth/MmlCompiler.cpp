/*
 * Compiles MML text into a Sequence of timed events, one track for each part between semicolons. A
 * part goes through two passes: TrackParser turns its characters into a tree of Nodes, then
 * TrackBuilder walks that tree with a running octave, length, volume and tick and flattens repeats
 * into a list of events. finish() has to come last, because ties and the loop point can only be
 * settled once the events around them exist. The tracks draw on one event budget, and the first
 * Failure in either pass ends the whole compilation.
 */
#include "synth/MmlCompiler.h"

#include "synth/SynthTunables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

namespace velmora::synth {
namespace {

// One parsed command of a track; repeats hold their body.
struct Node {
    enum class Kind {
        Note,
        Rest,
        Octave,
        OctaveUp,
        OctaveDown,
        Length,
        Volume,
        Trigger,
        Loop,
        Repeat
    };
    Kind kind = Kind::Rest;
    std::size_t position = 0;
    int semitone = 0;        // note: 0..11 from c, accidentals applied later
    int accidental = 0;      // -n flats, +n sharps
    std::int64_t number = 0; // octave, shift, volume, trigger, repeat count, length divisor
    // When false, the note or rest takes the length set by the last l command, which only the
    // builder knows.
    bool hasLength = false;
    int dots = 0;
    // Only a request: finish() drops it unless the next event has the same key.
    bool tie = false;
    std::vector<Node> body;
};

// The position is an index into the whole text, not into the track, because the parser works on
// the full text between two bounds.
struct Failure {
    std::size_t position;
    std::string what;
};

class TrackParser {
public:
    // `end` is exclusive and limits every read, so a track cannot run on into the next one.
    TrackParser(std::string_view text, std::size_t begin, std::size_t end)
        : _text(text), _pos(begin), _end(end) {}

    std::optional<Failure> parse(std::vector<Node>& out) {
        int depth = 0;
        return parseBlock(out, depth, std::nullopt);
    }

private:
    void skipSpace() {
        while (_pos < _end && std::isspace(static_cast<unsigned char>(_text[_pos])))
            ++_pos;
    }
    // Skips spaces first, so after a true result _text[_pos] is the digit itself and callers may
    // read it directly. peek() works the same way.
    bool peekDigit() {
        skipSpace();
        return _pos < _end && std::isdigit(static_cast<unsigned char>(_text[_pos]));
    }
    bool peek(char c) {
        skipSpace();
        return _pos < _end && _text[_pos] == c;
    }
    // Reads a whole number; the caller has checked that a digit follows.
    std::optional<Failure> readNumber(std::int64_t& value) {
        const std::size_t at = _pos;
        value = 0;
        // peekDigit() also skips spaces between digits, so "1 6" reads as 16.
        while (peekDigit()) {
            value = value * 10 + (_text[_pos] - '0');
            // Tested after each digit, so an endless run of digits stops here instead of
            // overflowing the value.
            if (value > config::kMaximumNumber)
                return Failure{at, "number too large"};
            ++_pos;
        }
        return std::nullopt;
    }
    std::optional<Failure> requireNumber(std::int64_t& value, const char* what) {
        if (!peekDigit())
            return Failure{_pos < _end ? _pos : _end, std::string("number expected after ") + what};
        return readNumber(value);
    }
    std::optional<Failure> readLengthAndDots(Node& n) {
        if (peekDigit()) {
            const std::size_t at = _pos;
            if (auto f = readNumber(n.number))
                return f;
            // The builder divides a whole note by this number, so zero must not get through.
            if (n.number == 0)
                return Failure{at, "length 0"};
            n.hasLength = true;
        }
        // Dots count without a number too: "c." leaves hasLength false and adds its dot to those
        // of the current length.
        while (peek('.')) {
            ++n.dots;
            ++_pos;
        }
        return std::nullopt;
    }

    // Parses up to the end of the track or the bracket that closes this block. `openedAt` is the
    // position of the opening bracket, or empty at the top level, which tells an unclosed "[" from
    // a normal end and a stray "]" from a matching one. Nested calls share _pos, so the outer
    // block goes on right after the inner one.
    std::optional<Failure> parseBlock(std::vector<Node>& out, int& depth,
                                      std::optional<std::size_t> openedAt) {
        while (true) {
            skipSpace();
            if (_pos >= _end) {
                if (openedAt)
                    return Failure{*openedAt, "unclosed bracket"};
                return std::nullopt;
            }
            const std::size_t at = _pos;
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(_text[_pos])));
            ++_pos;
            Node n;
            n.position = at;
            static constexpr int semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
            if (c >= 'a' && c <= 'g') {
                n.kind = Node::Kind::Note;
                n.semitone = semitones[c - 'a'];
                // Signs add up, so "c++" is two semitones up and "c+-" is a plain c.
                while (peek('#') || peek('+') || peek('-')) {
                    n.accidental += _text[_pos] == '-' ? -1 : 1;
                    ++_pos;
                }
                if (auto f = readLengthAndDots(n))
                    return f;
                if (peek('&')) {
                    n.tie = true;
                    ++_pos;
                }
            } else if (c == 'r') {
                n.kind = Node::Kind::Rest;
                if (auto f = readLengthAndDots(n))
                    return f;
            } else if (c == 'o') {
                n.kind = Node::Kind::Octave;
                if (auto f = requireNumber(n.number, "o"))
                    return f;
                if (n.number < config::kMinimumOctave || n.number > config::kMaximumOctave)
                    return Failure{at, "octave out of range (0 to 9)"};
            } else if (c == '<' || c == '>') {
                // The range is checked in the builder, since the octave in force here can depend
                // on how often a repeat has run.
                n.kind = c == '<' ? Node::Kind::OctaveUp : Node::Kind::OctaveDown;
                n.number = 1;
                if (peekDigit())
                    if (auto f = readNumber(n.number))
                        return f;
            } else if (c == 'l') {
                n.kind = Node::Kind::Length;
                if (!peekDigit())
                    return Failure{_pos, "number expected after l"};
                if (auto f = readLengthAndDots(n))
                    return f;
            } else if (c == 'v') {
                n.kind = Node::Kind::Volume;
                if (auto f = requireNumber(n.number, "v"))
                    return f;
                // No lower check is needed: numbers have no sign, so they start at 0.
                if (n.number > config::kMaximumVolume)
                    return Failure{at, "volume out of range (0 to 16)"};
            } else if (c == '%') {
                if (!peek('e') && !peek('E'))
                    return Failure{at, "unknown command '%'"};
                ++_pos;
                n.kind = Node::Kind::Trigger;
                if (auto f = requireNumber(n.number, "%e"))
                    return f;
            } else if (c == '$') {
                // A repeat body is run several times, which would set the loop point more than
                // once.
                if (depth > 0)
                    return Failure{at, "\"$\" inside brackets"};
                n.kind = Node::Kind::Loop;
            } else if (c == '[') {
                n.kind = Node::Kind::Repeat;
                ++depth;
                if (auto f = parseBlock(n.body, depth, at))
                    return f;
                --depth;
                // The count follows the closing bracket. An explicit 0 is accepted and the body is
                // then parsed but not played.
                n.number = config::kDefaultRepeatCount;
                if (peekDigit())
                    if (auto f = readNumber(n.number))
                        return f;
            } else if (c == ']') {
                if (!openedAt)
                    return Failure{at, "unmatched bracket"};
                return std::nullopt;
            } else {
                return Failure{at, std::string("unknown character '") + _text[at] + "'"};
            }
            out.push_back(std::move(n));
        }
    }

    std::string_view _text;
    std::size_t _pos;
    std::size_t _end;
};

// Runs the parsed commands with the track state, unrolling repeats into events.
class TrackBuilder {
public:
    // Held by reference, so events of earlier tracks reduce what is left for later ones.
    explicit TrackBuilder(std::size_t& eventBudget) : _budget(eventBudget) {}

    // Calls itself through step() for repeat bodies. State carries over from round to round:
    // "[c<]2" plays its second c an octave higher.
    std::optional<Failure> run(const std::vector<Node>& nodes) {
        for (const Node& n : nodes)
            if (auto f = step(n))
                return f;
        return std::nullopt;
    }

    // Call once, after run() has succeeded: it moves the track out of the builder.
    SequenceTrack finish() {
        // Ties take effect only into a following note of the same pitch.
        auto& ev = _track.events;
        for (std::size_t i = 0; i < ev.size(); ++i) {
            // "c4&c4" is joined, while "c4&d4" loses its tie. The last event has no follower, so
            // it does not tie across the loop point either.
            const bool into =
                ev[i].tieOut && i + 1 < ev.size() && !ev[i].isRest() && ev[i + 1].key == ev[i].key;
            ev[i].tieOut = into;
            if (into)
                ev[i + 1].tieIn = true;
        }
        _track.length = _tick;
        if (_track.loopEvent && (_tick == _track.loopTick || *_track.loopEvent >= ev.size()))
            _track.loopEvent.reset(); // an empty loop body cannot repeat
        return std::move(_track);
    }

private:
    double ticksOf(double divisor, int dots) const {
        // Each dot adds half of what the one before added: the factor is 1, 1.5, 1.75 for 0, 1, 2
        // dots, so "4." is 1/4 * 1.5 = 3/8 of a whole note.
        const double base = static_cast<double>(config::kTicksPerWhole) / divisor;
        return base * (2.0 - std::pow(0.5, dots));
    }

    // Adds a note, or a rest when `key` is -1, at the current tick and moves the tick past it. The
    // budget is checked first, which bounds the output of nested repeats: "[[c]4]4" already costs
    // 16 events.
    std::optional<Failure> addEvent(const Node& n, int key) {
        if (_budget == 0)
            return Failure{n.position, "sequence too long"};
        --_budget;
        SequenceEvent e;
        // A length of its own replaces the current one, dots included. Otherwise the dots are
        // summed: after "l4.", "c." has two dots and lasts 7/16 of a whole note.
        const double ticks = n.hasLength ? ticksOf(static_cast<double>(n.number), n.dots)
                                         : ticksOf(_lengthDivisor, _lengthDots + n.dots);
        e.start = _tick;
        // A very large divisor could round to 0 ticks; at least 1 keeps time moving with each
        // event. Starts are sums of these rounded lengths, so events follow each other without
        // gaps or overlaps.
        e.length = std::max<std::int64_t>(1, std::llround(ticks));
        e.key = key;
        e.volume = _volume;
        e.trigger = _trigger;
        e.tieOut = n.tie;
        // A trigger goes to the next note or rest only, so "%e1 [c]2" marks just the first c. A
        // second %e before that event replaces the first, and one with no event after it is
        // dropped.
        _trigger.reset();
        _tick += e.length;
        _track.events.push_back(e);
        return std::nullopt;
    }

    std::optional<Failure> step(const Node& n) {
        switch (n.kind) {
        case Node::Kind::Note: {
            // Octave 4 gives c = (4 + 1) * 12 = 60 and a = 69. Enough flats in octave 0 could go
            // below zero, where -1 stands for a rest, hence the clamp.
            const int key = (_octave + 1) * 12 + n.semitone + n.accidental;
            return addEvent(n, std::max(key, 0));
        }
        case Node::Kind::Rest:
            return addEvent(n, -1);
        case Node::Kind::Octave:
            _octave = static_cast<int>(n.number);
            return std::nullopt;
        case Node::Kind::OctaveUp:
        case Node::Kind::OctaveDown: {
            // Computed in 64 bits and checked before narrowing, so a large shift fails rather than
            // wraps: "<6" from octave 4 gives 10 and is refused.
            const std::int64_t to =
                _octave + (n.kind == Node::Kind::OctaveUp ? n.number : -n.number);
            if (to < config::kMinimumOctave || to > config::kMaximumOctave)
                return Failure{n.position, "octave out of range (0 to 9)"};
            _octave = static_cast<int>(to);
            return std::nullopt;
        }
        case Node::Kind::Length:
            _lengthDivisor = static_cast<double>(n.number);
            _lengthDots = n.dots;
            return std::nullopt;
        case Node::Kind::Volume:
            _volume = static_cast<int>(n.number);
            return std::nullopt;
        case Node::Kind::Trigger:
            _trigger = n.number;
            return std::nullopt;
        case Node::Kind::Loop:
            if (_track.loopEvent)
                return Failure{n.position, "second \"$\" in a track"};
            // Index of the event that will be added next. It may still equal the event count at
            // the end, which finish() checks.
            _track.loopEvent = _track.events.size();
            _track.loopTick = _tick;
            return std::nullopt;
        case Node::Kind::Repeat:
            for (std::int64_t i = 0; i < n.number; ++i) {
                // An unchanged count after a round shows that the body added no event. Starting
                // from octave 0, "[<]" reaches 9 after nine rounds and fails in the tenth, before
                // the early exit applies.
                const std::size_t before = _track.events.size();
                if (auto f = run(n.body))
                    return f;
                // A body without notes or rests only sets state: a few rounds settle it
                // (octave shifts run out of range by then), the rest add nothing.
                if (_track.events.size() == before && i >= config::kMaximumOctave + 1)
                    break;
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

    std::size_t& _budget;
    SequenceTrack _track;
    std::int64_t _tick = 0;
    int _octave = config::kStartOctave;
    double _lengthDivisor = config::kStartLengthDivisor;
    int _lengthDots = 0;
    int _volume = config::kStartVolume;
    std::optional<std::int64_t> _trigger;
};

// Lets compileMml() tell blank text after the last semicolon from a real track.
bool holdsCommands(std::string_view text, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
        if (!std::isspace(static_cast<unsigned char>(text[i])))
            return true;
    return false;
}

// The fields keep indices from 0 while the message counts from 1: track 0, position 4 reads "track
// 1, character 5".
MmlError makeError(std::size_t track, const Failure& f) {
    return MmlError{track, f.position,
                    "track " + std::to_string(track + 1) + ", character " +
                        std::to_string(f.position + 1) + ": " + f.what};
}

} // namespace

CompileResult compileMml(std::string_view text) {
    auto sequence = std::make_shared<Sequence>();
    std::size_t budget = config::kMaximumEvents;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(';', begin);
        const bool closed = end != std::string_view::npos;
        if (!closed) {
            end = text.size();
            // Only an unclosed blank tail is skipped: "c;" is one track, but "c;;e" is three, the
            // middle one empty, so later tracks keep their numbers. Empty text gives a sequence
            // without tracks.
            if (!holdsCommands(text, begin, end))
                break;
        }
        // A ";" inside brackets is reported as the unclosed bracket.
        std::vector<Node> nodes;
        TrackParser parser(text, begin, end);
        const std::size_t index = sequence->tracks.size();
        if (auto f = parser.parse(nodes))
            return makeError(index, *f);
        // A new builder for each track resets octave, length and volume to their start values;
        // only the budget carries over.
        TrackBuilder builder(budget);
        if (auto f = builder.run(nodes))
            return makeError(index, *f);
        sequence->tracks.push_back(builder.finish());
        begin = closed ? end + 1 : end;
    }
    return CompileResult(std::shared_ptr<const Sequence>(std::move(sequence)));
}

} // namespace velmora::synth
