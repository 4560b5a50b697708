#include "engraving/TeacherFingering.h"

#include "engraving/FingeringTunables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace velmora::score {

namespace {

using namespace score_config;

// A hand position is the fret of the first finger's place; the other fingers stand a whole
// tone, a minor third and a fourth above it (the first position on the A string: B, C#, D, E).
constexpr std::array<int, 5> kFingerOffset = {0, 0, 2, 3, 5};
constexpr int kLowestBase = 1;
constexpr int kHighestBase = 21;
// The positions by the first finger's place: a major scale up the string.
constexpr std::array<int, 13> kPositionFret = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21};
// Chords of more notes than this are left to the table.
constexpr std::size_t kLargestChord = 4;

constexpr double kNone = std::numeric_limits<double>::infinity();

// What a finger costs at a fret in a hand position (none when it does not reach).
double fingerCost(int finger, int fret, int base) {
    const int deviation = fret - base - kFingerOffset[std::size_t(finger)];
    if (deviation == 0)
        return 0;
    if (deviation == -1)
        return finger == 1 ? kTeacherExtensionCost : kTeacherLowCost;
    if (deviation == 1)
        return finger == 1 || finger == 4 ? kTeacherExtensionCost : kTeacherHighCost;
    return kNone;
}

// One way to play an event: a place for each of its notes.
struct Candidate {
    std::vector<int> strings, frets;  // by note of the event
    std::vector<std::size_t> stopped; // the notes not on open strings, in event order
    double level = -1;                // where the bow is: the mean of the strings; -1 for none
};

// An event of the search: a single note, a double stop (or chord), a rest or a chord no hand
// fingers (no candidates: the hand lets go as at a rest).
struct Event {
    std::vector<std::size_t> notes; // by stop index
    std::vector<Candidate> candidates;
    std::vector<std::size_t> tied; // notes tied on to the single note, in its place
};

// The fingers of a candidate's stopped notes in a position: the cheapest, with different
// fingers for the notes of a chord, and the given finger on its last stopped note.
double bestFingers(const Candidate& c, int base, int last, std::vector<int>* fingers) {
    const std::size_t n = c.stopped.size();
    double best = kNone;
    std::vector<int> current(n, 0), chosen;
    // Depth-first over the notes (a chord has at most four).
    auto visit = [&](auto&& self, std::size_t j, double cost, unsigned used) -> void {
        if (cost >= best)
            return;
        if (j == n) {
            best = cost;
            chosen = current;
            return;
        }
        for (int finger = 1; finger <= 4; ++finger) {
            if ((used & (1u << finger)) != 0 || (j + 1 == n && finger != last))
                continue;
            const double f = fingerCost(finger, c.frets[c.stopped[j]], base);
            if (f == kNone)
                continue;
            current[j] = finger;
            self(self, j + 1, cost + f, used | (1u << finger));
        }
    };
    // High up the neck, the lower strings cost more.
    double height = base * kTeacherHeightCost;
    for (std::size_t j : c.stopped)
        height += (c.strings[j] - 1) * std::max(0, base - kTeacherLowStringFreeFret) *
                  kTeacherLowStringHeightCost;
    visit(visit, 0, height, 0u);
    if (fingers && best != kNone)
        *fingers = chosen;
    return best;
}

int positionOf(int base) {
    // The position whose first finger stands at the base, or a semitone above it (a low one).
    for (int p = 1; p < int(kPositionFret.size()); ++p)
        if (kPositionFret[std::size_t(p)] == base || kPositionFret[std::size_t(p)] == base + 1)
            return p;
    return int(kPositionFret.size()) - 1;
}

Candidate candidate(std::vector<int> strings, std::vector<int> frets) {
    Candidate c;
    c.strings = std::move(strings);
    c.frets = std::move(frets);
    double sum = 0;
    for (std::size_t j = 0; j < c.frets.size(); ++j) {
        if (c.frets[j] > 0)
            c.stopped.push_back(j);
        sum += c.strings[j];
    }
    c.level = c.strings.empty() ? -1 : sum / double(c.strings.size());
    return c;
}

