/*
 * Checks how cards are measured and drawn, pixel by pixel. A size index from 1 to 80 determines
 * the measures, and selecting a size changes state shared by the whole renderer: the card width
 * and height, the corner radius, the picture frame and the scratch bitmap. Tests therefore select
 * a size before they read the current measures. Faces are compared with pictures stretched again
 * from the same resources, while pips are found as connected patches of ink and matched by shape
 * and place. Backs and masks are checked against the outline of the face.
 */
#include "faces/card_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "framework/utilities.h"
#include "platform/graphics.h"

namespace kelto {
namespace {

constexpr Colour Black = Rgb(0, 0, 0);
constexpr Colour White = Rgb(255, 255, 255);
constexpr Colour Grey = Rgb(128, 128, 128);
constexpr Colour Blue = Rgb(0, 0, 255);
constexpr Colour Red = Rgb(255, 0, 0);
constexpr Colour Pink = Rgb(255, 128, 128);

TEST(CardGeometryTest, WorkedMeasuresAtTheSmallestAndLargestSize) {
  CardMeasures at80;
  at80.width = 213;
  at80.height = 299;
  at80.cornerRadius = 23;
  // The frame is centred: 32 pixels remain on each side (213 - 181) and 29 above and below (299 -
  // 270). Its right and bottom edges lie just outside it, so 181 - 32 gives the width of 149.
  at80.pictureFrame = Rect{32, 29, 181, 270};
  at80.frameWidth = 149;
  at80.frameHeight = 241;
  at80.cornerX = 5;
  at80.cornerY = 9;
  at80.indexWidth = 20;
  at80.indexHeight = 32;
  at80.indexDepth = 46;
  at80.suitWidth = 20;
  at80.suitHeight = 24;
  at80.pipWidth = 45;
  at80.pipHeight = 53;
  EXPECT_EQ(MeasureCard(80), at80);

  CardMeasures at1;
  at1.width = 55;
  at1.height = 77;
  at1.cornerRadius = 6;
  at1.pictureFrame = Rect{8, 7, 47, 70};
  at1.frameWidth = 39;
  at1.frameHeight = 63;
  at1.cornerX = 2;  // both margins and the gap under the glyph at their minimum
  at1.cornerY = 2;
  at1.indexWidth = 4;
  at1.indexHeight = 8;
  at1.indexDepth = 12;
  at1.suitWidth = 4;
  at1.suitHeight = 4;
  at1.pipWidth = 11;
  at1.pipHeight = 13;
  EXPECT_EQ(MeasureCard(1), at1);
  // The depth of the suit symbol is the top margin, the glyph and the gap under it: 2 + 8 + 2 =
  // 12. At size 80 the same sum is 9 + 32 + 5 = 46.
  EXPECT_EQ(at1.indexDepth - at1.cornerY - at1.indexHeight, 2);
}

TEST(CardGeometryTest, SizesGrowByTwoPixelsAndHeightsAreAlwaysOdd) {
  const CardRenderer& renderer = TheCardRenderer();
  EXPECT_EQ(renderer.SizeCount(), 80);
  EXPECT_EQ(renderer.CardWidthAt(1), 55);
  EXPECT_EQ(renderer.CardWidthAt(40), 133);
  // 133 * 883 div 629 is 186, which is even, so the height becomes 187.
  EXPECT_EQ(renderer.CardHeightAt(40), 187);
  EXPECT_EQ(renderer.CardHeightAt(2), 81);  // 57 * 883 div 629 = 80, made odd
  for (int i = 1; i <= 80; ++i) {
    EXPECT_EQ(renderer.CardWidthAt(i), 2 * i + 53);
    EXPECT_EQ(renderer.CardHeightAt(i) % 2, 1) << i;
    EXPECT_EQ(MeasureCard(i).height, renderer.CardHeightAt(i));
    // With an odd width and height the frame has one exact middle column and row.
    EXPECT_EQ(MeasureCard(i).frameWidth % 2, 1);
    EXPECT_EQ(MeasureCard(i).frameHeight % 2, 1);
  }
}

// The index is that of the widest card that still fits the width: 56 has no size of its own and
// gives index 1, 55 wide, and 212 gives 79, 211 wide. Widths below 55 and above 213 go to the end
// sizes, up to the limits of a 16-bit value.
TEST(CardGeometryTest, SizeIndexForWidthNeverFallsOutsideOneToEighty) {
  const std::pair<std::uint16_t, int> cases[] = {{0, 1},    {54, 1},   {55, 1},  {56, 1},
                                                 {57, 2},   {58, 2},   {133, 40}, {212, 79},
                                                 {213, 80}, {214, 80}, {65535, 80}};
  for (const auto& [width, index] : cases) EXPECT_EQ(SizeIndexForWidth(width), index) << width;
}

TEST(CardGeometryTest, SelectingASizeSetsTheSharedStateAndKeepsTheScratchWhenUnchanged) {
  SelectCardSize(80);
  EXPECT_EQ(CardWidth(), 213);
  EXPECT_EQ(CardHeight(), 299);
  EXPECT_EQ(CornerRadius(), 23);
  EXPECT_EQ(PictureFrame(), (Rect{32, 29, 181, 270}));
  EXPECT_EQ(PictureLeft(), 32);
  EXPECT_EQ(IndexDepth(), 46);
  EXPECT_EQ(CurrentCardMeasures(), MeasureCard(80));
  Bitmap* scratch = ScratchBitmap();
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(scratch->Width(), 213);
  EXPECT_EQ(scratch->Height(), 299);
  SelectCardSize(80);
  // A width of 214 is beyond the largest card and maps to size 80 again, so neither call may
  // replace the bitmap.
  SelectCardSizeForWidth(214);
  EXPECT_EQ(ScratchBitmap(), scratch) << "the same size keeps the same scratch bitmap";

  // (100 - 53) div 2 is 23, and 2 * 23 + 53 gives 99. The height 99 * 883 div 629 is 138, made odd
  // as 139.
  SelectCardSizeForWidth(100);  // index 23: 99 wide
  EXPECT_EQ(CardWidth(), 99);
  EXPECT_EQ(CardHeight(), 139);
  EXPECT_EQ(CornerRadius(), 11);
  // Only the dimensions are checked, not that the pointer differs, since a new bitmap may be given
  // the address of the old one.
  ASSERT_NE(ScratchBitmap(), nullptr);
  EXPECT_EQ(ScratchBitmap()->Width(), 99);
  EXPECT_EQ(ScratchBitmap()->Height(), 139);
  EXPECT_EQ(OutlinePen(), SolidPen(Rgb(128, 128, 128), 1));
  EXPECT_EQ(FaceBrush(), WhiteBrush());
}

TEST(CardRendererTest, MakeFaceSelectsItsSizeAndLimitsItToEighty) {
  // Starts from the other end of the range, so that the change of size made by FaceFor can be
  // seen.
  SelectCardSize(1);
  const auto big = FaceFor(200, FaceKey(0, Hearts));
  EXPECT_EQ(big->Width(), 213);
  EXPECT_EQ(big->Height(), 299);
  EXPECT_EQ(CardWidth(), 213) << "size 80 is left current";
  const auto small = FaceFor(1, FaceKey(King, Clubs));
  EXPECT_EQ(small->Width(), 55);
  EXPECT_EQ(CardWidth(), 55);

  SelectCardSize(40);
  // An index of 99 is limited to 80 for a back too, but unlike FaceFor this leaves size 40
  // selected.
  const auto back = BackFor(99);
  EXPECT_EQ(back->Width(), 213);
  EXPECT_EQ(back->Height(), 299);
  EXPECT_EQ(CardWidth(), 133) << "a back never changes the current size";
  const auto mask = MaskFor(40);
  EXPECT_EQ(mask->Width(), 133);
  EXPECT_EQ(mask->Height(), 187);
}

// Goes row by row from the top left. The mask cover in the next test is built in the same order,
// so the two lists can be compared directly.
std::vector<bool> NonBlack(const Bitmap& b) {
  std::vector<bool> cover;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) cover.push_back(b.PixelAt(x, y) != Black);
  }
  return cover;
}

