/*
 * Presents a head in memory, a span of a file on disk and a tail in memory as one continuous file.
 * The name given out for a piece set carries its address as text, and opening that name turns it
 * back into a pointer, accepted only while it is registered. Each open handle keeps its own disk
 * file and a position in the joined whole, which reads and seeks translate to the right part.
 */
#include "synth/SoundFontPiecesFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fluidsynth.h>
#include <mutex>
#include <set>

namespace velmora::synth {
namespace {

constexpr const char* namePrefix = "velmora-soundfont-pieces:";

// Guards the set of registered pieces, which registering, forgetting and opening all use.
std::mutex registryMutex;
std::set<const SoundFontPieces*>& registry() {
    static std::set<const SoundFontPieces*> pieces;
    return pieces;
}

// Owns `file` but not `pieces`, which must outlive the handle; `at` counts from the start of the
// head and stays within 0 to size().
struct Handle {
    const SoundFontPieces* pieces;
    std::FILE* file;
    std::uint64_t at = 0;
};

void* openPieces(const char* filename) {
    const std::size_t prefix = std::strlen(namePrefix);
    if (!filename || std::strncmp(filename, namePrefix, prefix) != 0)
        return nullptr;
    void* address = nullptr;
    if (std::sscanf(filename + prefix, "%p", &address) != 1)
        return nullptr;
    const auto* pieces = static_cast<const SoundFontPieces*>(address);
    {
        // The pointer came out of a string, so it is only compared here and not followed until the
        // set is known to hold it.
        std::lock_guard lock(registryMutex);
        if (!registry().count(pieces))
            return nullptr;
    }
    std::FILE* file = std::fopen(pieces->path.c_str(), "rb");
    if (!file)
        return nullptr;
    return new Handle{pieces, file};
}

// Gives all `count` bytes or fails. With a head of 100 bytes, samples of 1000 and a tail of 50,
// reading 1100 bytes from position 50 takes 50 from the head, 1000 from the disk and 50 from the
// tail, one part per pass.
int readPieces(void* buffer, fluid_long_long_t count, void* handle) {
    auto* h = static_cast<Handle*>(handle);
    const SoundFontPieces& p = *h->pieces;
    if (count < 0 || h->at + std::uint64_t(count) > p.size())
        return FLUID_FAILED;
    char* out = static_cast<char*>(buffer);
    std::uint64_t left = std::uint64_t(count);
    const std::uint64_t samplesEnd = p.head.size() + p.sampleListBytes;
    while (left > 0) {
        std::uint64_t n = 0;
        if (h->at < p.head.size()) {
            n = std::min<std::uint64_t>(left, p.head.size() - h->at);
            std::memcpy(out, p.head.data() + h->at, n);
        } else if (h->at < samplesEnd) {
            n = std::min<std::uint64_t>(left, samplesEnd - h->at);
            const auto from = static_cast<off_t>(p.sampleListOffset + (h->at - p.head.size()));
            // Seeks the disk file on every pass, because seekPieces moves only `at`.
            if (fseeko(h->file, from, SEEK_SET) != 0 || std::fread(out, 1, n, h->file) != n)
                return FLUID_FAILED;
        } else {
            n = std::min<std::uint64_t>(left, p.size() - h->at);
            std::memcpy(out, p.tail.data() + (h->at - samplesEnd), n);
        }
        out += n;
        left -= n;
        h->at += n;
    }
    return FLUID_OK;
}

int seekPieces(void* handle, fluid_long_long_t offset, int origin) {
    auto* h = static_cast<Handle*>(handle);
    const auto size = static_cast<fluid_long_long_t>(h->pieces->size());
    const fluid_long_long_t base = origin == SEEK_SET   ? 0
                                   : origin == SEEK_CUR ? static_cast<fluid_long_long_t>(h->at)
                                                        : size;
    // The end itself is a valid position. With a size of 1150, an offset of -50 from the end gives
    // 1100.
    const fluid_long_long_t to = base + offset;
    if (to < 0 || to > size)
        return FLUID_FAILED;
    h->at = static_cast<std::uint64_t>(to);
    return FLUID_OK;
}

fluid_long_long_t tellPieces(void* handle) {
    return static_cast<fluid_long_long_t>(static_cast<Handle*>(handle)->at);
}

int closePieces(void* handle) {
    auto* h = static_cast<Handle*>(handle);
    std::fclose(h->file);
    delete h;
    return FLUID_OK;
}

} // namespace

std::string SoundFontPiecesFile::registerPieces(const SoundFontPieces* pieces) {
    {
        // A set, so registering the same pieces twice keeps one entry, and a single forget()
        // removes it.
        std::lock_guard lock(registryMutex);
        registry().insert(pieces);
    }
    char name[64];
    std::snprintf(name, sizeof name, "%s%p", namePrefix, static_cast<const void*>(pieces));
    return name;
}

// Stops new opens only: a handle already open goes on reading through its pointer to the pieces.
void SoundFontPiecesFile::forget(const SoundFontPieces* pieces) {
    std::lock_guard lock(registryMutex);
    registry().erase(pieces);
}

// Null when FluidSynth could not create the loader.
_fluid_sfloader_t* SoundFontPiecesFile::loader(_fluid_hashtable_t* settings) {
    fluid_sfloader_t* l = new_fluid_defsfloader(settings);
    if (l)
        fluid_sfloader_set_callbacks(l, openPieces, readPieces, seekPieces, tellPieces,
                                     closePieces);
    return l;
}

} // namespace velmora::synth
