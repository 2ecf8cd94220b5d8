// Laying the table out: the card size choice, the layout modes, relayout on resize and
// the grid helpers of the game.
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace kelto::testing {
namespace {

using TableLayoutTest = TableTest;

TEST_F(TableLayoutTest, CardSizeFollowsTheClientSizeForTheDefaultGrid) {
  struct Case {
    std::int16_t width, height;
    std::uint16_t cardWidth, cardHeight;
  };
  // In 800 x 600 the width leaves room to spare, 6 x 101 + 35 = 641, so the height decides. 364 is
  // one pixel short of the 6 x 55 + 35 = 365 that the smallest size needs, so that case is the
  // fallback, not a fit.
  for (const Case& c : {Case{800, 600, 101, 141}, Case{1024, 768, 131, 183},
                        Case{640, 480, 81, 113}, Case{364, 600, 55, 77}}) {
    table.OnSize(SIZE_RESTORED, c.width, c.height);
    EXPECT_EQ(CardWidth(), c.cardWidth) << c.width << " x " << c.height;
    EXPECT_EQ(CardHeight(), c.cardHeight) << c.width << " x " << c.height;
  }
  // 6 x 57 + 25 + 10 = 377 is the narrowest client that fits size 2.
  table.OnSize(SIZE_RESTORED, 376, 600);
  // Here 55 really fits, with 365 of 376 pixels used, while 57 misses by one.
  EXPECT_EQ(CardWidth(), 55);
  table.OnSize(SIZE_RESTORED, 377, 600);
  EXPECT_EQ(CardWidth(), 57);
}

TEST_F(TableLayoutTest, CardSizeFollowsTheGameGrid) {
  game.columns = 14;
  game.rows = 4;
  game.gap = 3;
  // A changed grid has no effect on the cards until the next OnSize, so each change to the game is
  // followed by one.
  table.OnSize(SIZE_MAXIMIZED, 1024, 768);
  // 14 x 71 + 13 x 3 = 1033 > 1014, 14 x 69 + 39 = 1005 fits.
  EXPECT_EQ(CardWidth(), 69);
  game.columns = 6;
  game.rows = 20;
  table.OnSize(SIZE_MAXIMIZED, 1024, 768);
  // Even the smallest card, 77 high, would need 20 x 77 + 19 x 3 = 1597 pixels for the rows.
  EXPECT_EQ(CardWidth(), 55) << "nothing fits: the smallest size";
}

// A table in device pixels on a screen that scales (run at QT_SCALE_FACTOR=2 by
// table.device_pixels) takes cards past the largest size drawn where they fit; elsewhere
// the largest size drawn is the largest there is.
TEST_F(TableLayoutTest, CardsGrowPastTheLargestSizeDrawnOnlyOnAScreenThatScales) {
  const bool scales = DevicePixelRatioOf(table.Handle()) > 1.0;
  table.OnSize(SIZE_RESTORED, 3000, 2200);
  // Across: 6 x W + 25 <= 2990; down: 4 x H + 15 <= 2190, H = odd(W x 883 div 629), so
  // W = 2 x 167 + 53 = 387 (H 543).
  EXPECT_EQ(CardWidth(), scales ? 387 : 213);
  EXPECT_EQ(CardHeight(), scales ? 543 : 299);
  table.OnSize(SIZE_RESTORED, 800, 600);
  EXPECT_EQ(CardWidth(), 101) << "below the largest size drawn nothing changes";
}

TEST_F(TableLayoutTest, BottomCentreModePlacesAnItemAboveTheBottomMargin) {
  TableItem item(71, 97);
  MoveNativeWindow(table.Handle(), 0, 0, 500, 400);
  ASSERT_EQ(table.ClientWidthOf(), 500);
  table.AddItemWithLayout(item, LayoutBottomCentre);
  // The x is rounded from the client width plus one: (501 - 71) / 2 = 215.
  EXPECT_EQ(item.Anchor(), (Point{215, 400 - 5 - 97}));
  EXPECT_EQ(item.Bounds(), (Rect{215, 298, 286, 395}));
  // The item is a local that dies before TearDown runs, so it has to leave the table here.
  table.RemoveItem(item);
}

TEST_F(TableLayoutTest, ResizingRelaysEveryItemAndMinimizingChangesNothing) {
  ProbePile& pack = AddPile(0, 0, {Down(0, 0), Down(1, 0)});
  pack.SetLayoutMode(LayoutBottomCentre);
  // A plain table keeps no bitmap; a picture needs one of the client size.
  table.OnSize(SIZE_RESTORED, 800, 600);
  EXPECT_EQ(table.Background(), nullptr);
  Bitmap picture(4, 4);
  table.SetBackground(Rgb(0, 128, 0), &picture, true);
  const Bitmap* background = table.Background();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->Width(), 800);
  const Point placed = pack.Anchor();
  EXPECT_EQ(placed, (Point{(801 - 101) / 2, 600 - 5 - 141}));

  // The same size again keeps the background but still lays out.
  pack.MoveTo(3, 3);
  // The pack was moved away by hand, so finding it back at its place proves that the layout ran
  // although the size did not change.
  table.OnSize(SIZE_RESTORED, 800, 600);
  EXPECT_EQ(table.Background(), background);
  EXPECT_EQ(pack.Anchor(), placed);

  // Minimizing reports a size of 0 x 0. Taken at face value, that would shrink the cards and
  // replace the bitmap.
  table.OnSize(SIZE_MINIMIZED, 0, 0);
  EXPECT_EQ(table.Background(), background);
  EXPECT_EQ(pack.Anchor(), placed);
  EXPECT_EQ(CardWidth(), 101);

  table.OnSize(SIZE_MAXIMIZED, 1024, 768);
  ASSERT_NE(table.Background(), nullptr);
  EXPECT_EQ(table.Background()->Width(), 1024);
  EXPECT_EQ(CardWidth(), 131);
  // Placed by the bounds it had: the larger cards move it up at the next layout.
  EXPECT_EQ(pack.Anchor(), (Point{(1025 - 101) / 2, 768 - 5 - 141}));
  // The bounds already have the new card size at the old anchor, so the bottom is at 622 + 183 =
  // 805, below the 768 client, until the next layout puts the pack at y 580.
  EXPECT_EQ(pack.Bounds(), (Rect{462, 622, 462 + 131, 622 + 183}));
  table.OnSize(SIZE_MAXIMIZED, 1024, 768);
  EXPECT_EQ(pack.Anchor(), (Point{(1025 - 131) / 2, 768 - 5 - 183}));
}

TEST_F(TableLayoutTest, AResizeMessageReachesTheLayout) {
  // Goes through the window instead of calling OnSize, so it also covers the way from the size
  // message to the handler.
  MoveNativeWindow(table.Handle(), 0, 0, 1024, 768);
  EXPECT_EQ(CardWidth(), 131);
  EXPECT_EQ(table.ClientWidthOf(), 1024);
}

TEST_F(TableLayoutTest, GridHelpersUseTheCurrentCardSizeAndTheGameGap) {
  game.gap = 7;
  table.OnSize(SIZE_RESTORED, 800, 600);
  ASSERT_EQ(CardWidth(), 101);
  EXPECT_EQ(game.GridWidth(3), 3 * 101 + 2 * 7);
  // GridX and GridY take the number of cards to skip, each with its gap, while GridWidth and
  // GridHeight count one gap fewer than cards.
  EXPECT_EQ(game.GridX(2), 2 * (101 + 7));
  EXPECT_EQ(game.GridHeight(2), 2 * 141 + 7);
  EXPECT_EQ(game.GridY(1), 141 + 7);
  // No columns must give 0, not the -7 of one gap fewer than none.
  EXPECT_EQ(game.GridWidth(0), 0);
}

TEST_F(TableLayoutTest, TheCardGridIsCentredWithTheGameGap) {
  table.OnSize(SIZE_RESTORED, 800, 600);
  const CardGrid across = CardGrid::CentredAcross(game, 7, 800);
  EXPECT_EQ(across.left, (800 + 1 - (7 * 101 + 6 * 5)) / 2);
  // Columns and rows of a CardGrid count from 1, unlike GridX: left is (801 - 737) / 2 = 32, so
  // column 3 starts at 32 + 212 = 244.
  EXPECT_EQ(across.ColumnX(3), across.left + 2 * 106);
  EXPECT_EQ(across.RowY(1), TableMargin);
  EXPECT_EQ(across.RowY(2), TableMargin + 146);
  const CardGrid block = CardGrid::Centred(game, 2, 3, 800, 600);
  EXPECT_EQ(block.left, (801 - 207) / 2);
  EXPECT_EQ(block.top, (601 - (3 * 141 + 2 * 5)) / 2);
}

TEST_F(TableLayoutTest, AFanThatWouldLeaveTheTableClosesUpJustEnough) {
  // At 800 x 600 the cards are 101 x 141; a column laid out at y 100 has 600 - 5 - 100 -
  // 141 = 354 pixels for its steps.
  table.OnSize(SIZE_RESTORED, 800, 600);
  ASSERT_EQ(H(), 141);
  constexpr std::int32_t Room = 354;
  struct Case {
    int count;
    std::int32_t step;
  };
  // 18 cards need 17 x 20 = 340 and keep their step; 19 would need 360, so the step falls to 354 /
  // 18 = 19, rounded down. A single card has no steps to divide the room by and keeps 20.
  for (const Case& c : {Case{10, 20}, Case{18, 20}, Case{19, 19}, Case{30, 12}, Case{1, 20}}) {
    ProbePile& pile = AddPile(0, 0);
    pile.SetStepY(20);
    for (int k = 0; k < c.count; ++k) pile.Load({Up(k % 13, k % 4)});
    PlacePileAt(pile, 50, 100, 800, 600);
    EXPECT_EQ(pile.FanStepY(pile.Count()), c.step) << c.count << " cards";
    EXPECT_EQ(pile.CardOffsetY(c.count), (c.count - 1) * c.step);
    EXPECT_LE(pile.Bounds().bottom, 595) << c.count << " cards";
    if (c.step < 20) {
      // One pixel more per step would not fit: 18 x 20 = 360 and 29 x 13 = 377 both exceed 354.
      EXPECT_GT((c.count - 1) * (c.step + 1), Room) << "no more than needed";
    }
  }
  ProbePile& unplaced = AddPile(50, 500, {Up(0, 0), Up(1, 0), Up(2, 0)}, 60);
  EXPECT_EQ(unplaced.CardOffsetY(3), 120) << "a pile not laid out keeps its steps";
}

TEST_F(TableLayoutTest, TheSizerIsNeverEnabledAndOccupiesNothing) {
  EXPECT_FALSE(sizer.IsEnabled());
  EXPECT_EQ(sizer.Bounds(), (Rect{0, 0, 0, 0}));
  // The sizer's anchor is no hit either, since its bounds are empty.
  EXPECT_EQ(table.ItemAt(0, 0), nullptr);
}

TEST_F(TableLayoutTest, LastAddedEnabledPileWinsWhereOverlapping) {
  ProbePile& below = AddPile(100, 100, {Up(0, 0)});
  ProbePile& above = AddPile(150, 120, {Up(1, 0)});
  EXPECT_EQ(table.ItemAt(160, 130), &above);
  EXPECT_EQ(table.ItemAt(110, 110), &below);
  // A disabled pile is skipped by the hit test, which then goes on to the one beneath.
  above.Disable();
  EXPECT_EQ(table.ItemAt(160, 130), &below);
  EXPECT_EQ(table.ItemAt(5, 5), nullptr);
}

}  // namespace
}  // namespace kelto::testing
