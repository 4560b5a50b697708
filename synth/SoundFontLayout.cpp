#include "synth/SoundFontLayout.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

namespace velmora::synth {
namespace {

constexpr std::uint16_t chorusSendGenerator = 15;
constexpr std::uint16_t instrumentGenerator = 41;
constexpr std::uint16_t sampleGenerator = 53;
constexpr std::size_t presetBytes = 38, bagBytes = 4, modulatorBytes = 10, generatorBytes = 4,
                      instrumentBytes = 22, sampleBytes = 46;
constexpr std::size_t presetBagAt = 24, instrumentBagAt = 20, sampleLinkAt = 42;

std::uint16_t u16(const std::vector<char>& d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) |
                                      static_cast<unsigned char>(d[at + 1]) << 8);
}
void set16(std::vector<char>& d, std::size_t at, std::uint16_t v) {
    d[at] = static_cast<char>(v & 0xff);
    d[at + 1] = static_cast<char>(v >> 8);
}
std::uint32_t u32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}
void append32(std::vector<char>& d, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        d.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}
void appendChunk(std::vector<char>& d, const char* id, const std::vector<char>& body) {
    d.insert(d.end(), id, id + 4);
    append32(d, static_cast<std::uint32_t>(body.size()));
    d.insert(d.end(), body.begin(), body.end());
}
void appendRecord(std::vector<char>& to, const std::vector<char>& from, std::size_t index,
                  std::size_t bytes) {
    to.insert(to.end(), from.begin() + std::ptrdiff_t(index * bytes),
              from.begin() + std::ptrdiff_t((index + 1) * bytes));
}

// Bags [from, to) of a zone list are in range, with the generators and modulators they name.
bool bagsHold(const std::vector<char>& bags, const std::vector<char>& gens,
              const std::vector<char>& mods, std::size_t from, std::size_t to) {
    if (from > to || (to + 1) * bagBytes > bags.size())
        return false;
    for (std::size_t b = from; b < to; ++b) {
        const std::size_t g0 = u16(bags, b * bagBytes), g1 = u16(bags, (b + 1) * bagBytes);
        const std::size_t m0 = u16(bags, b * bagBytes + 2), m1 = u16(bags, (b + 1) * bagBytes + 2);
        if (g0 > g1 || m0 > m1 || g1 * generatorBytes > gens.size() ||
            m1 * modulatorBytes > mods.size())
            return false;
    }
    return true;
}

// Copies the zones of bags [from, to) to the new lists, renumbering the generator `link`
// (instrument or sample) through `renumber`.
template <typename Renumber>
void copyZones(const std::vector<char>& bags, const std::vector<char>& gens,
               const std::vector<char>& mods, std::size_t from, std::size_t to, std::uint16_t link,
               Renumber renumber, std::vector<char>& newBags, std::vector<char>& newGens,
               std::vector<char>& newMods) {
    for (std::size_t b = from; b < to; ++b) {
        append32(newBags, static_cast<std::uint32_t>(newGens.size() / generatorBytes |
                                                     (newMods.size() / modulatorBytes) << 16));
        const std::size_t g0 = u16(bags, b * bagBytes), g1 = u16(bags, (b + 1) * bagBytes);
        const std::size_t m0 = u16(bags, b * bagBytes + 2), m1 = u16(bags, (b + 1) * bagBytes + 2);
        for (std::size_t g = g0; g < g1; ++g) {
            appendRecord(newGens, gens, g, generatorBytes);
            const std::size_t at = newGens.size() - generatorBytes;
            if (u16(newGens, at) == link)
                set16(newGens, at + 2, renumber(u16(newGens, at + 2)));
        }
        for (std::size_t m = m0; m < m1; ++m)
            appendRecord(newMods, mods, m, modulatorBytes);
    }
}

// True when a zone of bags [from, to) sets the chorus send above 0 or a modulator aims at it;
// `instruments` collects the instruments the zones name.
bool zonesSend(const std::vector<char>& bags, const std::vector<char>& gens,
               const std::vector<char>& mods, std::size_t from, std::size_t to,
               std::vector<std::uint16_t>* instruments) {
    if (!bagsHold(bags, gens, mods, from, to))
        return true;
    for (std::size_t b = from; b < to; ++b) {
        const std::size_t g0 = u16(bags, b * bagBytes), g1 = u16(bags, (b + 1) * bagBytes);
        const std::size_t m0 = u16(bags, b * bagBytes + 2), m1 = u16(bags, (b + 1) * bagBytes + 2);
        for (std::size_t g = g0; g < g1; ++g) {
            const std::uint16_t op = u16(gens, g * generatorBytes);
            const auto amount = static_cast<std::int16_t>(u16(gens, g * generatorBytes + 2));
            if (op == chorusSendGenerator && amount > 0)
                return true;
            if (op == instrumentGenerator && instruments)
                instruments->push_back(static_cast<std::uint16_t>(amount));
        }
        for (std::size_t m = m0; m < m1; ++m)
            if (u16(mods, m * modulatorBytes + 2) == chorusSendGenerator)
                return true;
    }
    return false;
}

} // namespace

