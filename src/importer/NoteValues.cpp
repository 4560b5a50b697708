#include "importer/NoteValues.h"

#include "synth/SynthTunables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::importer {

namespace {
struct Named {
    const char* name;
    double quarters;
    int beams;
};
constexpr std::array<Named, 9> kTypes = {{{"breve", 8, 0},
                                          {"whole", 4, 0},
                                          {"half", 2, 0},
                                          {"quarter", 1, 0},
                                          {"eighth", 0.5, 1},
                                          {"16th", 0.25, 2},
                                          {"32nd", 0.125, 3},
                                          {"64th", 0.0625, 4},
                                          {"128th", 0.03125, 5}}};
} // namespace

bool NoteValues::exact(long long d, long long divisions) {
    const long long whole = 4 * divisions;
    if (d <= 0 || whole <= 0)
        return false;
    long long type = 0;
    if (whole % d == 0)
        type = whole / d;
    else if ((3 * whole) % (2 * d) == 0)
        type = (3 * whole) / (2 * d);
    return type >= 1 && synth::config::kTicksPerWhole % type == 0;
}

std::vector<long long> NoteValues::split(long long duration, long long divisions) {
    if (exact(duration, divisions))
        return {duration};
    // Every exact length: whole / n and its dotted form, n dividing the ticks of a whole.
    std::vector<long long> lengths;
    const long long whole = 4 * divisions;
    for (long long n = 1; n <= synth::config::kTicksPerWhole; ++n) {
        if (synth::config::kTicksPerWhole % n != 0)
            continue;
        if (whole % n == 0 && exact(whole / n, divisions))
            lengths.push_back(whole / n);
        if ((3 * whole) % (2 * n) == 0 && exact(3 * whole / (2 * n), divisions))
            lengths.push_back(3 * whole / (2 * n));
    }
    std::sort(lengths.begin(), lengths.end(), std::greater<>());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    std::vector<long long> pieces;
    long long rest = duration;
    for (long long length : lengths) {
        while (rest >= length) {
            pieces.push_back(length);
            rest -= length;
        }
    }
    if (rest != 0)
        return {};
    return pieces;
}

std::optional<NoteValues::Value> NoteValues::valueOf(long long units, long long divisions) {
    if (units <= 0 || divisions <= 0)
        return std::nullopt;
    // units / divisions quarters against each type's quarters, plain, dotted or double dotted.
    for (const Named& t : kTypes) {
        const double q = double(units) / double(divisions);
        for (int dots = 0; dots <= 2; ++dots) {
            const double factor = dots == 0 ? 1.0 : dots == 1 ? 1.5 : 1.75;
            if (std::abs(q - t.quarters * factor) < 1e-9)
                return Value{QString::fromLatin1(t.name), dots};
        }
    }
    return std::nullopt;
}

double NoteValues::quarters(const QString& type) {
    for (const Named& t : kTypes)
        if (type == QLatin1String(t.name))
            return t.quarters;
    return 0;
}

int NoteValues::beamCount(const QString& type) {
    for (const Named& t : kTypes)
        if (type == QLatin1String(t.name))
            return t.beams;
    return 0;
}

} // namespace velmora::importer
