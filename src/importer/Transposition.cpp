#include "importer/Transposition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace velmora::importer {

namespace {

constexpr const char* kLetters = "CDEFGAB";
constexpr std::array<int, 7> kLetterSemitones{0, 2, 4, 5, 7, 9, 11};
// The letter steps of an interval of 0 to 11 semitones as usually spelled: unison, minor
// second, major second, minor third ... augmented fourth, fifth ... major seventh.
constexpr std::array<int, 12> kUsualSteps{0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};

// A whole number of the element's text; 0 when it is none (or absurdly large).
int wholeOf(const pugi::xml_node& node, const char* name) {
    bool ok = false;
    const double d = QString::fromUtf8(node.child_value(name)).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    return int(std::lround(std::clamp(d, -96.0, 96.0)));
}

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int usualSteps(int semitones) {
    const int size = std::abs(semitones);
    const int steps = 7 * (size / 12) + kUsualSteps[std::size_t(size % 12)];
    return semitones < 0 ? -steps : steps;
}

} // namespace

std::optional<Transposition> Transposition::of(const pugi::xml_node& attributes) {
    for (pugi::xml_node t : attributes.children("transpose")) {
        if (t.attribute("number") && t.attribute("number").as_int() != 1)
            continue;
        const int chromatic = wholeOf(t, "chromatic");
        const int octaves = wholeOf(t, "octave-change");
        const int diatonic =
            t.child("diatonic") && !QString::fromUtf8(t.child_value("diatonic")).trimmed().isEmpty()
                ? wholeOf(t, "diatonic")
                : usualSteps(chromatic);
        Transposition out{diatonic + 7 * octaves, chromatic + 12 * octaves, 0};
        if (pugi::xml_node d = t.child("double"))
            out.doubling =
                QString::fromUtf8(d.attribute("above").value()) == QLatin1String("yes") ? 1 : -1;
        return out;
    }
    return std::nullopt;
}

int Transposition::stepsIn(int fifths) const {
    // A sounding key of more than seven sharps takes one letter step more (G sharp major
    // becomes A flat major), one of more than seven flats one less.
    const int key = fifths + 7 * semitones - 12 * steps;
    return steps + (key > 7 ? (key + 4) / 12 : 0) - (key < -7 ? (-key + 4) / 12 : 0);
}

int Transposition::keyOf(int fifths) const {
    return std::clamp(fifths + 7 * semitones - 12 * stepsIn(fifths), -7, 7);
}

Transposition::Pitch Transposition::apply(const Pitch& written, int fifths) const {
    const char* at =
        written.step.isEmpty() ? nullptr : std::strchr(kLetters, written.step.front().toLatin1());
    if (!at || (steps == 0 && semitones == 0))
        return written;
    const int letter = int(at - kLetters);
    const int sounding =
        12 * written.octave + kLetterSemitones[std::size_t(letter)] + written.alter + semitones;
    int place = 7 * written.octave + letter + stepsIn(fifths); // letters from C0
    auto alterAt = [&](int p) {
        const int octave = floorDiv(p, 7);
        return sounding - 12 * octave - kLetterSemitones[std::size_t(p - 7 * octave)];
    };
    // Past a double sharp or flat: the next letter up or down.
    while (alterAt(place) > 2)
        ++place;
    while (alterAt(place) < -2)
        --place;
    const int octave = floorDiv(place, 7);
    return Pitch{QString(QLatin1Char(kLetters[place - 7 * octave])), alterAt(place), octave};
}

} // namespace velmora::importer
