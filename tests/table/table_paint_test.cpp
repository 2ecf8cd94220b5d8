// What the table shows: the background, the piles, single cards, and the drag image that
// moves over the table without leaving a trace.
#include <gtest/gtest.h>

#include "table/card_images.h"
#include "table_fixture.h"

namespace kelto::testing {
namespace {

using TablePaintTest = TableTest;

constexpr Colour Green = Rgb(0, 128, 0);

TEST_F(TablePaintTest, ADroppedCardLeavesTheWindowAsAFreshPaintWouldShowIt) {
  AddPile(40, 40, {Down(3, 0), Up(4, 1), Up(11, 2)}, 25);
  AddPile(300, 40, {Up(12, 3)}, 25);
  AddPile(560, 40, {Up(0, 0)}, 25);
  PaintAll();
  Press(60, 120);  // the Queen on top of the first pile
  ASSERT_TRUE(IsDragging());
  for (std::int16_t x = 60; x <= 520; x += 23) MoveMouse(x, static_cast<std::int16_t>(120 + x / 4));
  MoveMouse(320, 110);
  Release(320, 110);
  ASSERT_EQ(piles[1]->Count(), 2);
  auto screen = Screen();
  auto fresh = FreshPaint();
  EXPECT_EQ(DifferentPixels(*screen, *fresh, Rect{}, true), 0);

  // A refused drop glides back and leaves no trace either.
  piles[2]->accepts = false;
  Press(320, 110);
  MoveMouse(450, 200);
  MoveMouse(580, 60);
  Release(580, 60);
  EXPECT_EQ(piles[1]->Count(), 2);
  screen = Screen();
  fresh = FreshPaint();
  EXPECT_EQ(DifferentPixels(*screen, *fresh, Rect{}, true), 0);
}

TEST_F(TablePaintTest, ARunCarriedBetweenClosedUpFansLeavesNoTrace) {
  // Thirty cards stepped 25 apart from y 40 close up to fit above 595; the ten left after
  // taking twenty fit again, and the twenty close up where they land.
  ProbePile& column = AddPile(0, 0);
  column.runs = true;
  column.SetStepY(25);
  for (int k = 0; k < 30; ++k) column.Load({Up(k % 13, k % 4)});
  PlacePileAt(column, 40, 40, Width, Height);
  ProbePile& other = AddPile(0, 0);
  other.SetStepY(25);
  other.runs = true;
  PlacePileAt(other, 400, 40, Width, Height);
  PaintAll();
  const std::int32_t closed = column.CardOffsetY(2);
  ASSERT_LT(closed, 25);
  const Rect grip = column.CardRect(11);
  const auto before = Screen();
  Press(grip.left + 10, grip.top + 5);
  ASSERT_TRUE(IsCarryingRun());
  EXPECT_EQ(column.CardOffsetY(2), closed) << "the cards left stay put while the run is away";
  EXPECT_EQ(DifferentPixels(*before, *Screen(), Rect{}, true), 0)
      << "the lifted run looks as it lay, closed up as before";
  for (std::int32_t x = grip.left + 10; x <= 420; x += 40) MoveMouse(x, grip.top + 5);
  Release(420, 60);
  ASSERT_EQ(other.Count(), 20);
  EXPECT_EQ(column.CardOffsetY(2), 25);
  EXPECT_LT(other.CardOffsetY(2), 25);
  EXPECT_EQ(DifferentPixels(*Screen(), *FreshPaint(), Rect{}, true), 0);

  // Let go over no pile, the run glides back into the closed-up fan it came from.
  const Rect back = other.CardRect(5);
  Press(back.left + 10, back.top + 3);
  ASSERT_TRUE(IsCarryingRun());
  for (std::int32_t x = back.left; x >= 250; x -= 40) MoveMouse(x, back.top + 3);
  Release(250, back.top + 3);
  EXPECT_EQ(other.Count(), 20);
  EXPECT_EQ(DifferentPixels(*Screen(), *FreshPaint(), Rect{}, true), 0);
}

TEST_F(TablePaintTest, AReleaseWhereNoMoveWasReportedLeavesNoTrace) {
  // The button comes up a few pixels from the last reported move: over a pile that takes
  // the card, over the source itself, and over no item with a run.
  struct Case {
    Point press, lastMove, release;
    int sourceCount, targetCount;
  };
  for (const Case& c :
       {Case{{60, 120}, {315, 110}, {320, 112}, 2, 2}, Case{{60, 120}, {90, 140}, {84, 133}, 3, 1},
        Case{{60, 70}, {520, 400}, {527, 394}, 3, 1}}) {
    ProbePile& source = AddPile(40, 40, {Down(3, 0), Up(4, 1), Up(11, 2)}, 25);
    source.runs = true;
    ProbePile& target = AddPile(300, 40, {Up(12, 3)}, 25);
    PaintAll();
    Press(static_cast<std::int16_t>(c.press.x), static_cast<std::int16_t>(c.press.y));
    ASSERT_TRUE(IsDragging());
    MoveMouse(static_cast<std::int16_t>(c.lastMove.x), static_cast<std::int16_t>(c.lastMove.y));
    Release(static_cast<std::int16_t>(c.release.x), static_cast<std::int16_t>(c.release.y));
    EXPECT_EQ(source.Count(), c.sourceCount);
    EXPECT_EQ(target.Count(), c.targetCount);
    auto screen = Screen();
    auto fresh = FreshPaint();
    EXPECT_EQ(DifferentPixels(*screen, *fresh, Rect{}, true), 0)
        << "released at " << c.release.x << "," << c.release.y;
    table.RemoveItem(source);
    table.RemoveItem(target);
  }
}

TEST_F(TablePaintTest, TheImageChangesNoPixelOutsideItsRectangle) {
  AddPile(40, 40, {Up(4, 1), Up(9, 3)}, 25);
  AddPile(300, 40, {Up(12, 0)});
  PaintAll();
  Press(60, 80);
  ASSERT_TRUE(IsDragging());
  // Overlapping steps and one long jump.
  for (const Point p : {Point{70, 90}, Point{130, 95}, Point{320, 60}, Point{330, 70}}) {
    MoveMouse(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y));
    const Rect shown = TheDragState().shownAt;
    EXPECT_EQ(shown.left, p.x - 20);
    auto screen = Screen();
    auto fresh = FreshPaint();  // the table without the carried card
    EXPECT_EQ(DifferentPixels(*screen, *fresh, shown, true), 0) << p.x << "," << p.y;
    EXPECT_GT(DifferentPixels(*screen, *fresh, shown, false), 0) << "the card shows";
  }
  Release(330, 70);
}

TEST_F(TablePaintTest, AResizeDuringADragLeavesNothingOfTheOldLayout) {
  // The window grows, or shrinks, while a card follows the mouse over a pile that the new
  // layout moves elsewhere (and the card size changes with the window).
  for (const Point size : {Point{1000, 700}, Point{600, 450}}) {
    MoveNativeWindow(table.Handle(), 0, 0, Width, Height);
    ProbePile& source = AddPile(40, 40, {Up(4, 1), Up(9, 3)}, 25);
    piles.push_back(std::make_unique<ProbePile>());
    ProbePile& moving = *piles.back();
    moving.Load({Up(12, 0)});
    table.AddItemWithLayout(moving, LayoutBottomCentre);
    PaintAll();
    const Rect under = moving.Bounds();
    Press(60, 80);
    ASSERT_TRUE(IsDragging());
    MoveMouse(static_cast<std::int16_t>(under.left + 30), static_cast<std::int16_t>(under.top));
    MoveNativeWindow(table.Handle(), 0, 0, size.x, size.y);
    UpdateWindowNow(table.Handle());
    ASSERT_NE(moving.Bounds().left, under.left) << "the pile under the card has moved";
    EXPECT_TRUE(IsDragging());
    MoveMouse(300, 200);
    MoveMouse(320, 210);
    Release(320, 210);
    EXPECT_EQ(source.Count(), 2);
    auto screen = Screen();
    Bitmap fresh(size.x, size.y);
    {
      DeviceContext dc(fresh);
      table.PaintItems(dc, Rect{0, 0, size.x, size.y});
    }
    EXPECT_EQ(DifferentPixels(*screen, fresh, Rect{}, true), 0) << size.x << " x " << size.y;
    table.RemoveItem(source);
    table.RemoveItem(moving);
  }
}

TEST_F(TablePaintTest, ARepaintDuringADragKeepsTheImageOverTheTable) {
  // A dialog opened while a card is held leaves part of the table to be painted again
  // when it closes: the image over the pile it covers, and the pile beside it.
  ProbePile& source = AddPile(40, 40, {Up(4, 1), Up(9, 3)}, 25);
  AddPile(300, 40, {Up(12, 0)}, 25);
  PaintAll();
  Press(60, 80);
  ASSERT_TRUE(IsDragging());
  MoveMouse(310, 90);
  table.InvalidateArea(Rect{250, 20, 420, 200});
  Bitmap expected(Width, Height);
  {
    DeviceContext dc(expected);
    table.PaintItems(dc, Rect{0, 0, Width, Height});
    const DragState& drag = TheDragState();
    dc.CopyBitmap(drag.shownAt.left, drag.shownAt.top, *drag.mask, RasterOp::And);
    dc.CopyBitmap(drag.shownAt.left, drag.shownAt.top, *drag.image, RasterOp::Or);
  }
  EXPECT_EQ(DifferentPixels(*Screen(), expected, Rect{}, true), 0);
  MoveMouse(520, 300);
  Release(520, 300);
  EXPECT_EQ(source.Count(), 2);
  EXPECT_EQ(DifferentPixels(*Screen(), *FreshPaint(), Rect{}, true), 0);
}

TEST_F(TablePaintTest, ACardShowsTheTableOutsideItsRoundedCorners) {
  Bitmap surface(W() + 20, H() + 20);
  DeviceContext dc(surface);
  dc.FillRect(Rect{0, 0, surface.Width(), surface.Height()}, SolidBrush(Rgb(10, 20, 30)));
  DrawCardImage(dc, Down(0, 0), 10, 10);
  DrawCardImage(dc, NoCard, 0, 0);
  const Colour table = Rgb(10, 20, 30);
  EXPECT_EQ(surface.PixelAt(9, 9), table);
  for (const Point corner : {Point{10, 10}, Point{10 + W() - 1, 10}, Point{10, 10 + H() - 1},
                             Point{10 + W() - 1, 10 + H() - 1}}) {
    EXPECT_EQ(surface.PixelAt(corner.x, corner.y), table) << corner.x << "," << corner.y;
  }
  EXPECT_EQ(surface.PixelAt(10 + W() / 2, 10 + H() / 2), Rgb(255, 128, 128)) << "the back";
  EXPECT_EQ(surface.PixelAt(10 + W() / 2, 10), OutlinePen().colour);
  EXPECT_EQ(surface.PixelAt(10 + W() / 2, 10 + 1), Rgb(255, 255, 255));
}

// A card is laid over the table as a white rounded card drawn into a scratch copy, its
// silhouette cleared with the mask, its picture laid in and the copy put back would lay
// it: the same pixels, also for a card that reaches past the edges.
TEST_F(TablePaintTest, ACardIsLaidExactlyAsTheFourStepCompositionLaysIt) {
  const std::int32_t w = W();
  const std::int32_t h = H();
  auto composed = [&](Bitmap& target, Card card, std::int32_t x, std::int32_t y) {
    Bitmap scratch(w, h);
    DeviceContext work(scratch);
    DeviceContext dc(target);
    work.Copy(0, 0, w, h, dc, x, y);
    DrawRoundedCard(work, OutlinePen(), FaceBrush(), h, w);
    work.CopyBitmap(0, 0, CachedMask(), RasterOp::And);
    work.CopyBitmap(0, 0, IsFaceUp(card) ? CachedFace(card) : CachedBack(), RasterOp::Or);
    dc.Copy(x, y, w, h, work, 0, 0);
  };
  for (const Card card : {Up(12, 2), Down(0, 0), Up(0, 3)}) {
    for (const Point at : {Point{7, 9}, Point{-w / 3, -h / 4}, Point{w / 2, h / 2}}) {
      Bitmap laid(w + 20, h + 20);
      Bitmap expected(w + 20, h + 20);
      for (Bitmap* b : {&laid, &expected}) {
        DeviceContext(*b).FillRect(Rect{0, 0, w + 20, h + 20}, SolidBrush(Rgb(10, 90, 30)));
      }
      DeviceContext dc(laid);
      DrawCardImage(dc, card, at.x, at.y);
      composed(expected, card, at.x, at.y);
      EXPECT_EQ(DifferentPixels(laid, expected, Rect{}, true), 0) << at.x << "," << at.y;
    }
  }
}

// A pile leaves out what lies under the card drawn next: the pixels are those of every
// card drawn whole, one over another, whatever the fan (steps down, steps too short to
// clear a card's corners, steps sideways or both ways, none at all) and where the pile
// reaches past the edges.
TEST_F(TablePaintTest, AFannedPileShowsWhatItsCardsDrawnWholeOneOverAnotherShow) {
  const std::int32_t corners = CardCornerRows();
  ASSERT_GT(corners, 0);
  ASSERT_LT(corners, H() / 4);
  struct Fan {
    std::int16_t stepX;
    std::int16_t stepY;
    Point at;
  };
  const auto rows = static_cast<std::int16_t>(corners);
  const auto shortOfRows = static_cast<std::int16_t>(corners - 1);
  for (const Fan fan : {Fan{0, 25, {10, 10}}, Fan{0, rows, {10, 10}}, Fan{0, shortOfRows, {10, 10}},
                        Fan{0, 1, {10, 10}}, Fan{0, 0, {10, 10}},
                        Fan{0, static_cast<std::int16_t>(H() + 5), {10, 10}}, Fan{14, 0, {10, 10}},
                        Fan{3, 12, {10, 10}}, Fan{0, 18, {-W() / 2, -H() / 2}}}) {
    ProbePile pile;
    pile.SetStepX(fan.stepX);
    pile.SetStepY(fan.stepY);
    pile.Load({Down(0, 0), Down(5, 1), Up(12, 2), Up(11, 1), Up(0, 3)});
    const std::int32_t width = W() + 5 * 14 + 20;
    const std::int32_t height = H() + 5 * (H() + 5) + 20;
    Bitmap drawn(width, height);
    Bitmap whole(width, height);
    for (Bitmap* b : {&drawn, &whole}) {
      DeviceContext(*b).FillRect(Rect{0, 0, width, height}, SolidBrush(Rgb(10, 90, 30)));
    }
    {
      DeviceContext dc(drawn);
      pile.Draw(dc, fan.at.x, fan.at.y);
    }
    {
      DeviceContext dc(whole);
      for (int i = 1; i <= pile.Count(); ++i) {
        DrawCardImage(dc, pile.CardAt(i), fan.at.x + pile.CardOffsetX(i),
                      fan.at.y + pile.CardOffsetY(i));
      }
    }
    EXPECT_EQ(DifferentPixels(drawn, whole, Rect{}, true), 0)
        << fan.stepX << " x " << fan.stepY << " at " << fan.at.x << "," << fan.at.y;
  }
}

// A pile works out where its cards lie once a paint, for all the bands it is drawn in: a
// later paint shows it as it lies then, after its fan closed up, a card went or one
// turned, at the same count of cards as before.
TEST_F(TablePaintTest, APileDrawnInALaterPaintShowsItsCardsWhereTheyLieThen) {
  ProbePile pile;
  pile.SetStepY(25);
  pile.Load({Down(0, 0), Down(5, 1), Up(12, 2), Up(11, 1), Up(0, 3)});
  const std::int32_t width = W() + 20;
  const std::int32_t height = H() + 4 * 25 + 20;
  const auto shows = [&](const char* what) {
    Bitmap drawn(width, height);
    Bitmap whole(width, height);
    for (Bitmap* b : {&drawn, &whole}) {
      DeviceContext(*b).FillRect(Rect{0, 0, width, height}, SolidBrush(Green));
    }
    {
      const PilePaintPass pass;
      DeviceContext dc(drawn);
      // Twice in one paint, as in two bands of it.
      pile.Draw(dc, 10, 10);
      pile.Draw(dc, 10, 10);
    }
    {
      DeviceContext dc(whole);
      for (int i = 1; i <= pile.Count(); ++i) {
        DrawCardImage(dc, pile.CardAt(i), 10 + pile.CardOffsetX(i), 10 + pile.CardOffsetY(i));
      }
    }
    EXPECT_EQ(DifferentPixels(drawn, whole, Rect{}, true), 0) << what;
  };
  shows("as dealt");
  pile.SetFanBottom(pile.AnchorY() + H() + 4 * 6);
  ASSERT_EQ(pile.FanStepY(pile.Count()), 6);
  shows("its fan closed up");
  pile.PutCardAt(3, NoCard);
  shows("a card gone from the middle");
  pile.PutCardAt(3, Up(4, 0));
  pile.FlipCard(2, 0);
  shows("a card turned");
  {
    // Drawn outside a paint, it works its places out again.
    const PilePaintPass pass;
    Bitmap scratch(width, height);
    DeviceContext dc(scratch);
    pile.Draw(dc, 10, 10);
  }
  pile.SetStepY(12);
  Bitmap drawn(width, height);
  Bitmap whole(width, height);
  {
    DeviceContext dc(drawn);
    pile.Draw(dc, 10, 10);
  }
  {
    DeviceContext dc(whole);
    for (int i = 1; i <= pile.Count(); ++i) {
      DrawCardImage(dc, pile.CardAt(i), 10 + pile.CardOffsetX(i), 10 + pile.CardOffsetY(i));
    }
  }
  EXPECT_EQ(DifferentPixels(drawn, whole, Rect{}, true), 0) << "outside a paint";
}

TEST_F(TablePaintTest, AnEmptyPileShowsItsOutlineAndALitMarker) {
  struct Case {
    bool outlined, marker, lit;
    bool outline, ring;
  };
  for (const Case& c :
       {Case{true, true, true, true, true}, Case{true, true, false, true, false},
        Case{false, true, true, false, true}, Case{false, false, true, false, false}}) {
    ProbePile pile;
    pile.SetOutlined(c.outlined);
    pile.SetHasEmptyMarker(c.marker);
    pile.SetMarkerLit(c.lit);
    Bitmap surface(W(), H());
    DeviceContext dc(surface);
    dc.FillRect(Rect{0, 0, W(), H()}, SolidBrush(Green));
    pile.Draw(dc, 0, 0);
    EXPECT_EQ(surface.PixelAt(2, H() / 2) == Rgb(0, 0, 0), c.outline);
    const Rect square = pile.MarkerSquare();
    int ring = 0;
    int outsideSquare = 0;
    for (std::int32_t y = 0; y < H(); ++y) {
      for (std::int32_t x = 0; x < W(); ++x) {
        if (surface.PixelAt(x, y) != Rgb(0, 255, 0)) continue;
        ++(square.Contains(Point{x, y}) ? ring : outsideSquare);
      }
    }
    EXPECT_EQ(ring > 0, c.ring);
    EXPECT_EQ(outsideSquare, 0);
    EXPECT_EQ(surface.PixelAt(square.left + (square.right - square.left) / 2,
                              square.top + (square.bottom - square.top) / 2),
              Green)
        << "the ring is hollow";
  }
}

// Past the largest size drawn, a card's pictures are the largest ones enlarged: of the
// current size, black outside the card's figure, outlined crisply, and making them leaves
// the enlarged size current.
TEST_F(TablePaintTest, ACardLargerThanTheLargestDrawnIsItEnlargedAndShowsTheTableAtItsCorners) {
  const int enlarged = CardSizeCount + 60;
  SelectCardSize(enlarged);
  const std::int32_t w = 2 * enlarged + 53;
  ASSERT_EQ(W(), w);
  const std::int32_t h = H();
  for (const Card card : {Up(12, 2), Up(0, 3), Down(0, 0)}) {
    const Bitmap& picture = IsFaceUp(card) ? CachedFace(card) : CachedBack();
    EXPECT_EQ(W(), w) << "still current after drawing a picture";
    ASSERT_EQ(picture.Width(), w);
    ASSERT_EQ(picture.Height(), h);
    EXPECT_EQ(picture.PixelAt(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(picture.PixelAt(w - 1, h - 1), Rgb(0, 0, 0));
    EXPECT_EQ(picture.PixelAt(w / 2, 0), OutlinePen().colour);
  }
  EXPECT_EQ(CachedMask().Width(), w);
  EXPECT_EQ(CachedMask().PixelAt(0, 0), Rgb(255, 255, 255));
  EXPECT_EQ(CachedMask().PixelAt(w / 2, h / 2), Rgb(0, 0, 0));
  EXPECT_EQ(NewCardMask()->Height(), h);

  Bitmap surface(w + 20, h + 20);
  DeviceContext dc(surface);
  const Colour table = Rgb(10, 20, 30);
  dc.FillRect(Rect{0, 0, surface.Width(), surface.Height()}, SolidBrush(table));
  DrawCardImage(dc, Down(0, 0), 10, 10);
  for (const Point corner : {Point{10, 10}, Point{10 + w - 1, 10}, Point{10, 10 + h - 1},
                             Point{10 + w - 1, 10 + h - 1}}) {
    EXPECT_EQ(surface.PixelAt(corner.x, corner.y), table) << corner.x << "," << corner.y;
  }
  EXPECT_EQ(surface.PixelAt(10 + w / 2, 10 + h / 2), Rgb(255, 128, 128)) << "the back";
  // The band round the back's pink field, enlarged, stays red between white.
  bool red = false;
  for (std::int32_t x = 10; x < 10 + w / 4; ++x)
    red = red || surface.PixelAt(x, 10 + h / 2) == Rgb(255, 0, 0);
  EXPECT_TRUE(red);
  SelectCardSize(SizeIndexForWidth(static_cast<std::uint16_t>(Width / 8)));
}

TEST_F(TablePaintTest, TheCachesHoldOnlyTheCurrentSizesPicturesAndMakeThemAgainExactly) {
  AddPile(40, 40, {Down(3, 0), Up(7, 1), Up(7, 2)}, 25);
  PaintAll();
  const auto first = Screen();
  const int cached = CachedPictureCount();
  EXPECT_EQ(cached, 4) << "the back, the mask and the two faces shown";
  PaintAll();
  EXPECT_EQ(CachedPictureCount(), cached) << "nothing is made twice";
  table.OnSize(SIZE_RESTORED, 640, 480);
  PaintAll();
  EXPECT_EQ(CachedPictureCount(), cached) << "the pictures of the first size are gone";
  table.OnSize(SIZE_RESTORED, Width, Height);
  PaintAll();
  EXPECT_EQ(CachedPictureCount(), cached);
  EXPECT_EQ(DifferentPixels(*Screen(), *first, Rect{}, true), 0)
      << "pictures made again show the same pixels";
}

// A resized table is painted whole while it resizes, with pictures of its new card size.
TEST_F(TablePaintTest, AResizedTableShowsExactlyAFreshPaintOfItsNewSize) {
  AddPile(40, 40, {Down(3, 0), Up(7, 1), Up(12, 2)}, 25);
  PaintAll();
  for (const Point size : {Point{640, 480}, Point{Width, Height}}) {
    MoveNativeWindow(table.Handle(), 0, 0, size.x, size.y);
    EXPECT_TRUE(UpdateArea(table.Handle()).IsEmpty()) << "nothing left to paint";
    Bitmap fresh(size.x, size.y);
    DeviceContext dc(fresh);
    table.PaintItems(dc, Rect{0, 0, size.x, size.y});
    const auto screen = Screen();
    ASSERT_EQ(screen->Width(), size.x);
    EXPECT_EQ(DifferentPixels(*screen, fresh, Rect{}, true), 0) << size.x << " x " << size.y;
  }
}

TEST_F(TablePaintTest, ThePictureIsStretchedOverTheWholeTable) {
  Bitmap picture(2, 2);
  {
    DeviceContext dc(picture);
    dc.SetPixel(0, 0, Rgb(200, 0, 0));
    dc.SetPixel(1, 0, Rgb(0, 0, 200));
    dc.SetPixel(0, 1, Rgb(0, 0, 200));
    dc.SetPixel(1, 1, Rgb(200, 0, 0));
  }
  table.SetBackground(Rgb(1, 2, 3), &picture, true);
  PaintAll();
  auto screen = Screen();
  const Colour topLeft = screen->PixelAt(5, 5);
  const Colour topRight = screen->PixelAt(Width - 5, 5);
  EXPECT_GT(RedOf(topLeft), 150);
  EXPECT_GT(BlueOf(topRight), 150);
  EXPECT_GT(RedOf(screen->PixelAt(Width - 5, Height - 5)), 150);

  table.SetBackground(Rgb(1, 2, 3), &picture, false);
  PaintAll();
  screen = Screen();
  EXPECT_EQ(screen->PixelAt(5, 5), Rgb(1, 2, 3));
  EXPECT_EQ(screen->PixelAt(Width - 5, Height - 5), Rgb(1, 2, 3));
  EXPECT_EQ(table.TableColour(), Rgb(1, 2, 3));
  table.SetBackground(Green, nullptr, true);
  PaintAll();
  EXPECT_EQ(Screen()->PixelAt(5, 5), Green) << "no picture: the plain colour";
}

TEST_F(TablePaintTest, AHiddenPileIsNotPaintedAndItsAreaIsRepainted) {
  ProbePile& pile = AddPile(40, 40, {Up(7, 1)});
  PaintAll();
  EXPECT_NE(Screen()->PixelAt(40 + W() / 2, 40 + H() / 2), Green);
  pile.Hide();
  EXPECT_EQ(Screen()->PixelAt(40 + W() / 2, 40 + H() / 2), Green);
  pile.Show();
  EXPECT_NE(Screen()->PixelAt(40 + W() / 2, 40 + H() / 2), Green);
}

}  // namespace
}  // namespace kelto::testing