TEST(CardRendererTest, FaceBackAndMaskShareOneSilhouetteWithBlackAndWhiteCorners) {
  // Takes both ends of the range, their neighbours and two sizes between, because the rounding of
  // the corners differs with the size.
  for (const int size : {1, 2, 24, 40, 79, 80}) {
    SCOPED_TRACE(size);
    SelectCardSize(size);
    // A red card: its ink is never black, so black on it means outside the card.
    const auto face = FaceFor(size, FaceKey(7, Hearts));
    const auto back = BackFor(size);
    const auto mask = MaskFor(size);
    const int w = CardWidth();
    const int h = CardHeight();
    for (const Point corner : {Point{0, 0}, Point{w - 1, 0}, Point{0, h - 1}, Point{w - 1, h - 1}}) {
      EXPECT_EQ(face->PixelAt(corner.x, corner.y), Black);
      EXPECT_EQ(back->PixelAt(corner.x, corner.y), Black);
      EXPECT_EQ(mask->PixelAt(corner.x, corner.y), White);
    }
    EXPECT_EQ(face->PixelAt(w / 2, 0), Grey) << "grey outline";
    EXPECT_EQ(face->PixelAt(0, h / 2), Grey);
    EXPECT_EQ(face->PixelAt(w - 1, h / 2), Grey);
    EXPECT_EQ(back->PixelAt(w / 2, h - 1), Grey);
    // Wherever the mask lets the table through, the face and back leave it alone (black),
    // and wherever the mask clears it, they paint: no fringe of either colour.
    std::vector<bool> maskCover;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Colour m = mask->PixelAt(x, y);
        // The mask must be pure black and white: a shade between would let part of the table's
        // colour through when the mask is combined with it.
        ASSERT_TRUE(m == Black || m == White);
        maskCover.push_back(m == Black);
      }
    }
    EXPECT_EQ(NonBlack(*face), maskCover);
    EXPECT_EQ(NonBlack(*back), maskCover);
  }
}

