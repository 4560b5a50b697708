#pragma once

// Eight floats at a time through the compiler's vector extension, and the attribute that
// builds a function for AVX2 and for any x86-64 alike (the loader picks one).

namespace velmora::listening {

using Lanes = float __attribute__((vector_size(32)));
constexpr int kLanes = 8;

} // namespace velmora::listening

#if defined(__x86_64__) && defined(__GNUC__)
#define VELMORA_LANE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VELMORA_LANE_CLONES
#endif