std::optional<SoundFontLayout> SoundFontLayout::read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char header[12];
    if (!f.read(header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "sfbk", 4) != 0)
        return std::nullopt;
    SoundFontLayout layout;
    layout._path = path;
    bool info = false, samples = false, presets = false;
    char chunk[12];
    std::uint64_t at = 12;
    while (f.read(chunk, 12) && std::memcmp(chunk, "LIST", 4) == 0) {
        const std::uint32_t size = u32(chunk + 4);
        const std::uint64_t next = at + 8 + size + (size & 1);
        if (size < 4)
            return std::nullopt;
        if (std::memcmp(chunk + 8, "INFO", 4) == 0) {
            layout._info.assign(chunk, chunk + 12);
            layout._info.resize(8 + size);
            if (!f.read(layout._info.data() + 12, size - 4))
                return std::nullopt;
            if (size & 1)
                layout._info.push_back(0); // the pad byte
            info = true;
        } else if (std::memcmp(chunk + 8, "sdta", 4) == 0) {
            layout._sampleListOffset = at;
            layout._sampleListBytes = next - at;
            samples = true;
        } else if (std::memcmp(chunk + 8, "pdta", 4) == 0) {
            std::uint32_t left = size - 4;
            Chunks& c = layout._chunks;
            while (left >= 8 && f.read(chunk, 8)) {
                const std::uint32_t n = u32(chunk + 4);
                if (n > left - 8)
                    return std::nullopt;
                std::vector<char> data(n);
                if (!f.read(data.data(), n))
                    return std::nullopt;
                static const char* ids[] = {"phdr", "pbag", "pmod", "pgen", "inst",
                                            "ibag", "imod", "igen", "shdr"};
                std::vector<char>* targets[] = {&c.phdr, &c.pbag, &c.pmod, &c.pgen, &c.inst,
                                                &c.ibag, &c.imod, &c.igen, &c.shdr};
                for (std::size_t i = 0; i < 9; ++i)
                    if (std::memcmp(chunk, ids[i], 4) == 0)
                        *targets[i] = std::move(data);
                left -= 8 + n;
            }
            presets = true;
        }
        at = next;
        f.seekg(std::streamoff(at));
    }
    const Chunks& c = layout._chunks;
    if (!info || !samples || !presets || c.phdr.size() < 2 * presetBytes ||
        c.phdr.size() % presetBytes || c.inst.size() % instrumentBytes ||
        c.shdr.size() % sampleBytes)
        return std::nullopt;

    std::array<bool, 128> found{};
    const std::size_t presetCount = c.phdr.size() / presetBytes - 1; // the last is a terminal
    const std::size_t instrumentCount = c.inst.size() / instrumentBytes;
    for (std::size_t p = 0; p < presetCount; ++p) {
        const std::size_t at = p * presetBytes;
        const std::uint16_t program = u16(c.phdr, at + 20), bank = u16(c.phdr, at + 22);
        if (bank != 0 || program > 127)
            continue;
        found[program] = true;
        std::vector<std::uint16_t> named;
        bool send = zonesSend(c.pbag, c.pgen, c.pmod, u16(c.phdr, at + presetBagAt),
                              u16(c.phdr, at + presetBytes + presetBagAt), &named);
        for (std::uint16_t i : named) {
            if (send)
                break;
            send = std::size_t(i) + 1 >= instrumentCount ||
                   zonesSend(c.ibag, c.igen, c.imod, u16(c.inst, i * instrumentBytes + 20),
                             u16(c.inst, (i + 1) * instrumentBytes + 20), nullptr);
        }
        layout._chorus[program] = layout._chorus[program] || send;
    }
    for (std::size_t p = 0; p < 128; ++p)
        layout._chorus[p] = layout._chorus[p] || !found[p]; // another program stands in
    return layout;
}

bool SoundFontLayout::sendsToChorus(int program) const noexcept {
    return _chorus[static_cast<std::size_t>(std::clamp(program, 0, 127))];
}

