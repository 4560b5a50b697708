#include "engraving/FingerLabels.h"

#include <array>

namespace velmora::score {

namespace {

using Row = std::array<const char*, 13>;

// By fret 0 to 12.
constexpr Row kViolinFingers{"0", "L1", "1", "L2", "2", "3", "L4", "4", "4", "L4", "4", "L4", "4"};
constexpr Row kCelloFingers{"0", "L1", "1", "2", "3", "4", "3", "4", "4", "3", "4", "3", "4"};
constexpr Row kBassFingers{"0", "1", "2", "4", "4", "2", "4", "4", "2", "4", "4", "2", "4"};
constexpr Row kViolinPositions{"0", "1", "1", "1", "1", "1", "1", "1", "2", "3", "3", "4", "4"};
constexpr Row kCelloPositions{"0", "1", "1", "1", "1", "1", "2", "2", "3", "4", "4", "5", "5"};
constexpr Row kBassPositions{"0", "1/2", "1/2", "1/2", "1", "2", "2", "3", "4", "4", "5", "6", "6"};

QString entry(const Row& row, const QString& fret) {
    bool ok = false;
    const int f = fret.toInt(&ok);
    if (!ok || f < 0 || f >= int(row.size()))
        return QString();
    return QString::fromLatin1(row[size_t(f)]);
}

int number(const QString& fret) {
    return fret.toInt();
}

} // namespace

bool FingerLabels::teaches(const QString& variant) {
    for (const char* name : {"violin", "viola", "fiddle"}) {
        if (variant.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

FingerLabels::Family FingerLabels::family() const {
    if (teaches(_variant))
        return Family::Violin;
    if (_variant.contains(QLatin1String("cello")))
        return Family::Cello;
    if (_variant.contains(QLatin1String("doublebass")))
        return Family::DoubleBass;
    return Family::Fretted;
}

QString FingerLabels::fretToFinger(const QString& fret) const {
    if (_fingers && number(fret) > 12)
        return QStringLiteral(">");
    if (fret == QLatin1String("-1"))
        return QStringLiteral("^");
    switch (family()) {
    case Family::Violin:
        return entry(kViolinFingers, fret);
    case Family::Cello:
        return entry(kCelloFingers, fret);
    case Family::DoubleBass:
        return entry(kBassFingers, fret);
    case Family::Fretted:
        break;
    }
    return fret;
}

QString FingerLabels::fretToPosition(const QString& fret) const {
    if (number(fret) > 12 || fret == QLatin1String("0") || fret == QLatin1String("-1"))
        return QString();
    switch (family()) {
    case Family::Violin:
        return entry(kViolinPositions, fret);
    case Family::Cello:
        return entry(kCelloPositions, fret);
    case Family::DoubleBass:
        return entry(kBassPositions, fret);
    case Family::Fretted:
        break;
    }
    return fret;
}

void FingerLabels::teach(std::map<int, TeacherFingering::Placed> placed) {
    if (family() != Family::Violin)
        return; // the search knows the violin's hand (and the viola's, a fifth lower)
    _taught = std::make_shared<const std::map<int, TeacherFingering::Placed>>(std::move(placed));
}

const TeacherFingering::Placed* FingerLabels::taught(int entry) const {
    if (!_taught)
        return nullptr;
    const auto found = _taught->find(entry);
    return found == _taught->end() || found->second.finger < 0 ? nullptr : &found->second;
}

void FingerLabels::placeOf(int entry, int& fret, int& string) const {
    if (const TeacherFingering::Placed* p = taught(entry)) {
        fret = p->fret;
        string = p->string;
    }
}

QString FingerLabels::finger(int entry, int fret) const {
    if (const TeacherFingering::Placed* p = taught(entry))
        return (p->low ? QStringLiteral("L") : QString()) + QString::number(p->finger);
    return fretToFinger(QString::number(fret));
}

QString FingerLabels::position(int entry, int fret) const {
    if (const TeacherFingering::Placed* p = taught(entry))
        return p->position > 0 ? QString::number(p->position) : QString();
    return fretToPosition(QString::number(fret));
}

} // namespace velmora::score
