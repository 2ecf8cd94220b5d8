// The seven games: packs, cards to be played home, and display names, by game id.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelto {

inline constexpr int GameCount = 7;

enum GameId : int {
  SolitaireId = 0,
  KlondikeId = 1,
  PyramidId = 2,
  GolfId = 3,
  GapsId = 4,
  SpiderId = 5,
  YukonId = 6,
};

struct CatalogueRow {
  std::uint8_t packs;
  std::uint8_t reserved;
  std::uint16_t cards;
  std::string_view name;
};

// Rows for ids 0..6.
const CatalogueRow& CatalogueRowOf(int gameId);
bool IsValidGameId(int gameId);

std::string_view CatalogueName(int gameId);
std::uint16_t CataloguePacks(int gameId);
std::uint16_t CatalogueCardsOf(int gameId);

}  // namespace kelto