// Repeats the steps by which a card is laid over the table, then checks each pixel: the face
// inside the card, the untouched table colour outside.
TEST(CardRendererTest, TheTableCompositionShowsNoFringeAroundACard) {
  constexpr Colour table = Rgb(63, 127, 63);
  for (const int size : {1, 80}) {
    SelectCardSize(size);
    const int w = CardWidth();
    const int h = CardHeight();
    const auto mask = MaskFor(size);
    const auto face = FaceFor(size, FaceKey(Ace, Hearts));
    Bitmap scratch(w, h);
    DeviceContext dc(scratch);
    dc.FillRect(Rect{0, 0, w, h}, SolidBrush(table));
    // Draws a white card with a grey outline first, so that a mask which did not cover it exactly
    // would leave some of it visible. Note the order of the last two arguments: height, then
    // width.
    DrawRoundedCard(dc, OutlinePen(), FaceBrush(), h, w);
    // Black in the mask clears the card's area to 0, while white leaves the surroundings as they
    // are. The face can then be added with Or, since its black corners change nothing: 63 & 255 is
    // 63, and 63 | 0 is 63.
    dc.CopyBitmap(0, 0, *mask, RasterOp::And);
    dc.CopyBitmap(0, 0, *face, RasterOp::Or);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool inCard = mask->PixelAt(x, y) == Black;
        ASSERT_EQ(scratch.PixelAt(x, y), inCard ? face->PixelAt(x, y) : table) << x << "," << y;
      }
    }
  }
}