// Whether some position fingers the candidate.
bool fingerable(const Candidate& c) {
    if (c.stopped.empty())
        return true;
    if (c.stopped.size() > kLargestChord)
        return false;
    for (int base = kLowestBase; base <= kHighestBase; ++base)
        for (int last = 1; last <= 4; ++last)
            if (bestFingers(c, base, last, nullptr) != kNone)
                return true;
    return false;
}

// The ways to play the notes of an event: on the strings they have, or, with strings to choose
// among, every place that sounds their pitches (a chord on neighbouring strings, its notes
// rising as the strings do).
std::vector<Candidate> candidates(const std::vector<std::size_t>& notes,
                                  const std::vector<TeacherFingering::Stop>& stops,
                                  const TeacherFingering::Strings& strings) {
    std::vector<Candidate> out;
    std::vector<int> given(notes.size()), frets(notes.size()), pitches(notes.size());
    const int count = int(strings.open.size());
    bool free = count > 0 && notes.size() <= std::size_t(count);
    for (std::size_t j = 0; j < notes.size(); ++j) {
        const TeacherFingering::Stop& s = stops[notes[j]];
        given[j] = s.string;
        frets[j] = s.fret;
        if (s.string > count)
            free = false;
        else if (free)
            pitches[j] = strings.open[std::size_t(s.string - 1)] + s.fret;
    }
    if (free) {
        // The notes from the lowest pitch up, on strings from the lowest (the highest number).
        std::vector<std::size_t> rising(notes.size());
        for (std::size_t j = 0; j < rising.size(); ++j)
            rising[j] = j;
        std::stable_sort(rising.begin(), rising.end(),
                         [&](std::size_t a, std::size_t b) { return pitches[a] < pitches[b]; });
        for (int lowest = count; lowest >= int(notes.size()); --lowest) {
            std::vector<int> s(notes.size()), f(notes.size());
            bool fits = true;
            for (std::size_t k = 0; k < rising.size() && fits; ++k) {
                const std::size_t j = rising[k];
                s[j] = lowest - int(k);
                f[j] = pitches[j] - strings.open[std::size_t(s[j] - 1)];
                fits = f[j] >= 0 && f[j] < strings.frets;
            }
            if (!fits)
                continue;
            Candidate c = candidate(s, f);
            if (fingerable(c))
                out.push_back(std::move(c));
        }
    }
    if (out.empty()) {
        Candidate c = candidate(given, frets);
        if (fingerable(c))
            out.push_back(std::move(c));
    }
    return out;
}

// What the bow's move from one candidate to the next costs.
double crossingCost(const Candidate& from, const Candidate& to) {
    if (from.level < 0 || to.level < 0)
        return 0; // a rest lifts the bow
    const double d = std::abs(from.level - to.level);
    return d * kTeacherStringCrossingCost + std::max(0.0, d - 1) * kTeacherStringSkipCost;
}

// A node of the trellis: one candidate of an event with the hand at a base, the last finger
// down (0: none), the cheapest cost of reaching it and the node before it on that path.
struct Node {
    int candidate = 0;
    int base = 0;
    int last = 0;
    double cost = kNone;
    int back = -1;
};

} // namespace

int TeacherFingering::positionFret(int position) {
    if (position < 1 || position >= int(kPositionFret.size()))
        return -1;
    return kPositionFret[std::size_t(position)];
}

