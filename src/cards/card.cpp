/*
 * Names a rank by direct index, so the order of the names must follow the rank numbers 0..13;
 * other ranks get an empty text.
 */
#include "cards/card.h"

#include <array>

namespace kelto {

std::string_view RankName(int rank) {
  static constexpr std::array<std::string_view, 14> names = {
      "Ace", "Deuce", "Three", "Four", "Five", "Six",   "Seven",
      "Eight", "Nine", "Ten", "Jack", "Queen", "King", "Joker"};
  if (rank < 0 || rank >= static_cast<int>(names.size())) return "";
  return names[static_cast<std::size_t>(rank)];
}

}  // namespace kelto