TEST(CardRendererTest, BackShowsItsBandsFromTheEdgeInward) {
  for (const int size : {1, 40, 80}) {
    SelectCardSize(size);
    const auto back = BackFor(size);
    const int w = back->Width();
    const int y = back->Height() / 2;
    // Runs of colour along the middle row, from the left edge to the centre.
    std::vector<std::pair<Colour, int>> runs;
    // Half the row is enough to list the bands; the checks after the list cover the right edge.
    for (int x = 0; x <= w / 2; ++x) {
      const Colour c = back->PixelAt(x, y);
      // A new run begins whenever the colour changes, so each entry holds a colour and its width
      // in pixels.
      if (runs.empty() || runs.back().first != c) runs.emplace_back(c, 0);
      ++runs.back().second;
    }
    // At size 80 this is 213 div 15 = 14: one grey pixel, 13 white, red at 14 and 15, white at 16,
    // red at 17, and pink from 18 to the centre.
    const int margin = w / 15;
    ASSERT_EQ(runs.size(), 6u) << size;
    EXPECT_EQ(runs[0], std::make_pair(Grey, 1));
    EXPECT_EQ(runs[1], std::make_pair(White, margin - 1));
    EXPECT_EQ(runs[2], std::make_pair(Red, 2));
    EXPECT_EQ(runs[3], std::make_pair(White, 1));
    EXPECT_EQ(runs[4], std::make_pair(Red, 1));
    EXPECT_EQ(runs[5].first, Pink);
    // The pixel at w - 1 - margin mirrors the one at margin: for 213 that is 198, still red, and
    // 199 is already white.
    EXPECT_EQ(back->PixelAt(w - 1 - margin, y), Red) << "the band is centred";
    EXPECT_EQ(back->PixelAt(w - margin, y), White);
  }
}

// --- Pips ---------------------------------------------------------------------------------

bool IsInk(Colour c) { return std::min({RedOf(c), GreenOf(c), BlueOf(c)}) < 128; }

// A connected patch of ink, as pixel offsets from its top-left.
struct Blob {
  Rect bounds;
  // Offsets are relative to the patch itself, so two pips of the same form compare equal wherever
  // they lie on the card.
  std::set<std::pair<int, int>> shape;
};

// Finds patches with a flood fill: each ink pixel not yet seen starts a new one, which then
// spreads to all eight neighbours, so pixels touching only at a corner belong together. Ink
// outside the area is ignored, and a patch that crosses its edge is cut there.
std::vector<Blob> InkBlobs(const Bitmap& b, const Rect& area) {
  std::vector<Blob> blobs;
  std::vector<bool> seen(static_cast<std::size_t>(b.Width() * b.Height()), false);
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (seen[static_cast<std::size_t>(y * b.Width() + x)] || !IsInk(b.PixelAt(x, y))) continue;
      std::vector<Point> todo{{x, y}};
      std::vector<Point> pixels;
      // Marked when it is put on the list rather than when it is taken off, so no pixel can be
      // listed twice.
      seen[static_cast<std::size_t>(y * b.Width() + x)] = true;
      while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        pixels.push_back(p);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const Point q{p.x + dx, p.y + dy};
            // Has to come before the index and PixelAt, because a neighbour of an edge pixel may
            // lie outside the bitmap.
            if (!area.Contains(q)) continue;
            const auto at = static_cast<std::size_t>(q.y * b.Width() + q.x);
            if (seen[at] || !IsInk(b.PixelAt(q.x, q.y))) continue;
            seen[at] = true;
            todo.push_back(q);
          }
        }
      }
      // Begins as the single first pixel, with right and bottom one past it, and is widened by
      // each further pixel.
      Blob blob{Rect{pixels[0].x, pixels[0].y, pixels[0].x + 1, pixels[0].y + 1}, {}};
      for (const Point p : pixels) {
        blob.bounds = Rect{std::min(blob.bounds.left, p.x), std::min(blob.bounds.top, p.y),
                           std::max(blob.bounds.right, p.x + 1), std::max(blob.bounds.bottom, p.y + 1)};
      }
      // Needs its own loop, as the offsets are only right once the top left of the whole patch is
      // known.
      for (const Point p : pixels) blob.shape.emplace(p.x - blob.bounds.left, p.y - blob.bounds.top);
      blobs.push_back(std::move(blob));
    }
  }
  return blobs;
}