std::vector<TeacherFingering::Placed> TeacherFingering::place(const std::vector<Stop>& stops,
                                                              const Strings& strings) {
    std::vector<Placed> out(stops.size());
    for (std::size_t k = 0; k < stops.size(); ++k) {
        out[k].string = stops[k].string;
        out[k].fret = stops[k].fret;
    }
    // Events in order: the notes of a chord together, notes without a place left out.
    std::vector<Event> events;
    for (std::size_t i = 0; i < stops.size();) {
        std::size_t end = i + 1;
        while (stops[i].chord > 0 && end < stops.size() && stops[end].chord == stops[i].chord)
            ++end;
        // A single note tied on from the single note before it stays in its place.
        if (end == i + 1 && stops[i].tied && !events.empty() && events.back().notes.size() == 1) {
            const Stop& before = stops[events.back().notes.front()];
            if (before.string == stops[i].string && before.fret == stops[i].fret) {
                events.back().tied.push_back(i);
                i = end;
                continue;
            }
        }
        Event e;
        for (std::size_t k = i; k < end; ++k)
            if (stops[k].string >= 1 && stops[k].fret >= 0)
                e.notes.push_back(k);
        if (!e.notes.empty())
            e.candidates = candidates(e.notes, stops, strings);
        // A rest, or a chord no hand fingers (more than four notes, beyond the fingerboard),
        // which keeps the table's labels and lets the hand go.
        if (e.candidates.empty()) {
            e.notes.clear();
            e.candidates.push_back(Candidate());
        }
        events.push_back(std::move(e));
        i = end;
    }
    const std::size_t n = events.size();
    if (n == 0)
        return out;
    // The trellis, event by event; a candidate without stopped notes keeps the hand where it
    // is and lifts the fingers.
    std::vector<std::vector<Node>> trellis(n);
    for (std::size_t e = 0; e < n; ++e) {
        std::vector<Node>& nodes = trellis[e];
        for (int c = 0; c < int(events[e].candidates.size()); ++c) {
            const Candidate& cand = events[e].candidates[std::size_t(c)];
            for (int base = kLowestBase; base <= kHighestBase; ++base) {
                if (cand.stopped.empty()) {
                    nodes.push_back({c, base, 0, 0, -1});
                    continue;
                }
                for (int last = 1; last <= 4; ++last) {
                    const double here = bestFingers(cand, base, last, nullptr);
                    if (here != kNone)
                        nodes.push_back({c, base, last, here, -1});
                }
            }
        }
        if (e == 0)
            continue;
        const std::vector<Node>& before = trellis[e - 1];
        for (Node& to : nodes) {
            const Candidate& now = events[e].candidates[std::size_t(to.candidate)];
            const bool breathes = now.stopped.empty();
            const double here = to.cost;
            to.cost = kNone;
            for (int k = 0; k < int(before.size()); ++k) {
                const Node& from = before[std::size_t(k)];
                if (from.cost == kNone || (breathes && from.base != to.base))
                    continue; // the hand stays during a rest or an open string
                const Candidate& then = events[e - 1].candidates[std::size_t(from.candidate)];
                double step = crossingCost(then, now);
                if (from.base != to.base) {
                    const bool breath = then.stopped.empty();
                    step += (breath ? kTeacherBreathShiftCost : kTeacherShiftCost) +
                            std::abs(from.base - to.base) *
                                (breath ? kTeacherBreathShiftPerFret : kTeacherShiftPerFret);
                }
                if (!breathes && from.last > 0 && from.base == to.base && now.stopped.size() == 1 &&
                    from.last == to.last) {
                    // One finger taken from the previous note's place to another.
                    const std::size_t a = then.stopped.back(), b = now.stopped.front();
                    if (now.strings[b] != then.strings[a])
                        step += kTeacherCrossingCost;
                    else if (now.frets[b] != then.frets[a])
                        step += kTeacherSlideCost;
                }
                const double total = from.cost + step + here;
                if (total < to.cost) {
                    to.cost = total;
                    to.back = k;
                }
            }
        }
    }
    int best = -1;
    for (int k = 0; k < int(trellis[n - 1].size()); ++k)
        if (best < 0 ||
            trellis[n - 1][std::size_t(k)].cost < trellis[n - 1][std::size_t(best)].cost)
            best = k;
    if (best < 0 || trellis[n - 1][std::size_t(best)].cost == kNone)
        return out; // nothing reaches: the table's labels stay
    for (std::size_t e = n; e-- > 0 && best >= 0;) {
        const Node& node = trellis[e][std::size_t(best)];
        const Event& event = events[e];
        const Candidate& cand = event.candidates[std::size_t(node.candidate)];
        std::vector<int> fingers;
        if (!event.notes.empty() &&
            (cand.stopped.empty() || bestFingers(cand, node.base, node.last, &fingers) != kNone)) {
            for (std::size_t j = 0; j < event.notes.size(); ++j) {
                Placed& p = out[event.notes[j]];
                p.string = cand.strings[j];
                p.fret = cand.frets[j];
                p.finger = 0;
            }
            for (std::size_t j = 0; j < cand.stopped.size(); ++j) {
                Placed& p = out[event.notes[cand.stopped[j]]];
                p.finger = fingers[j];
                p.low = p.fret - node.base - kFingerOffset[std::size_t(p.finger)] < 0;
                p.position = positionOf(node.base);
            }
            for (std::size_t k : event.tied)
                out[k] = out[event.notes.front()];
        }
        best = node.back;
    }
    return out;
}