std::optional<SoundFontPieces> SoundFontLayout::only(const std::vector<int>& programs) const {
    const Chunks& c = _chunks;
    Chunks out;
    std::vector<std::uint16_t> instruments, samples; // old numbers, in their new order
    std::map<std::uint16_t, std::uint16_t> newInstrument, newSample;
    auto number = [](std::map<std::uint16_t, std::uint16_t>& map, std::vector<std::uint16_t>& order,
                     std::uint16_t old) {
        const auto [it, added] = map.emplace(old, static_cast<std::uint16_t>(order.size()));
        if (added)
            order.push_back(old);
        return it->second;
    };
    const std::size_t presetCount = c.phdr.size() / presetBytes - 1;
    for (std::size_t p = 0; p < presetCount; ++p) {
        const std::size_t at = p * presetBytes;
        const int program = u16(c.phdr, at + 20);
        if (u16(c.phdr, at + 22) != 0 ||
            std::find(programs.begin(), programs.end(), program) == programs.end())
            continue;
        const std::size_t b0 = u16(c.phdr, at + presetBagAt),
                          b1 = u16(c.phdr, at + presetBytes + presetBagAt);
        if (!bagsHold(c.pbag, c.pgen, c.pmod, b0, b1))
            return std::nullopt;
        appendRecord(out.phdr, c.phdr, p, presetBytes);
        set16(out.phdr, out.phdr.size() - presetBytes + presetBagAt,
              static_cast<std::uint16_t>(out.pbag.size() / bagBytes));
        copyZones(
            c.pbag, c.pgen, c.pmod, b0, b1, instrumentGenerator,
            [&](std::uint16_t i) { return number(newInstrument, instruments, i); }, out.pbag,
            out.pgen, out.pmod);
    }
    const std::size_t instrumentCount = c.inst.size() / instrumentBytes;
    for (std::uint16_t i : instruments) {
        if (std::size_t(i) + 1 >= instrumentCount)
            return std::nullopt;
        const std::size_t b0 = u16(c.inst, i * instrumentBytes + instrumentBagAt),
                          b1 = u16(c.inst, (i + 1) * instrumentBytes + instrumentBagAt);
        if (!bagsHold(c.ibag, c.igen, c.imod, b0, b1))
            return std::nullopt;
        appendRecord(out.inst, c.inst, i, instrumentBytes);
        set16(out.inst, out.inst.size() - instrumentBytes + instrumentBagAt,
              static_cast<std::uint16_t>(out.ibag.size() / bagBytes));
        copyZones(
            c.ibag, c.igen, c.imod, b0, b1, sampleGenerator,
            [&](std::uint16_t s) { return number(newSample, samples, s); }, out.ibag, out.igen,
            out.imod);
    }
    const std::size_t sampleCount = c.shdr.size() / sampleBytes;
    for (std::uint16_t s : samples) {
        if (std::size_t(s) + 1 >= sampleCount)
            return std::nullopt;
        appendRecord(out.shdr, c.shdr, s, sampleBytes);
        const std::size_t at = out.shdr.size() - sampleBytes + sampleLinkAt;
        const auto linked = newSample.find(u16(out.shdr, at));
        set16(out.shdr, at, linked != newSample.end() ? linked->second : 0);
    }
    // The terminal records.
    appendRecord(out.phdr, c.phdr, presetCount, presetBytes);
    set16(out.phdr, out.phdr.size() - presetBytes + presetBagAt,
          static_cast<std::uint16_t>(out.pbag.size() / bagBytes));
    appendRecord(out.inst, c.inst, instrumentCount - 1, instrumentBytes);
    set16(out.inst, out.inst.size() - instrumentBytes + instrumentBagAt,
          static_cast<std::uint16_t>(out.ibag.size() / bagBytes));
    appendRecord(out.shdr, c.shdr, sampleCount - 1, sampleBytes);
    append32(out.pbag, static_cast<std::uint32_t>(out.pgen.size() / generatorBytes |
                                                  (out.pmod.size() / modulatorBytes) << 16));
    append32(out.ibag, static_cast<std::uint32_t>(out.igen.size() / generatorBytes |
                                                  (out.imod.size() / modulatorBytes) << 16));
    for (auto* list : {&out.pgen, &out.igen})
        list->insert(list->end(), generatorBytes, 0);
    for (auto* list : {&out.pmod, &out.imod})
        list->insert(list->end(), modulatorBytes, 0);

    SoundFontPieces pieces;
    pieces.path = _path;
    pieces.sampleListOffset = _sampleListOffset;
    pieces.sampleListBytes = _sampleListBytes;
    std::vector<char> body;
    body.insert(body.end(), {'p', 'd', 't', 'a'});
    appendChunk(body, "phdr", out.phdr);
    appendChunk(body, "pbag", out.pbag);
    appendChunk(body, "pmod", out.pmod);
    appendChunk(body, "pgen", out.pgen);
    appendChunk(body, "inst", out.inst);
    appendChunk(body, "ibag", out.ibag);
    appendChunk(body, "imod", out.imod);
    appendChunk(body, "igen", out.igen);
    appendChunk(body, "shdr", out.shdr);
    pieces.tail.insert(pieces.tail.end(), {'L', 'I', 'S', 'T'});
    append32(pieces.tail, static_cast<std::uint32_t>(body.size()));
    pieces.tail.insert(pieces.tail.end(), body.begin(), body.end());
    pieces.head.insert(pieces.head.end(), {'R', 'I', 'F', 'F'});
    append32(pieces.head,
             static_cast<std::uint32_t>(4 + _info.size() + _sampleListBytes + pieces.tail.size()));
    pieces.head.insert(pieces.head.end(), {'s', 'f', 'b', 'k'});
    pieces.head.insert(pieces.head.end(), _info.begin(), _info.end());
    return pieces;
}

} // namespace velmora::synth
