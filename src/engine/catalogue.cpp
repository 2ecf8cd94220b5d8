#include "engine/catalogue.h"

#include <array>

namespace kelto {
namespace {
constexpr std::array<CatalogueRow, GameCount> kCatalogue = {{
    {1, 0, 52, "Solitaire"},
    {1, 0, 52, "Klondike"},
    {1, 0, 52, "Pyramid"},
    {1, 0, 52, "Golf"},
    {1, 0, 48, "Gaps"},
    {2, 0, 104, "Spider"},
    {1, 0, 52, "Yukon"},
}};
}  // namespace

bool IsValidGameId(int gameId) { return gameId >= 0 && gameId < GameCount; }

// Callers keep ids in range; a stray id reads the first row rather than memory beyond.
const CatalogueRow& CatalogueRowOf(int gameId) {
  return kCatalogue[IsValidGameId(gameId) ? static_cast<std::size_t>(gameId) : 0];
}

std::string_view CatalogueName(int gameId) { return CatalogueRowOf(gameId).name; }
std::uint16_t CataloguePacks(int gameId) { return CatalogueRowOf(gameId).packs; }
std::uint16_t CatalogueCardsOf(int gameId) { return CatalogueRowOf(gameId).cards; }

}  // namespace kelto
