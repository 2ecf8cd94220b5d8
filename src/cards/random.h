// The one process-wide random source: a 32-bit Mersenne Twister (MT19937).
#pragma once

#include <cstdint>

namespace kelto {

// Reseeds the generator by the reference initialisation from a 32-bit seed.
void SeedRandom(std::uint32_t seed);
// The generator's next 32-bit output.
std::uint32_t NextRandom();
// A uniformly drawn integer 0..n-1 (n >= 1): the upper half of the 64-bit product u * n.
std::uint32_t RandomBelow(std::uint32_t n);

}  // namespace kelto