// The ink of one suit symbol stretched to pip size, as the face should show it.
Blob ReferencePip(int suit, bool turned) {
  const CardMeasures& m = CurrentCardMeasures();
  const auto symbol = LoadResourceBitmap(8355 + suit);
  EXPECT_NE(symbol, nullptr);
  // A function that returns a value cannot use the ASSERT macros, so the failure is recorded above
  // and an empty patch is returned.
  if (!symbol) return {};
  // The symbol is turned before it is stretched. Stretching first and turning after could round
  // the edges differently, and the shapes would no longer match exactly.
  const auto source = turned ? TurnedCopy(*symbol) : symbol->Clone();
  Bitmap pip(m.pipWidth, m.pipHeight);
  DeviceContext dc(pip);
  dc.StretchBitmap(Rect{0, 0, m.pipWidth, m.pipHeight}, *source);
  const std::vector<Blob> blobs = InkBlobs(pip, Rect{0, 0, m.pipWidth, m.pipHeight});
  EXPECT_EQ(blobs.size(), 1u) << "a suit symbol is one connected shape";
  return blobs.empty() ? Blob{} : blobs[0];
}

struct PipCount {
  int upper;   // upright, above the middle row
  int middle;  // upright, centred on the middle row
  int lower;   // turned, below the middle row
};

TEST(CardRendererTest, AcesToTensShowTheirPipsWithTheLowerHalfTurned) {
  // Each row is indexed by rank and adds up to rank + 1 pips: the Seven, at index 6, has 3 + 2 +
  // 2.
  const PipCount expected[10] = {
      {0, 1, 0},  // Ace: one centred pip
      {1, 0, 1}, {1, 1, 1}, {2, 0, 2}, {2, 1, 2},
      {2, 2, 2},  // Six: the middle side pips stay upright
      {3, 2, 2}, {3, 2, 3}, {4, 1, 4}, {5, 0, 5},
  };
  SelectCardSize(80);
  const CardMeasures& m = CurrentCardMeasures();
  const int middleRow = m.height / 2;
  for (int suit = 0; suit < 4; ++suit) {
    const Blob upright = ReferencePip(suit, false);
    const Blob turned = ReferencePip(suit, true);
    const bool symmetric = upright.shape == turned.shape;  // a diamond reads the same both ways
    for (int rank = 0; rank <= 9; ++rank) {
      if (rank == 0 && suit == Spades) continue;  // the decorated ace, below
      SCOPED_TRACE(testing::Message() << "rank " << rank << " suit " << suit);
      const auto face = FaceFor(80, FaceKey(rank, suit));
      PipCount counted{0, 0, 0};
      // Searching only the picture frame leaves out the rank and suit in the corners, which would
      // otherwise count as ink.
      for (const Blob& blob : InkBlobs(*face, m.pictureFrame)) {
        const bool isUpright = blob.shape == upright.shape;
        const bool isTurned = blob.shape == turned.shape;
        ASSERT_TRUE(isUpright || isTurned) << "only whole pips inside the picture frame";
        // Twice the centre avoids half pixels. Ink on rows 123 to 175 has top 123 and bottom 176,
        // giving 298, which is exactly twice the middle row 149 at size 80.
        const int centreTwice = blob.bounds.top + blob.bounds.bottom - 1;
        // Allows two rows either way, since the ink need not fill the pip's place evenly.
        if (std::abs(centreTwice - 2 * middleRow) <= 4) {
          EXPECT_TRUE(isUpright);
          ++counted.middle;
        } else if (centreTwice < 2 * middleRow) {
          EXPECT_TRUE(isUpright) << "upper pips stand upright";
          ++counted.upper;
        } else {
          // Where upright and turned look the same, the second check would fail for a correct pip,
          // so it is dropped for a symmetric suit.
          EXPECT_TRUE(isTurned && (symmetric || !isUpright)) << "lower pips are turned";
          ++counted.lower;
        }
      }
      EXPECT_EQ(counted.upper, expected[rank].upper);
      EXPECT_EQ(counted.middle, expected[rank].middle);
      EXPECT_EQ(counted.lower, expected[rank].lower);
    }
  }
}

