/*
 * Pins the game catalogue row by row: ids 0 to 6 in order, each with its packs, cards, name and a
 * reserved field of 0.
 */
#include <gtest/gtest.h>

#include "engine/catalogue.h"

namespace kelto {
namespace {

TEST(Catalogue, SevenRowsInIdOrder) {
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
    EXPECT_EQ(CatalogueRowOf(row.id).reserved, 0);
  }
  // The nearest ids outside the rows on either side, 7 and -1, must be refused.
  EXPECT_FALSE(IsValidGameId(7));
  EXPECT_FALSE(IsValidGameId(-1));
}

}  // namespace
}  // namespace kelto
