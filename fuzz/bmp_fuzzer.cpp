// The bitmap fuzzer: every input is taken as the bytes of a picture file the player
// picked. Whatever it holds, decoding must answer a picture or none without a fault or a
// leak, and a picture it answers must stretch over a table as the table stretches it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/bmp_seeds.h"
#include "platform/graphics.h"

namespace {

void Exercise(std::span<const std::uint8_t> bytes) {
  const auto picture = kelto::LoadBmp(bytes);
  if (picture == nullptr) return;
  if (picture->Width() <= 0 || picture->Height() <= 0) __builtin_trap();
  kelto::Bitmap table(48, 32);
  kelto::DeviceContext dc(table);
  dc.StretchBitmap(kelto::Rect{0, 0, 48, 32}, *picture);
}

}  // namespace

// Qt sets up its image readers on first use and keeps them: done once here, so that the
// leak check of each input sees only what that input allocated.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const kelto::seeds::Seed& seed : kelto::seeds::AllSeeds()) Exercise(seed.bytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Exercise(std::span(data, size));
  return 0;
}