TEST(CardRendererTest, PipsLieAtTheirColumnsAndRows) {
  for (const int size : {1, 37, 80}) {
    SelectCardSize(size);
    const CardMeasures& m = CurrentCardMeasures();
    const int w = m.width, h = m.height, pw = m.pipWidth, ph = m.pipHeight;
    const int frameLeft = m.pictureFrame.left, frameTop = m.pictureFrame.top;
    // The side columns start one pixel inside the frame and mirror each other. At size 80, left is
    // 33 and right is 213 - 45 - 33 = 135, which again leaves 33 pixels; the centre column starts
    // at 106 - 22 = 84.
    const int left = frameLeft + 1, right = w - pw - (frameLeft + 1), centre = w / 2 - pw / 2;
    const int q = (h - 2 * frameTop) / 4;
    // Rows in the lower half are found by mirroring: at size 80 the top row starts at 29 and the
    // bottom row at 299 - 29 - 53 = 217.
    const int top = frameTop, bottom = h - frameTop - ph;
    const int upper = CentreIn(ph, frameTop + q, frameTop + 2 * q - 1), lower = h - upper - ph;
    const int upperMiddle = CentreIn(ph, frameTop, upper + ph - 1);
    const int lowerMiddle = h - upperMiddle - ph;
    // At size 80 the middle pip starts at 149 - 26 = 123, the one a third of the way down at 99 -
    // 26 = 73, and its mirror image at 299 - 73 - 53 = 173.
    const int middle = h / 2 - ph / 2, third = h / 3 - ph / 2, lowerThird = h - third - ph;
    const std::vector<Point> corners = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    // The first list is taken by value, so the shared lists such as corners stay unchanged for the
    // ranks that follow.
    auto with = [](std::vector<Point> a, const std::vector<Point>& b) {
      a.insert(a.end(), b.begin(), b.end());
      return a;
    };
    const std::vector<Point> sides = {{left, middle}, {right, middle}};
    const std::vector<Point> nineTen = {{left, upper}, {right, upper}, {left, lower}, {right, lower}};
    const std::vector<Point> places[10] = {
        {{centre, middle}},
        {{centre, top}, {centre, bottom}},
        {{centre, top}, {centre, bottom}, {centre, middle}},
        corners,
        with(corners, {{centre, middle}}),
        with(corners, sides),
        with(with(corners, sides), {{centre, third}}),
        with(with(corners, sides), {{centre, third}, {centre, lowerThird}}),
        with(with(corners, nineTen), {{centre, middle}}),
        with(with(corners, nineTen), {{centre, upperMiddle}, {centre, lowerMiddle}}),
    };
    for (int rank = 0; rank <= 9; ++rank) {
      SCOPED_TRACE(testing::Message() << "size " << size << " rank " << rank);
      const auto face = FaceFor(size, FaceKey(rank, Diamonds));
      std::vector<Rect> expected;
      for (const Point p : places[rank]) expected.push_back(RectFromExtent(p.x, p.y, pw, ph));
      // Every pip's ink lies inside the place of exactly one pip of the list, and every
      // place of the list holds ink.
      std::vector<int> inked(expected.size(), 0);
      for (const Blob& blob : InkBlobs(*face, m.pictureFrame)) {
        // Counts the places that enclose the whole patch. The checks ask for at least one place
        // per patch and at least one patch per place, so a pip that breaks into pieces at a small
        // size still passes.
        int holders = 0;
        for (std::size_t k = 0; k < expected.size(); ++k) {
          const Rect& r = expected[k];
          if (blob.bounds.left >= r.left && blob.bounds.right <= r.right &&
              blob.bounds.top >= r.top && blob.bounds.bottom <= r.bottom) {
            ++holders;
            ++inked[k];
          }
        }
        EXPECT_GE(holders, 1) << "ink outside every pip place";
      }
      for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_GE(inked[k], 1) << "place " << k;
    }
  }
}