std::map<int, TeacherFingering::Placed>
TeacherFingering::placeEntries(const QList<ScoreEntry>& entries, bool easy,
                               const Strings& strings) {
    std::vector<Stop> stops;
    std::vector<int> indices;
    for (int i = 0; i < int(entries.size()); ++i) {
        const pugi::xml_node note = entries[i].xml;
        if (std::strcmp(note.name(), "note") != 0)
            continue;
        Stop s;
        if (!note.child("rest")) {
            s.string = note.attribute(easy ? "easyString" : "string").as_int(-1);
            s.fret = note.attribute(easy ? "easyFret" : "fret").as_int(-1);
        }
        s.chord = note.child("chord").attribute("index").as_int(0);
        for (pugi::xml_node tie = note.child("tie"); tie; tie = tie.next_sibling("tie"))
            s.tied = s.tied || std::strcmp(tie.attribute("type").value(), "stop") == 0;
        stops.push_back(s);
        indices.push_back(i);
    }
    const std::vector<Placed> placed = place(stops, strings);
    std::map<int, Placed> out;
    for (std::size_t k = 0; k < placed.size(); ++k)
        out[indices[k]] = placed[k];
    return out;
}

namespace {

// The semitone of a note name ("G3", "C#4", "Bb-1"), middle C 60; none when it does not read.
std::optional<int> pitchOf(const QString& name) {
    static constexpr std::array<int, 7> kSteps = {9, 11, 0, 2, 4, 5, 7}; // A to G
    if (name.isEmpty() || name[0] < QLatin1Char('A') || name[0] > QLatin1Char('G'))
        return std::nullopt;
    int pitch = kSteps[std::size_t(name[0].unicode() - 'A')];
    qsizetype at = 1;
    if (at < name.size() && name[at] == QLatin1Char('#'))
        pitch += 1, ++at;
    else if (at < name.size() && name[at] == QLatin1Char('b'))
        pitch -= 1, ++at;
    bool ok = false;
    const int octave = name.mid(at).toInt(&ok);
    if (!ok || std::abs(octave) > 20)
        return std::nullopt;
    return pitch + 12 * (octave + 1);
}

} // namespace

TeacherFingering::Strings
TeacherFingering::stringsOf(const std::vector<std::vector<FretNote>>& fretNotes) {
    Strings out;
    out.frets = std::numeric_limits<int>::max();
    for (const std::vector<FretNote>& row : fretNotes) {
        const std::optional<int> open = row.empty() ? std::nullopt : pitchOf(row.front().normal);
        if (!open)
            return Strings();
        out.open.push_back(*open);
        out.frets = std::min(out.frets, int(row.size()));
    }
    if (out.open.empty())
        return Strings();
    return out;
}

} // namespace velmora::score
