// The kept game's reader: every input is taken as the text of a kept game's file. Whatever
// it holds, reading must answer a kept game or none without a fault, a leak or more memory
// than the file's size allows; and a kept game it answers must be written and read back
// as the same game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/kept_game.h"

namespace {

// The games as far as the reader asks: ids 0 to 6, each of one pack but id 5, of two.
int PacksOf(int gameId) {
  if (gameId < 0 || gameId > 6) return 0;
  return gameId == 5 ? 2 : 1;
}

std::size_t Bytes(const kelto::KeptGame& kept) {
  std::size_t bytes = kelto::KeptPositionBytes(kept.current);
  for (const kelto::PositionChange& step : kept.past) bytes += kelto::KeptChangeBytes(step);
  for (const kelto::PositionChange& step : kept.future) bytes += kelto::KeptChangeBytes(step);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<kelto::KeptGame> kept = kelto::ParseKeptGame(text, PacksOf);
  if (!kept) return 0;
  if (Bytes(*kept) > kelto::KeptGameMemoryMultiple * size) __builtin_trap();
  // Written as the program writes it: the same game. The text may come out shorter (a
  // number written with leading zeros, say), and a shorter text allows less memory; one
  // at least as long must be read back.
  const std::string written = kelto::KeptGameText(*kept);
  const std::optional<kelto::KeptGame> again = kelto::ParseKeptGame(written, PacksOf);
  if (again ? !(*again == *kept) : written.size() >= size) __builtin_trap();
  return 0;
}
