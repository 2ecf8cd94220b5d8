/*
 * Holds one generator for all callers, starting from the library's default seed until SeedRandom
 * sets another.
 */
#include "cards/random.h"

#include <random>

namespace kelto {
namespace {
std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}
}  // namespace

void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t NextRandom() { return static_cast<std::uint32_t>(Generator()()); }

std::uint32_t RandomBelow(std::uint32_t n) {
  // In 64 bits the product cannot overflow: 2147483648 with n = 52 gives 26.
  const std::uint64_t u = NextRandom();
  return static_cast<std::uint32_t>((u * n) >> 32);
}

}  // namespace kelto
