#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/catalogue.h"
#include "framework/command_ids.h"

namespace kelto {
namespace {

TEST(Catalogue, TheFirstGamesInIdOrder) {
  struct Row {
    int id;
    int packs;
    int cards;
    const char* name;
  };
  const Row rows[] = {{0, 1, 52, "Solitaire"}, {1, 1, 52, "Klondike"}, {2, 1, 52, "Pyramid"},
                      {3, 1, 52, "Golf"},      {4, 1, 48, "Gaps"},     {5, 2, 104, "Spider"},
                      {6, 1, 52, "Yukon"}};
  for (const Row& row : rows) {
    EXPECT_TRUE(IsValidGameId(row.id));
    EXPECT_EQ(CatalogueName(row.id), row.name);
    EXPECT_EQ(CataloguePacks(row.id), row.packs) << row.name;
    EXPECT_EQ(CatalogueCardsOf(row.id), row.cards) << row.name;
  }
}

// What the rest of the program takes for granted of every row: a name of its own for the
// Game menu, a command there, and a pack the title can name and the cards to win come from.
TEST(GameRegistry, EveryRowIsAGameOfItsOwn) {
  std::set<std::string> names;
  int n = 0;
  for (const GameRow& row : GameRegistry()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(row.id, n++) << "row n is game n";
    EXPECT_TRUE(IsValidGameId(row.id));
    EXPECT_EQ(&GameRowOf(row.id), &row);
    EXPECT_FALSE(row.name.empty());
    EXPECT_TRUE(names.insert(std::string(row.name)).second) << "a name twice";
    EXPECT_TRUE(row.packs == 1 || row.packs == 2) << "a Single or a Double pack";
    EXPECT_GT(row.cards, 0);
    EXPECT_LE(row.cards, row.packs * 52);
    EXPECT_NE(row.maker, nullptr);
  }
  EXPECT_EQ(n, GameCount());
  EXPECT_LE(GameCount(), GameCommandCount);
  EXPECT_FALSE(IsValidGameId(GameCount()));
  EXPECT_FALSE(IsValidGameId(-1));
  // A stray id reads the first row, never memory beyond the registry.
  EXPECT_EQ(&GameRowOf(GameCount()), &GameRowOf(0));
  EXPECT_EQ(&GameRowOf(-1), &GameRowOf(0));
}

}  // namespace
}  // namespace kelto