// The pixels of face inside r equal those of picture stretched to r's size.
void ExpectStretchedPicture(const Bitmap& face, const Rect& r, int pictureId) {
  const auto picture = LoadResourceBitmap(pictureId);
  ASSERT_NE(picture, nullptr) << pictureId;
  Bitmap expected(r.right - r.left, r.bottom - r.top);
  DeviceContext dc(expected);
  dc.StretchBitmap(Rect{0, 0, expected.Width(), expected.Height()}, *picture);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      ASSERT_EQ(face.PixelAt(x, y), expected.PixelAt(x - r.left, y - r.top)) << x << "," << y;
    }
  }
}

TEST(CardRendererTest, AceOfSpadesShowsItsPictureFillingTheFrame) {
  for (const int size : {1, 80}) {
    SelectCardSize(size);
    const auto face = FaceFor(size, FaceKey(Ace, Spades));
    const CardMeasures& m = CurrentCardMeasures();
    // Halving the card and the frame separately gives 106 - 74 = 32 at size 80, and 149 - 120 = 29
    // downwards. This is the corner of the picture frame.
    const int x = (m.width >> 1) - (m.frameWidth >> 1);
    const int y = (m.height >> 1) - (m.frameHeight >> 1);
    ExpectStretchedPicture(*face, RectFromExtent(x, y, m.frameWidth, m.frameHeight), 8300);
  }
}

TEST(CardRendererTest, CourtCardsShowTheirPortraitInsideOneBluePixel) {
  SelectCardSize(80);
  const CardMeasures& m = CurrentCardMeasures();
  // One pixel less on each side makes room for the blue line. At size 80 the portrait covers
  // columns 33 to 179, and the line runs at 32 and 180, the outermost columns of the frame.
  const int pw = m.frameWidth - 2;
  const int ph = m.frameHeight - 2;
  const int x = (m.width >> 1) - (pw >> 1);
  const int y = (m.height >> 1) - (ph >> 1);
  for (int rank = 10; rank <= 12; ++rank) {
    for (int suit = 0; suit < 4; ++suit) {
      SCOPED_TRACE(testing::Message() << "rank " << rank << " suit " << suit);
      const auto face = FaceFor(80, FaceKey(rank, suit));
      // The portraits are numbered by rank and then by suit, four to a rank: rank 11 with suit 2
      // gives 8378 + 4 + 2 = 8384.
      ExpectStretchedPicture(*face, RectFromExtent(x, y, pw, ph), 8378 + (rank - 10) * 4 + suit);
      for (int i = x - 1; i <= x + pw; ++i) {
        ASSERT_EQ(face->PixelAt(i, y - 1), Blue);
        ASSERT_EQ(face->PixelAt(i, y + ph), Blue);
      }
      for (int j = y - 1; j <= y + ph; ++j) {
        ASSERT_EQ(face->PixelAt(x - 1, j), Blue);
        ASSERT_EQ(face->PixelAt(x + pw, j), Blue);
      }
      // One pixel further out the card is white again, so the line is no thicker than one pixel.
      EXPECT_EQ(face->PixelAt(x - 2, y + ph / 2), White);
    }
  }
}

