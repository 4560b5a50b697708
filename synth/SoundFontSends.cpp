/*
 * Walks the preset tables of a SoundFont to find out which programs have a chorus send. The file
 * is first reduced to its raw tables, skipping the other lists by seeking. Each bank 0 preset then
 * leads through its bags to generators and modulators, and from there to the instruments it names,
 * whose bags are searched the same way. An index that points outside its table counts as a send,
 * so damaged data errs towards sending. The result is one flag per program, and lookups need no
 * file.
 */
#include "synth/SoundFontSends.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace velmora::synth {
namespace {

constexpr std::uint16_t chorusSendGenerator = 15;
constexpr std::uint16_t instrumentGenerator = 41;
// Record sizes as stored in the file; an index times one of these is a byte offset into its table.
constexpr std::size_t presetHeaderBytes = 38, bagBytes = 4, modulatorBytes = 10, generatorBytes = 4,
                      instrumentHeaderBytes = 22;

// Low byte first: bytes 0x2C 0x01 give 300. The casts keep a byte above 127 from being
// sign-extended; the caller makes sure that at + 1 is inside the data.
std::uint16_t u16(const std::vector<char>& d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) |
                                      static_cast<unsigned char>(d[at + 1]) << 8);
}
std::uint32_t u32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

// The sub-chunks of the "pdta" list, by their four-character id.
struct Layout {
    std::vector<char> phdr, pbag, pmod, pgen, inst, ibag, imod, igen;

    // Compares four bytes because the id has no terminator. Null for an id not listed, whose data
    // the caller then drops.
    std::vector<char>* chunk(const char* id) {
        static const char* ids[] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen"};
        std::vector<char>* chunks[] = {&phdr, &pbag, &pmod, &pgen, &inst, &ibag, &imod, &igen};
        for (std::size_t i = 0; i < 8; ++i)
            if (std::memcmp(id, ids[i], 4) == 0)
                return chunks[i];
        return nullptr;
    }
};

std::optional<Layout> readLayout(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char header[12];
    if (!f.read(header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "sfbk", 4) != 0)
        return std::nullopt;
    // Top-level lists: skip all but "pdta".
    char chunk[12];
    while (f.read(chunk, 8)) {
        const std::uint32_t size = u32(chunk + 4);
        if (std::memcmp(chunk, "LIST", 4) != 0 || !f.read(chunk + 8, 4)) {
            // Chunks are padded to an even length, so an odd size skips one byte more.
            f.seekg(size + (size & 1), std::ios::cur);
            continue;
        }
        if (std::memcmp(chunk + 8, "pdta", 4) != 0) {
            // The size includes the four-byte list type, which has already been read.
            f.seekg(size - 4 + (size & 1), std::ios::cur);
            continue;
        }
        Layout layout;
        std::uint32_t left = size - 4;
        while (left >= 8 && f.read(chunk, 8)) {
            const std::uint32_t n = u32(chunk + 4);
            // A sub-chunk may not reach past its list; checking first also keeps a false size from
            // deciding the allocation.
            if (n > left - 8)
                return std::nullopt;
            std::vector<char> data(n);
            if (!f.read(data.data(), n))
                return std::nullopt;
            if (std::vector<char>* target = layout.chunk(chunk))
                *target = std::move(data);
            left -= 8 + n;
        }
        // The first "pdta" list ends the search; a table it lacks stays empty.
        return layout;
    }
    return std::nullopt;
}

// True when any zone of bags [from, to) sets the chorus send above 0, or any modulator of
// them aims at it; `instruments` collects the instruments the zones name.
bool zonesSend(const std::vector<char>& bags, const std::vector<char>& gens,
               const std::vector<char>& mods, std::size_t from, std::size_t to,
               std::vector<std::uint16_t>* instruments) {
    for (std::size_t b = from; b < to; ++b) {
        // A bag holds only the starts of its ranges, and the next bag's starts are their ends, so
        // bag b + 1 must exist too. In 12 bytes there are three bags: b = 1 passes, b = 2 does
        // not.
        if ((b + 2) * bagBytes > bags.size())
            return true;
        const std::size_t g0 = u16(bags, b * bagBytes), g1 = u16(bags, (b + 1) * bagBytes);
        const std::size_t m0 = u16(bags, b * bagBytes + 2), m1 = u16(bags, (b + 1) * bagBytes + 2);
        if (g1 * generatorBytes > gens.size() || m1 * modulatorBytes > mods.size() || g0 > g1 ||
            m0 > m1)
            return true;
        for (std::size_t g = g0; g < g1; ++g) {
            const std::uint16_t op = u16(gens, g * generatorBytes);
            // The amount is signed, so 0xFFF6 is -10 and no send.
            const auto amount = static_cast<std::int16_t>(u16(gens, g * generatorBytes + 2));
            if (op == chorusSendGenerator && amount > 0)
                return true;
            // Here the same two bytes are an unsigned instrument index, hence the cast back.
            if (op == instrumentGenerator && instruments)
                instruments->push_back(static_cast<std::uint16_t>(amount));
        }
        // A modulator counts whatever its amount, since its effect depends on controllers at play
        // time.
        for (std::size_t m = m0; m < m1; ++m)
            if (u16(mods, m * modulatorBytes + 2) == chorusSendGenerator)
                return true;
    }
    return false;
}

} // namespace

std::optional<SoundFontSends> SoundFontSends::read(const std::string& path) {
    const std::optional<Layout> layout = readLayout(path);
    if (!layout || layout->phdr.size() < 2 * presetHeaderBytes)
        return std::nullopt;
    const Layout& l = *layout;
    SoundFontSends sends;
    std::array<bool, 128> found{};
    // For example, 114 bytes hold three headers and so two presets; the terminal only marks where
    // the last preset's bags end.
    const std::size_t presets = l.phdr.size() / presetHeaderBytes - 1; // the last is a terminal
    const std::size_t instruments = l.inst.size() / instrumentHeaderBytes;
    for (std::size_t p = 0; p < presets; ++p) {
        const std::size_t at = p * presetHeaderBytes;
        const std::uint16_t program = u16(l.phdr, at + 20), bank = u16(l.phdr, at + 22);
        if (bank != 0 || program > 127)
            continue;
        found[program] = true;
        std::vector<std::uint16_t> named;
        bool send = zonesSend(l.pbag, l.pgen, l.pmod, u16(l.phdr, at + 24),
                              u16(l.phdr, at + presetHeaderBytes + 24), &named);
        for (std::uint16_t i : named) {
            if (send)
                break;
            // The last instrument record is a terminal as well: with three records, index 1 is
            // valid and index 2 counts as a send.
            send = std::size_t(i) + 1 >= instruments ||
                   zonesSend(l.ibag, l.igen, l.imod, u16(l.inst, i * instrumentHeaderBytes + 20),
                             u16(l.inst, (i + 1) * instrumentHeaderBytes + 20), nullptr);
        }
        // Several presets may share a program number; one that sends is enough.
        sends._chorus[program] = sends._chorus[program] || send;
    }
    for (std::size_t p = 0; p < 128; ++p)
        sends._chorus[p] = sends._chorus[p] || !found[p]; // another program stands in
    return sends;
}

// Out-of-range programs use the nearest flag: -1 reads 0 and 200 reads 127.
bool SoundFontSends::chorus(int program) const noexcept {
    return _chorus[static_cast<std::size_t>(std::clamp(program, 0, 127))];
}

} // namespace velmora::synth
