#pragma once

#include "synth/SoundFontLayout.h"

#include <string>

struct _fluid_hashtable_t;
struct _fluid_sfloader_t;

namespace velmora::synth {

// Lets FluidSynth read SoundFontPieces as a file: a registered piece set gets a name of its
// own, which the loader's file callbacks open (any other name they refuse).
class SoundFontPiecesFile {
public:
    SoundFontPiecesFile() = delete;

    // The name FluidSynth opens `pieces` by, until forget(pieces).
    static std::string registerPieces(const SoundFontPieces* pieces);
    static void forget(const SoundFontPieces* pieces);
    // A SoundFont loader reading registered pieces, for fluid_synth_add_sfloader.
    static _fluid_sfloader_t* loader(_fluid_hashtable_t* settings);
};

} // namespace velmora::synth