TEST(CardRendererTest, CornerIndicesUseTheGlyphsOfTheSuitColour) {
  SelectCardSize(80);
  const CardMeasures& m = CurrentCardMeasures();
  // Covers the rank glyph and the suit symbol below it. The depth is measured from the top of the
  // card, so the top margin is taken off again: 46 + 24 - 9 = 61 rows at size 80.
  const Rect topLeft = RectFromExtent(m.cornerX, m.cornerY, m.indexWidth,
                                      m.indexDepth + m.suitHeight - m.cornerY);
  const Rect bottomRight =
      RectFromExtent(m.width - m.cornerX - m.indexWidth, m.height - m.indexDepth - m.suitHeight,
                     m.indexWidth, m.indexDepth + m.suitHeight - m.cornerY);
  for (int suit = 0; suit < 4; ++suit) {
    for (const int rank : {0, 9, 12}) {
      SCOPED_TRACE(testing::Message() << "rank " << rank << " suit " << suit);
      const auto face = FaceFor(80, FaceKey(rank, suit));
      ExpectStretchedPicture(*face, RectFromExtent(m.cornerX, m.cornerY, m.indexWidth, m.indexHeight),
                             (suit == Diamonds || suit == Hearts ? 8321 : 8301) + rank);
      for (const Rect& r : {topLeft, bottomRight}) {
        int red = 0;
        int dark = 0;
        for (int y = r.top; y < r.bottom; ++y) {
          for (int x = r.left; x < r.right; ++x) {
            const Colour c = face->PixelAt(x, y);
            // Red has to exceed green by more than 60, so greys and near-whites at the edges of a
            // glyph count for neither colour. A corner must hold enough of its own colour and none
            // of the other.
            if (RedOf(c) > GreenOf(c) + 60) ++red;
            if (RedOf(c) < 100 && GreenOf(c) < 100) ++dark;
          }
        }
        if (suit == Diamonds || suit == Hearts) {
          EXPECT_GT(red, 20);
          EXPECT_EQ(dark, 0);
        } else {
          EXPECT_GT(dark, 20);
          EXPECT_EQ(red, 0);
        }
      }
    }
  }
}

TEST(CardRendererTest, KeysThatAreNoCardOfThePackGiveABlankFace) {
  SelectCardSize(80);
  // None of these keys names a card of the four suits, yet each gives a full-size card with
  // outline and corners but an empty middle. The points checked are the middle of the top edge,
  // 213 div 2 = 106, and the centre, 299 div 2 = 149.
  for (const int key : {0, -17, FaceKey(JokerRank, Spades), 0x50, 16, 0x7FFF}) {
    const auto face = FaceFor(80, key);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Width(), 213);
    EXPECT_EQ(face->PixelAt(0, 0), Black);
    EXPECT_EQ(face->PixelAt(106, 0), Grey);
    EXPECT_EQ(face->PixelAt(106, 149), White);
  }
}

TEST(CardRendererTest, HelpersAnswerCalmlyForNoBitmapAndRestoreTheContext) {
  EXPECT_EQ(BitmapWidth(nullptr), 0);
  EXPECT_EQ(BitmapHeight(nullptr), 0);
  EXPECT_EQ(RotatedBitmap(nullptr), nullptr);
  Bitmap target(10, 10);
  DeviceContext dc(target);
  BlitBitmap(dc, nullptr, 0, 0, RasterOp::Copy);
  StretchBitmap(dc, 0, 0, nullptr, 5, 5);
  // Both calls without a bitmap must leave the target as it was created, which is black.
  EXPECT_EQ(target.PixelAt(0, 0), Black);

  const auto glyph = LoadResourceBitmap(8301);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(BitmapWidth(glyph.get()), glyph->Width());
  const auto turned = RotatedBitmap(glyph.get());
  EXPECT_EQ(turned->Format(), glyph->Format());
  // The picture is turned by half a circle, so its first pixel is the last of the source.
  EXPECT_EQ(turned->PixelAt(0, 0), glyph->PixelAt(glyph->Width() - 1, glyph->Height() - 1));

  // A pen and a brush other than those passed to DrawRoundedCard, so that a context not put back
  // as it was would be noticed.
  dc.SelectPen(SolidPen(Blue));
  dc.SelectBrush(HollowBrush());
  DrawRoundedCard(dc, BlackPen(), WhiteBrush(), 10, 10);
  EXPECT_EQ(dc.SelectedPen(), SolidPen(Blue));
  EXPECT_EQ(dc.SelectedBrush(), HollowBrush());
  EXPECT_EQ(target.PixelAt(5, 5), White);
  // The card has just made this area white, and 255 & v is v, so the result shows the glyph
  // itself.
  BlitBitmap(dc, glyph.get(), 0, 0, RasterOp::And);
  EXPECT_EQ(target.PixelAt(5, 5), glyph->PixelAt(5, 5)) << "white ANDed with the glyph";
}

}  // namespace
}  // namespace kelto
