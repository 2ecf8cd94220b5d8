/*
 * Scales generator outputs to a range, and gives the free functions one shared generator, built on
 * first use.
 */
#include "cards/random.h"

namespace kelto {

std::uint32_t RandomSource::RandomBelow(std::uint32_t n) {
  const std::uint64_t u = Next();
  // With n = 52, u = 2147483648 gives 26.
  return static_cast<std::uint32_t>((u * n) >> 32);
}

RandomSource& ProgramRandom() {
  static RandomSource generator;
  return generator;
}

void SeedRandom(std::uint32_t seed) {
  ProgramRandom().Seed(seed);
}

std::uint32_t NextRandom() {
  return ProgramRandom().Next();
}

std::uint32_t RandomBelow(std::uint32_t n) {
  return ProgramRandom().RandomBelow(n);
}

}  // namespace kelto
