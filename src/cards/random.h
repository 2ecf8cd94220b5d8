// The random sources: 32-bit Mersenne Twisters (MT19937). One is the program's own,
// process-wide; each deal has another of its own, seeded with the deal's number, so that
// the number alone gives the same cards on every machine.
#pragma once

#include <cstdint>
#include <random>

namespace kelto {

// A 32-bit Mersenne Twister (MT19937), seeded by the reference initialisation
// (init_genrand, multiplier 1812433253) from a 32-bit seed. The standard library's
// std::mt19937 is that generator, output for output, in every library that has it.
class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = std::mt19937::default_seed) : generator_(seed) {}

  void Seed(std::uint32_t seed) { generator_.seed(seed); }
  // The next 32-bit output.
  std::uint32_t Next() { return static_cast<std::uint32_t>(generator_()); }
  // A uniformly drawn integer 0..n-1 (n >= 1): the upper half of the 64-bit product u * n
  // of the next output u.
  std::uint32_t RandomBelow(std::uint32_t n);
  // Passes over the next count outputs.
  void Skip(std::uint64_t count) { generator_.discard(count); }

 private:
  std::mt19937 generator_;
};

// The program's own generator, from which each new deal draws its number.
RandomSource& ProgramRandom();
// Seed, Next and RandomBelow on the program's generator.
void SeedRandom(std::uint32_t seed);
std::uint32_t NextRandom();
std::uint32_t RandomBelow(std::uint32_t n);

}  // namespace kelto
