/*
 * Checks the drawing layer pixel by pixel: colours, raster copies, outlined figures, BMP loading,
 * shrinking, image-backed contexts and text. Most tests build a small bitmap, draw through a
 * DeviceContext bound to it and read the bitmap back, so the context works on the bitmap's own
 * pixels. BMP input is assembled in memory by MakeBmp and then patched for odd or damaged files.
 * Shrinking is measured against a plain reference calculation as well as against 32-bit and turned
 * copies. Text depends on a QGuiApplication, which a global test environment creates before the
 * tests run and destroys after them.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_qt.h"

namespace kelto {
namespace {

// Stores the low 16 bits of v with the low byte first, as BMP headers need; higher bits are
// dropped. Both at and at + 1 must lie inside b.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Two halves, the low one first, so 0x01020304 is stored as 04 03 02 01.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A bottom-up BMP file of the given depth (1 or 24). For 1 bit, ink(x, y) picks palette
// entry 0 (ink) or 1 (paper); for 24 bits colourAt(x, y) gives the pixel.
std::vector<std::uint8_t> MakeBmp(std::int32_t width, std::int32_t height, int bits, Colour ink,
                                  Colour paper, const std::function<bool(int, int)>& isInk,
                                  const std::function<Colour(int, int)>& colourAt = {}) {
  // A two-colour file carries two palette entries of four bytes each; a 24-bit file has none.
  const std::uint32_t paletteSize = bits == 1 ? 8 : 0;
  // Rows are padded to a multiple of four bytes. Thirteen 1-bit pixels give (13 + 31) / 32 * 4 = 4
  // bytes, and five 24-bit pixels need 15 bytes but take 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
  // The file header takes 14 bytes and the info header 40, so pixels begin at 54, or at 62 behind
  // a palette.
  const std::uint32_t offBits = 14 + 40 + paletteSize;
  // Zero-filled, so header fields not written below, the fourth byte of each palette entry and the
  // row padding are all zero.
  std::vector<std::uint8_t> b(offBits + stride * static_cast<std::uint32_t>(height), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, offBits);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint32_t>(bits));
  Put32(b, 34, stride * static_cast<std::uint32_t>(height));
  if (bits == 1) {
    Put32(b, 46, 2);
    const Colour palette[2] = {ink, paper};
    for (int i = 0; i < 2; ++i) {
      // Palette entries store blue, green, red and a spare byte, starting right after the headers
      // at 54.
      b[54 + 4 * i] = BlueOf(palette[i]);
      b[55 + 4 * i] = GreenOf(palette[i]);
      b[56 + 4 * i] = RedOf(palette[i]);
    }
  }
  for (int y = 0; y < height; ++y) {
    // The bottom row comes first in the file. With a height of 3, y = 2 lands at offBits and y = 0
    // two strides later.
    const std::size_t row = offBits + stride * static_cast<std::uint32_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      if (bits == 1) {
        // A set bit selects palette entry 1, the paper, and the leftmost pixel is the highest bit.
        // Pixel x = 9 is bit 0x40 of the row's second byte. isInk is called only for 1 bit and
        // colourAt only for 24, so the other one may be empty.
        if (!isInk(x, y)) b[row + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      } else {
        const Colour c = colourAt(x, y);
        b[row + 3 * x] = BlueOf(c);
        b[row + 3 * x + 1] = GreenOf(c);
        b[row + 3 * x + 2] = RedOf(c);
      }
    }
  }
  return b;
}

constexpr Colour Red = Rgb(186, 22, 18);
constexpr Colour White = Rgb(255, 255, 255);
constexpr Colour Black = Rgb(0, 0, 0);
constexpr Colour Grey = Rgb(128, 128, 128);

TEST(GraphicsTest, ColoursKeepTheirChannelsAndPaletteColoursDrawAsTheirRgb) {
  // Red sits in the lowest byte and blue in the third, the order of a Windows COLORREF and the
  // reverse of Qt's QRgb.
  EXPECT_EQ(Rgb(1, 2, 3), 0x030201u);
  EXPECT_EQ(RgbOf(PaletteRgb(63, 127, 63)), Rgb(63, 127, 63));
  Bitmap bitmap(3, 1);
  DeviceContext dc(bitmap);
  dc.FillRect(Rect{0, 0, 3, 1}, SolidBrush(PaletteRgb(63, 127, 63)));
  EXPECT_EQ(bitmap.PixelAt(1, 0), Rgb(63, 127, 63));
}

TEST(GraphicsTest, NewBitmapsAreBlackAndEmptySizesGiveEmptyBitmaps) {
  Bitmap bitmap(4, 3);
  EXPECT_EQ(bitmap.Width(), 4);
  EXPECT_EQ(bitmap.Height(), 3);
  EXPECT_EQ(bitmap.Format(), BitmapFormat::Rgb32);
  EXPECT_EQ(bitmap.PixelAt(3, 2), Black);
  // A zero or negative size becomes 0 by 0 instead of failing, and drawing into it or reading from
  // it must still work.
  Bitmap empty(0, -5);
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.Height(), 0);
  DeviceContext dc(empty);  // drawing into nothing is harmless
  dc.FillRect(Rect{0, 0, 10, 10}, WhiteBrush());
  dc.RoundRect(Rect{0, 0, 10, 10}, 3, 3);
  EXPECT_EQ(empty.PixelAt(0, 0), 0u);
}

// One raster operation with a uniform destination and source, and the colour that must result
// where they meet.
struct RopCase {
  RasterOp rop;
  Colour destination;
  Colour source;
  Colour expected;
};

TEST(GraphicsTest, CopiesCombineExactlyWithCopyAndOr) {
  // And works bit by bit in each channel: 0x3C & 0x0F is 0x0C. Masked drawing rests on the pairs
  // with black and white: And with a mask keeps the table under white and clears it under black,
  // then Or lays the picture into the cleared black.
  const RopCase cases[] = {
      {RasterOp::Copy, Rgb(10, 20, 30), Rgb(200, 100, 50), Rgb(200, 100, 50)},
      {RasterOp::And, Rgb(0x3C, 0xF0, 0xFF), Rgb(0x0F, 0x3C, 0x00), Rgb(0x0C, 0x30, 0x00)},
      {RasterOp::And, Rgb(63, 127, 63), White, Rgb(63, 127, 63)},  // table kept outside a mask
      {RasterOp::And, Rgb(63, 127, 63), Black, Black},             // cleared under a card
      {RasterOp::Or, Rgb(0x30, 0x0F, 0x00), Rgb(0x0C, 0xF0, 0x81), Rgb(0x3C, 0xFF, 0x81)},
      {RasterOp::Or, Black, Rgb(186, 22, 18), Rgb(186, 22, 18)},
  };
  for (const RopCase& c : cases) {
    Bitmap target(4, 4);
    Bitmap source(2, 2);
    DeviceContext dst(target);
    DeviceContext src(source);
    dst.FillRect(Rect{0, 0, 4, 4}, SolidBrush(c.destination));
    src.FillRect(Rect{0, 0, 2, 2}, SolidBrush(c.source));
    // Covers (1, 1) to (2, 2), so both corners of the copy are read back, and (0, 0) and (3, 2)
    // just outside it must keep the destination colour.
    dst.Copy(1, 1, 2, 2, src, 0, 0, c.rop);
    EXPECT_EQ(target.PixelAt(1, 1), c.expected) << static_cast<int>(c.rop);
    EXPECT_EQ(target.PixelAt(2, 2), c.expected);
    EXPECT_EQ(target.PixelAt(0, 0), c.destination) << "outside the copied area";
    EXPECT_EQ(target.PixelAt(3, 2), c.destination);
    // The same through the bitmap form, and its alpha byte stays opaque for Qt.
    Bitmap again(4, 4);
    DeviceContext dc(again);
    dc.FillRect(Rect{0, 0, 4, 4}, SolidBrush(c.destination));
    dc.CopyBitmap(1, 1, source, c.rop);
    EXPECT_EQ(again.PixelAt(2, 1), c.expected);
    // Combining whole pixels could clear the alpha byte too, and Qt would then see transparent
    // pixels.
    EXPECT_EQ(qAlpha(ImageOf(again).pixel(2, 1)), 255);
  }
}

TEST(GraphicsTest, CopiesAreClippedAtBothEnds) {
  Bitmap target(5, 5);
  Bitmap source(3, 3);
  DeviceContext src(source);
  src.FillRect(Rect{0, 0, 3, 3}, WhiteBrush());
  src.SetPixel(2, 2, Red);
  DeviceContext dst(target);
  dst.CopyBitmap(-2, -2, source);  // only the source's bottom-right pixel lands, at (0, 0)
  EXPECT_EQ(target.PixelAt(0, 0), Red);
  EXPECT_EQ(target.PixelAt(1, 0), Black);
  // Only the source's (0, 0) fits on the target, at its last pixel.
  dst.CopyBitmap(4, 4, 3, 3, source, 0, 0);
  EXPECT_EQ(target.PixelAt(4, 4), White);
  // From (1, 2) the source has just two pixels left, which land at (0, 2) and (1, 2); the second
  // is the red one from (2, 2). The rest of the 3 x 3 area leaves the target alone.
  dst.CopyBitmap(0, 2, 3, 3, source, 1, 2);  // a source area running past its edge
  EXPECT_EQ(target.PixelAt(1, 2), Red);
  EXPECT_EQ(target.PixelAt(0, 3), Black);
}

TEST(GraphicsTest, OverlappingCopyWithinOneImageActsAsIfCopiedAtOnce) {
  Bitmap bitmap(6, 1);
  DeviceContext dc(bitmap);
  for (int x = 0; x < 6; ++x) dc.SetPixel(x, 0, Rgb(static_cast<std::uint8_t>(x * 10), 0, 0));
  // Source and target are the same image, one pixel apart. A plain left-to-right loop would read
  // pixels it had just written and spread the first value, 0, along the row; the last value, 50,
  // is overwritten.
  dc.Copy(1, 0, 5, 1, dc, 0, 0);
  const Colour expected[] = {Rgb(0, 0, 0),  Rgb(0, 0, 0),  Rgb(10, 0, 0),
                             Rgb(20, 0, 0), Rgb(30, 0, 0), Rgb(40, 0, 0)};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(bitmap.PixelAt(x, 0), expected[x]) << x;
}

// Every direction of overlap, for each way of combining, wide enough that rows are
// combined several pixels at a time with a remainder: the result must match combining
// with a snapshot of the image taken before the copy.
TEST(GraphicsTest, OverlappingCopiesInEveryDirectionCombineWithTheSourceAsItWas) {
  constexpr std::int32_t W = 13;
  constexpr std::int32_t H = 9;
  // A fixed pattern in which neighbouring pixels differ, so a copy off by one shows. The casts
  // keep the low byte of each product.
  auto original = [](std::int32_t x, std::int32_t y) {
    return Rgb(static_cast<std::uint8_t>(x * 19 + y * 7), static_cast<std::uint8_t>(x * y + 3),
               static_cast<std::uint8_t>(0xA5 ^ (x * 11 + y * 29)));
  };
  for (const RasterOp rop : {RasterOp::Copy, RasterOp::And, RasterOp::Or}) {
    for (std::int32_t dy = -2; dy <= 2; ++dy) {
      for (std::int32_t dx = -5; dx <= 5; ++dx) {
        Bitmap bitmap(W, H);
        DeviceContext dc(bitmap);
        for (std::int32_t y = 0; y < H; ++y) {
          for (std::int32_t x = 0; x < W; ++x) dc.SetPixel(x, y, original(x, y));
        }
        // The source area lies wholly inside the bitmap, but a shift of 5 moves its right edge to
        // 17, past the width of 13, and a shift of -5 its left edge to -4. Clipping is thus tested
        // together with overlap.
        const std::int32_t sx = 1, sy = 2, w = 11, h = 5;
        dc.Copy(sx + dx, sy + dy, w, h, dc, sx, sy, rop);
        for (std::int32_t y = 0; y < H; ++y) {
          for (std::int32_t x = 0; x < W; ++x) {
            Colour expected = original(x, y);
            // Traces a target pixel back to where it came from. Only pixels whose origin lies in
            // the source area are expected to change.
            const std::int32_t fx = x - dx, fy = y - dy;
            if (fx >= sx && fx < sx + w && fy >= sy && fy < sy + h) {
              const Colour from = original(fx, fy);
              expected = rop == RasterOp::Copy  ? from
                         : rop == RasterOp::And ? (expected & from)
                                                : (expected | from);
            }
            ASSERT_EQ(bitmap.PixelAt(x, y), expected)
                << "rop " << static_cast<int>(rop) << " offset " << dx << "," << dy << " at " << x
                << "," << y;
          }
        }
      }
    }
  }
}

TEST(GraphicsTest, RectangleCoversItsBoundsWithRightAndBottomExclusive) {
  Bitmap bitmap(12, 12);
  DeviceContext dc(bitmap);
  dc.SelectPen(SolidPen(Grey));
  dc.SelectBrush(WhiteBrush());
  // The right and bottom edges are not drawn on: the figure ends at column 9 and row 7, and the
  // pen runs inside those bounds.
  dc.Rectangle(Rect{2, 3, 10, 8});
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x < 10 && y >= 3 && y < 8;
      const bool edge = inside && (x == 2 || x == 9 || y == 3 || y == 7);
      const Colour expected = !inside ? Black : edge ? Grey : White;
      ASSERT_EQ(bitmap.PixelAt(x, y), expected) << x << "," << y;
    }
  }
}

TEST(GraphicsTest, SelectAnswersThePreviousObjectsAndDefaultsAreBlackPenWhiteBrush) {
  Bitmap bitmap(1, 1);
  DeviceContext dc(bitmap);
  EXPECT_EQ(dc.SelectedPen(), BlackPen());
  EXPECT_EQ(dc.SelectedBrush(), WhiteBrush());
  // Selecting returns what was selected before, so a caller can put it back. Pens and brushes
  // compare by value: the SolidPen(Red, 3) made afresh below equals the one selected here.
  EXPECT_EQ(dc.SelectPen(SolidPen(Red, 3)), BlackPen());
  EXPECT_EQ(dc.SelectPen(BlackPen()), SolidPen(Red, 3));
  EXPECT_EQ(dc.SelectBrush(HollowBrush()), WhiteBrush());
  EXPECT_EQ(dc.SelectBrush(BlackBrush()), HollowBrush());
}

// Which pixels of a bitmap differ from a background colour.
std::vector<bool> Coverage(const Bitmap& bitmap, Colour background, bool equal) {
  std::vector<bool> cover;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      // With equal true this marks the pixels that have the colour, with false those that do not.
      // That lets a black figure on white and a light figure on black give the same vector, stored
      // row by row so that (x, y) is at y * width + x.
      cover.push_back((bitmap.PixelAt(x, y) == background) == equal);
    }
  }
  return cover;
}

struct FigureCase {
  std::int32_t width;
  std::int32_t height;
  std::int32_t ellipse;  // corner ellipse; -1 for a full ellipse
};

TEST(GraphicsTest, MaskAndFilledOutlineCoverTheSamePixelsSymmetrically) {
  // Besides card-like sizes there are a corner ellipse larger than the figure (30 on 12 x 9),
  // square corners (0), a single pixel, and full ellipses with odd and even sides.
  const FigureCase cases[] = {{55, 77, 6}, {57, 81, 6}, {133, 187, 14}, {213, 299, 23},
                              {12, 9, 30}, {8, 8, -1},  {9, 13, -1},    {40, 25, -1},
                              {3, 3, 2},   {1, 1, 1},   {71, 96, 0}};
  for (const FigureCase& c : cases) {
    const Rect r{1, 1, 1 + c.width, 1 + c.height};  // one pixel of margin all round
    auto draw = [&](DeviceContext& dc) {
      if (c.ellipse < 0) {
        dc.Ellipse(r);
      } else {
        dc.RoundRect(r, c.ellipse, c.ellipse);
      }
    };
    Bitmap mask(c.width + 2, c.height + 2);
    DeviceContext maskDc(mask);
    // New bitmaps are black, so the mask needs a white ground for its black figure, while the
    // face, drawn in grey and white, can use the black ground as it is.
    maskDc.FillRect(Rect{0, 0, c.width + 2, c.height + 2}, WhiteBrush());
    maskDc.SelectPen(BlackPen());
    maskDc.SelectBrush(BlackBrush());
    draw(maskDc);
    Bitmap face(c.width + 2, c.height + 2);
    DeviceContext faceDc(face);
    faceDc.SelectPen(SolidPen(Grey));
    faceDc.SelectBrush(WhiteBrush());
    draw(faceDc);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " e" << c.ellipse);
    const std::vector<bool> maskCover = Coverage(mask, Black, true);
    // Cards are drawn by clearing with a mask and adding the face, so a pixel in only one of the
    // two would show as a fringe.
    ASSERT_EQ(maskCover, Coverage(face, Black, false));
    // Mirror-symmetric both ways, never outside its bounds, and the middle row and
    // column reach the bounds' edges.
    const int w = c.width + 2;
    const int h = c.height + 2;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool in = maskCover[static_cast<std::size_t>(y * w + x)];
        ASSERT_EQ(in, maskCover[static_cast<std::size_t>(y * w + (w - 1 - x))]);
        ASSERT_EQ(in, maskCover[static_cast<std::size_t>((h - 1 - y) * w + x)]);
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
          ASSERT_FALSE(in) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(mask.PixelAt(1, 1 + c.height / 2), Black);
    EXPECT_EQ(mask.PixelAt(c.width, 1 + c.height / 2), Black);
    EXPECT_EQ(mask.PixelAt(1 + c.width / 2, c.height), Black);
    // The outline is one pixel wide: grey exactly where a neighbour lies outside.
    for (int y = 1; y < h - 1; ++y) {
      for (int x = 1; x < w - 1; ++x) {
        if (!maskCover[static_cast<std::size_t>(y * w + x)]) continue;
        // The loops skip the margin, so the four neighbours exist. Only horizontal and vertical
        // neighbours count; a pixel that touches the outside just by a corner is filled white.
        const bool edge = !maskCover[static_cast<std::size_t>(y * w + x - 1)] ||
                          !maskCover[static_cast<std::size_t>(y * w + x + 1)] ||
                          !maskCover[static_cast<std::size_t>((y - 1) * w + x)] ||
                          !maskCover[static_cast<std::size_t>((y + 1) * w + x)];
        ASSERT_EQ(face.PixelAt(x, y), edge ? Grey : White) << x << "," << y;
      }
    }
  }
}

TEST(GraphicsTest, RoundedCornersAreCutAndAWidePenStaysInsideTheFigure) {
  Bitmap card(213, 299);
  DeviceContext dc(card);
  dc.SelectPen(SolidPen(Grey));
  dc.RoundRect(Rect{0, 0, 213, 299}, 23, 23);
  // The four corner pixels and one just inside the curve, (3, 1), must stay black, the colour of a
  // new bitmap.
  for (const Point p : {Point{0, 0}, Point{212, 0}, Point{0, 298}, Point{212, 298}, Point{3, 1}}) {
    EXPECT_EQ(card.PixelAt(p.x, p.y), Black) << p.x << "," << p.y;
  }
  EXPECT_EQ(card.PixelAt(106, 0), Grey);
  EXPECT_EQ(card.PixelAt(0, 149), Grey);
  EXPECT_EQ(card.PixelAt(106, 149), White);

  Bitmap ring(30, 30);
  DeviceContext ringDc(ring);
  ringDc.SelectPen(SolidPen(Rgb(0, 255, 0), 3));
  ringDc.SelectBrush(HollowBrush());
  ringDc.Ellipse(Rect{0, 0, 30, 30});
  // A pen three wide fills columns 0 to 2 on the middle row, growing inwards from the bounds.
  // Column 3 is already inside and keeps the background under a hollow brush.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(ring.PixelAt(x, 15), Rgb(0, 255, 0)) << x;
  EXPECT_EQ(ring.PixelAt(3, 15), Black);
  EXPECT_EQ(ring.PixelAt(15, 15), Black) << "a hollow brush leaves the inside alone";
  EXPECT_EQ(ring.PixelAt(29, 15), Rgb(0, 255, 0));
}

TEST(GraphicsTest, LoadsTwoColourAnd24BitBitmapsInTheirOwnFormats) {
  // Thirteen pixels span two bytes of a row, so bit order and the unused bits of the second byte
  // both matter.
  const auto mono = LoadBmp(MakeBmp(13, 7, 1, Red, White, [](int x, int y) { return x == y; }));
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->Format(), BitmapFormat::Mono);
  EXPECT_EQ(mono->Width(), 13);
  EXPECT_EQ(mono->Height(), 7);
  EXPECT_EQ(mono->PixelAt(3, 3), Red);
  EXPECT_EQ(mono->PixelAt(4, 3), White);

  // Each channel depends on one axis only, so swapped axes, rows or channels would show: (4, 2) is
  // 4 x 50, 2 x 100 and 7.
  const auto rgb = LoadBmp(MakeBmp(5, 3, 24, 0, 0, {}, [](int x, int y) {
    return Rgb(static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7);
  }));
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->Format(), BitmapFormat::Rgb24);
  EXPECT_EQ(rgb->PixelAt(4, 2), Rgb(200, 200, 7));
  EXPECT_EQ(rgb->PixelAt(0, 0), Rgb(0, 0, 7));

  // Drawn as RGB32 wherever they are copied.
  Bitmap target(13, 7);
  DeviceContext dc(target);
  dc.CopyBitmap(0, 0, *mono);
  // The red diagonal runs x == y, so (6, 6) is ink and (0, 6) paper after the copy into the 32-bit
  // target.
  EXPECT_EQ(target.PixelAt(6, 6), Red);
  EXPECT_EQ(target.PixelAt(0, 6), White);
}

TEST(GraphicsTest, LoadsPalettedAndTopDownBitmapsAsRgb32) {
  QImage paletted(5, 3, QImage::Format_Indexed8);
  paletted.setColorTable({qRgb(63, 127, 63), qRgb(10, 20, 30), qRgb(255, 255, 0)});
  paletted.fill(0);
  paletted.setPixel(4, 2, 2);
  QByteArray file;
  QBuffer buffer(&file);
  // The buffer writes into file and must be open before save; file in turn has to outlive the span
  // passed to LoadBmp.
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(paletted.save(&buffer, "BMP"));
  const auto loaded = LoadBmp(std::span(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                        static_cast<std::size_t>(file.size())));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Format(), BitmapFormat::Rgb32);
  EXPECT_EQ(loaded->PixelAt(0, 0), Rgb(63, 127, 63));
  EXPECT_EQ(loaded->PixelAt(4, 2), Rgb(255, 255, 0));

  // A negative height stores the rows top first.
  std::vector<std::uint8_t> topDown = MakeBmp(
      2, 2, 24, 0, 0, {}, [](int, int y) { return y == 0 ? Rgb(200, 0, 0) : Rgb(0, 0, 200); });
  // The value -2 is stored as 0xFFFFFFFE. MakeBmp put the blue row y = 1 first in the file, and
  // read from the top that row becomes y = 0.
  Put32(topDown, 22, static_cast<std::uint32_t>(-2));
  const auto flipped = LoadBmp(topDown);
  ASSERT_NE(flipped, nullptr);
  EXPECT_EQ(flipped->Height(), 2);
  EXPECT_EQ(flipped->PixelAt(0, 0), Rgb(0, 0, 200));
  EXPECT_EQ(flipped->PixelAt(1, 1), Rgb(200, 0, 0));
}

TEST(GraphicsTest, RefusesDataThatIsNotACompleteBmp) {
  const std::vector<std::uint8_t> good =
      MakeBmp(16, 16, 24, 0, 0, {}, [](int, int) { return Rgb(1, 2, 3); });
  // The unpatched file must load, or the refusals below would prove nothing about the patches.
  ASSERT_NE(LoadBmp(good), nullptr);
  std::vector<std::vector<std::uint8_t>> bad;
  // The good file is 54 + 16 x 48 = 822 bytes, so a single missing byte leaves the last row
  // incomplete.
  bad.emplace_back(good.begin(), good.end() - 1);     // last byte cut off
  bad.emplace_back(good.begin(), good.begin() + 60);  // pixels missing
  bad.emplace_back(good.begin(), good.begin() + 20);  // header cut short
  bad.emplace_back();                                 // nothing
  // Changes one header field in a copy of the good file, as 32 bits when wide is set and as 16
  // otherwise, so each refusal has one cause.
  auto patched = [&](std::size_t at, std::uint32_t value, bool wide) {
    std::vector<std::uint8_t> b = good;
    if (wide) {
      Put32(b, at, value);
    } else {
      Put16(b, at, value);
    }
    return b;
  };
  bad.push_back(patched(0, 0x4D42 ^ 0x0101, false));  // not "BM"
  // Seventeen rows would need 816 bytes of pixels where 768 follow the headers.
  bad.push_back(patched(22, 17, true));               // taller than the data holds
  bad.push_back(patched(18, 0, true));                // no width
  bad.push_back(patched(10, 0x7FFFFFFF, true));       // pixels beyond the end
  bad.push_back(patched(28, 7, false));               // no such depth
  bad.push_back(patched(30, 4, true));                // embedded JPEG
  bad.push_back(patched(14, 0x10000, true));          // info header larger than the file
  bad.push_back(patched(14, 16, true));               // info header of no known size
  bad.push_back(patched(26, 2, false));               // two planes
  {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    bad.emplace_back(png.begin(), png.end());  // a good picture, but not a bitmap file
  }
  for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(LoadBmp(bad[i]), nullptr) << i;
  // A file that cannot be opened gives null, the same answer as bad data.
  EXPECT_EQ(LoadBmpFile("/nonexistent/picture.bmp"), nullptr);
  EXPECT_EQ(LoadResourceBitmap(1), nullptr);
}

TEST(GraphicsTest, PicturesLargerThanWhatIsHeldAreRefused) {
  // Complete two-colour files of any size: at most 8192 x 4096 pixels in all, and 32767 a
  // side, are held.
  const auto sized = [](std::uint32_t width, std::uint32_t height) {
    // Borrows the headers and palette of a tiny picture and then patches in the real size. The
    // added pixels are zero, which is palette entry 0, so no large picture has to be drawn.
    std::vector<std::uint8_t> b = MakeBmp(8, 1, 1, Red, White, [](int, int) { return true; });
    const std::uint32_t stride = (width + 31) / 32 * 4;
    b.resize(14 + 40 + 8 + stride * height, 0);
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 18, width);
    Put32(b, 22, height);
    Put32(b, 34, stride * height);
    return b;
  };
  // Exactly 8192 x 4096 = 33,554,432 pixels is still accepted, and 32767 x 1024 stays just below
  // it. One more row takes either over the total, while 32768 x 1 breaks the limit on a side with
  // very few pixels.
  const auto largest = LoadBmp(sized(8192, 4096));
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->Width(), 8192);
  EXPECT_NE(LoadBmp(sized(32767, 1024)), nullptr);
  EXPECT_EQ(LoadBmp(sized(8192, 4097)), nullptr);
  EXPECT_EQ(LoadBmp(sized(32767, 1025)), nullptr);
  EXPECT_EQ(LoadBmp(sized(32768, 1)), nullptr);
}

TEST(GraphicsTest, TurnedCopyMirrorsBothAxesAndKeepsTheFormat) {
  const auto glyph =
      LoadBmp(MakeBmp(9, 5, 1, Red, White, [](int x, int y) { return x < 2 && y == 0; }));
  ASSERT_NE(glyph, nullptr);
  const auto turned = TurnedCopy(*glyph);
  EXPECT_EQ(turned->Format(), BitmapFormat::Mono);
  ASSERT_EQ(turned->Width(), 9);
  ASSERT_EQ(turned->Height(), 5);
  // Pixel (x, y) comes from (8 - x, 4 - y). A width of nine does not fill whole bytes, so turning
  // a 1-bit row takes more than reversing its bytes and bits.
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 9; ++x) EXPECT_EQ(turned->PixelAt(x, y), glyph->PixelAt(8 - x, 4 - y));
  }
  // The ink was at the top left, so this fails if neither picture was turned or both are blank.
  EXPECT_EQ(turned->PixelAt(8, 4), Red);
}

TEST(GraphicsTest, ThinRedGlyphStretchedSmallKeepsRedTintedPixels) {
  // A two-pixel red stroke on white: point sampling would land on white or full red at
  // random; averaging gives pink-to-red pixels along the stroke, never grey.
  const auto glyph = LoadBmp(MakeBmp(64, 100, 1, Red, White, [](int x, int y) {
    return (x == 30 || x == 31) || (y >= 48 && y < 50);
  }));
  ASSERT_NE(glyph, nullptr);
  Bitmap target(8, 12);
  DeviceContext dc(target);
  dc.StretchBitmap(Rect{0, 0, 8, 12}, *glyph);
  int tinted = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Colour c = target.PixelAt(x, y);
      EXPECT_GE(RedOf(c), GreenOf(c));
      // Red's green and blue are 22 and 18, so mixtures with white differ by a few steps at most;
      // dividing by 8 allows for that.
      EXPECT_EQ(GreenOf(c) / 8, BlueOf(c) / 8) << "stays on the white-to-red line";
      // Each target pixel covers eight source columns, and the stroke fills two of those that make
      // up column 3. A quarter of red gives about 238 against 197 in green, well over the 20 asked
      // for.
      if (RedOf(c) > GreenOf(c) + 20) ++tinted;
    }
  }
  EXPECT_GE(tinted, 12) << "the stroke through every row survives";
  EXPECT_EQ(target.PixelAt(0, 0), White);
}

TEST(GraphicsTest, StretchFillsExactlyTheTargetRectangle) {
  const auto glyph = LoadBmp(MakeBmp(10, 10, 1, Black, White, [](int, int) { return true; }));
  ASSERT_NE(glyph, nullptr);
  Bitmap target(20, 20);
  DeviceContext dc(target);
  dc.FillRect(Rect{0, 0, 20, 20}, WhiteBrush());
  // Ten by ten pixels go into seven by five, so neither side divides evenly, yet no edge may fall
  // short of the rectangle or run past it.
  dc.StretchBitmap(Rect{3, 4, 3 + 7, 4 + 5}, *glyph);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x < 10 && y >= 4 && y < 9;
      ASSERT_EQ(target.PixelAt(x, y), inside ? Black : White) << x << "," << y;
    }
  }
}

TEST(GraphicsTest, ImageContextPresentsEachChangedAreaClipped) {
  QImage framebuffer(20, 10, QImage::Format_RGB32);
  framebuffer.fill(Qt::black);
  std::vector<Rect> presented;
  auto dc = MakeImageDeviceContext(framebuffer, [&](const Rect& r) { presented.push_back(r); });
  dc->FillRect(Rect{15, -5, 30, 4}, WhiteBrush());
  dc->SelectPen(NullPen());
  dc->SelectBrush(HollowBrush());
  dc->Rectangle(Rect{0, 0, 5, 5});  // draws nothing, so nothing is presented
  // Lies wholly to the right of the 20 pixels, so clipping leaves nothing and the callback is not
  // called.
  dc->FillRect(Rect{25, 0, 30, 5}, WhiteBrush());
  Bitmap card(4, 4);
  // Or with a new, black bitmap alters no pixel, yet its area is presented: what counts is the
  // area drawn on, clipped here from (-1, 8) to columns 0 to 2 and rows 8 and 9.
  dc->CopyBitmap(-1, 8, card, RasterOp::Or);
  ASSERT_EQ(presented.size(), 2u);
  EXPECT_EQ(presented[0], (Rect{15, 0, 20, 4}));
  EXPECT_EQ(presented[1], (Rect{0, 8, 3, 10}));
  EXPECT_EQ(framebuffer.pixel(19, 3), qRgb(255, 255, 255));
  EXPECT_EQ(framebuffer.pixel(14, 3), qRgb(0, 0, 0));
}

// Every byte of each image, its row padding too, from a small generator started at seed.
void FillWithNoise(std::uint32_t seed, std::initializer_list<QImage*> images) {
  for (QImage* image : images) {
    for (int y = 0; y < image->height(); ++y) {
      for (int i = 0; i < image->bytesPerLine(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // The seed runs on from image to image, so they differ from one another. Bits 16 to 23 are
        // taken because the low bits of such a generator repeat after short periods.
        image->scanLine(y)[i] = static_cast<std::uint8_t>(seed >> 16);
      }
    }
  }
}

// 24-bit and two-colour pictures are shrunk from their own pixels: exactly what shrinking a
// 32-bit copy gives, at sizes that take one, two and several source pixels into a target.
TEST(GraphicsTest, ShrinkingA24BitOrTwoColourPictureGivesThePixelsOfItsThirtyTwoBitCopy) {
  // A row of 165 pixels takes 495 bytes and one of padding, and a mono row of 67 leaves five bits
  // of its ninth byte unused; noise there must not leak into the averages.
  QImage packed(165, 269, QImage::Format_RGB888);
  QImage mono(67, 107, QImage::Format_Mono);
  mono.setColorTable({qRgb(186, 22, 18), qRgb(255, 255, 255)});
  FillWithNoise(12345, {&packed, &mono});
  for (const QImage& image : {packed, mono}) {
    const auto picture = BitmapFromImage(image);
    // If the picture had been turned into RGB32 on loading, both sides below would run the same
    // path and the comparison would be empty.
    ASSERT_NE(picture->Format(), BitmapFormat::Rgb32);
    const auto copy = BitmapFromImage(image.convertToFormat(QImage::Format_RGB32));
    // For the 24-bit picture these are 165 x 269, 147 x 239, 55 x 89 and 11 x 13: the same size, a
    // little smaller, a third, and many pixels into one.
    for (const Point size :
         {Point{image.width(), image.height()}, Point{image.width() - 18, image.height() - 30},
          Point{image.width() / 3, image.height() / 3}, Point{11, 13}}) {
      Bitmap a(size.x, size.y);
      Bitmap b(size.x, size.y);
      DeviceContext(a).StretchBitmap(Rect{0, 0, size.x, size.y}, *picture);
      DeviceContext(b).StretchBitmap(Rect{0, 0, size.x, size.y}, *copy);
      for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
          ASSERT_EQ(a.PixelAt(x, y), b.PixelAt(x, y))
              << image.format() << " " << size.x << " x " << size.y << " at " << x << "," << y;
        }
      }
    }
  }
}

// Shrinking as the program defines it, written out plainly: target pixel d of count covers
// [d, d + 1) * size / count of the source, each source pixel weighing by how much of it
// lies there; each source row is averaged across and rounded to 1/256 steps, and those
// rows are averaged down and rounded to a byte, both by multiplying with a 32-bit
// reciprocal.
QImage ReferenceShrink(const QImage& rgb32, int width, int height) {
  const std::int64_t sw = rgb32.width();
  const std::int64_t sh = rgb32.height();
  // Overlap of source pixel i with target pixel d, both scaled up so that it stays a whole number:
  // the source pixel spans count units and the target size units. Shrinking 5 to 2, target 0 spans
  // 0 to 5 and takes weights 2, 2 and 1, which add up to size. Without overlap the difference is
  // not positive and becomes 0.
  auto weight = [](std::int64_t size, std::int64_t count, std::int64_t d, std::int64_t i) {
    return std::max<std::int64_t>(
        0, std::min((i + 1) * count, (d + 1) * size) - std::max(i * count, d * size));
  };
  // The rounded value of 2^32 / sw; the weights of one target pixel add up to sw, so multiplying
  // by this divides by their total.
  const std::uint64_t perRow = ((std::uint64_t{1} << 32) + sw / 2) / sw;
  std::vector<std::uint64_t> rows(static_cast<std::size_t>(sh * width * 3));
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        std::uint64_t sum = 0;
        for (int i = 0; i < sw; ++i) {
          const QRgb p = rgb32.pixel(i, y);
          const int channel = c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
          sum += static_cast<std::uint64_t>(weight(sw, width, x, i)) * channel;
        }
        // Shifting by 24 instead of 32 leaves the average in 1/256 steps, and 2^23 is the half
        // that rounds it. A full channel of 255 becomes 65280.
        rows[static_cast<std::size_t>((y * width + x) * 3 + c)] =
            (sum * perRow + (std::uint64_t{1} << 23)) >> 24;
      }
    }
  }
  // The rounded value of 2^32 / (256 * sh): one multiplication divides by the column weights and
  // takes out the 1/256 steps. The added 128 * sh is half the divisor.
  const std::uint64_t perColumn =
      ((std::uint64_t{1} << 32) + 128 * static_cast<std::uint64_t>(sh)) / (256 * sh);
  QImage out(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int channels[3];
      for (int c = 0; c < 3; ++c) {
        std::uint64_t sum = 0;
        for (int j = 0; j < sh; ++j) {
          sum += static_cast<std::uint64_t>(weight(sh, height, y, j)) *
                 rows[static_cast<std::size_t>((j * width + x) * 3 + c)];
        }
        // Adding 2^31 rounds to the nearest whole value, and the cap keeps the channel within a
        // byte.
        channels[c] = static_cast<int>(
            std::min<std::uint64_t>(255, (sum * perColumn + (std::uint64_t{1} << 31)) >> 32));
      }
      out.setPixel(x, y, qRgb(channels[0], channels[1], channels[2]));
    }
  }
  return out;
}

// Every form of picture shrinks to exactly the pixels of that definition, whatever the
// ratio: one source pixel a target, a little more, two, several, whole rows or columns.
TEST(GraphicsTest, ShrinkingGivesExactlyTheDefinedAverages) {
  QImage rgb(37, 29, QImage::Format_RGB32);
  QImage packed(33, 31, QImage::Format_RGB888);
  QImage packedBgr(30, 25, QImage::Format_BGR888);
  QImage mono(45, 27, QImage::Format_Mono);
  QImage monoLsb(19, 40, QImage::Format_MonoLSB);
  // As wide as the suit symbols, whose target pixels at small sizes take dozens of pixels.
  QImage wideMono(190, 12, QImage::Format_MonoLSB);
  mono.setColorTable({qRgb(186, 22, 18), qRgb(255, 255, 255)});
  monoLsb.setColorTable({qRgb(0, 0, 0), qRgb(40, 200, 255)});
  wideMono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  // Must come before the derived pictures below, which copy pixels and rows out of these images.
  FillWithNoise(4242, {&rgb, &packed, &packedBgr, &mono, &monoLsb, &wideMono});
  // Extremes of colour, where rounding has least room.
  for (int x = 0; x < rgb.width(); ++x) rgb.setPixel(x, 0, x % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  // Pictures that are the same turned through 180 degrees (as the court portraits are),
  // with an odd and an even height, and one that differs from its turned self in a single
  // pixel of the middle row.
  auto turnedSame = [](QImage image) {
    // Copies the upper half, turned, onto the lower one; the parameter is a copy, so the caller's
    // picture is untouched. With 31 rows, 0 to 14 fill 30 to 16.
    for (int y = 0; y < image.height() / 2; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        image.setPixel(image.width() - 1 - x, image.height() - 1 - y, image.pixel(x, y));
      }
    }
    const int middle = image.height() / 2;
    // Row 15 of 31 is its own mirror row, so its left half is copied onto its right half. With an
    // even height there is no such row and the loop does not run.
    for (int x = 0; x < image.width() / 2 && image.height() % 2 == 1; ++x) {
      image.setPixel(image.width() - 1 - x, middle, image.pixel(x, middle));
    }
    return image;
  };
  // Rows repeated as glyphs and suit symbols repeat them (runs of one row, and rows that
  // come back after another), which averages each repeated row once.
  QImage repeats(190, 24, QImage::Format_MonoLSB);
  repeats.setColorTable({qRgb(255, 255, 255), qRgb(186, 22, 18)});
  const int rowsFrom[24] = {0, 0, 0, 1, 0, 1, 1, 2, 1, 2, 2, 2, 3, 0, 3, 0, 4, 4, 5, 4, 5, 5, 5, 6};
  for (int y = 0; y < repeats.height(); ++y) {
    // Both images are 190 pixels wide in the same format, so their rows have equal length and can
    // be copied whole.
    std::memcpy(repeats.scanLine(y), wideMono.constScanLine(rowsFrom[y]),
                static_cast<std::size_t>(repeats.bytesPerLine()));
  }
  const QImage symmetric = turnedSame(packed);
  const QImage symmetricEven = turnedSame(rgb.copy(0, 0, 36, 28));
  QImage nearly = symmetric;
  // Alters (3, 15) but not its partner (29, 15). Shrinking only half of the picture and mirroring
  // the result would be wrong here.
  nearly.setPixel(3, nearly.height() / 2, qRgb(1, 2, 3));
  for (const QImage& image : {rgb, packed, packedBgr, mono, monoLsb, wideMono, repeats,
                              symmetric, symmetricEven, nearly, turnedSame(packedBgr)}) {
    const auto picture = BitmapFromImage(image);
    const QImage asRgb32 = image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // No size is larger than the picture, because the reference defines shrinking only. The
    // smallest pictures still give at least one pixel: 19 / 7 is 2 and 12 / 5 is 2.
    for (const Point size : {Point{w, h}, Point{w - 1, h - 1}, Point{w - 5, h - 2},
                             Point{w / 2, h / 2}, Point{w / 2 + 1, h / 3}, Point{w / 7, h / 5},
                             Point{1, h}, Point{w, 1}, Point{1, 1}, Point{3, h - 1},
                             Point{w / 4, h}}) {
      Bitmap shrunk(size.x, size.y);
      DeviceContext(shrunk).StretchBitmap(Rect{0, 0, size.x, size.y}, *picture);
      // The reference works on the RGB32 copy, the tested code on the picture's own format, so
      // errors in unpacking pixels show as well as errors in averaging.
      const QImage expected = ReferenceShrink(asRgb32, size.x, size.y);
      for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
          const QRgb e = expected.pixel(x, y);
          ASSERT_EQ(shrunk.PixelAt(x, y),
                    Rgb(static_cast<std::uint8_t>(qRed(e)), static_cast<std::uint8_t>(qGreen(e)),
                        static_cast<std::uint8_t>(qBlue(e))))
              << image.format() << " " << size.x << " x " << size.y << " at " << x << "," << y;
        }
      }
    }
  }
}

// Shrinking and turning through 180 degrees can be done in either order with the same
// pixels, which lets faces shrink each glyph once for both its corners.
TEST(GraphicsTest, AShrunkTurnedPictureIsTheTurnedShrunkPicture) {
  std::uint32_t seed = 777;
  QImage image(67, 107, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      // The upper 24 bits of the seed become the colour under an opaque alpha byte.
      image.setPixel(x, y, 0xFF000000u | (seed >> 8));
    }
  }
  const auto picture = BitmapFromImage(image);
  const auto turned = TurnedCopy(*picture);
  for (const Point size :
       {Point{67, 107}, Point{20, 32}, Point{45, 53}, Point{4, 8}, Point{66, 1}}) {
    Bitmap shrunk(size.x, size.y);
    Bitmap shrunkTurned(size.x, size.y);
    DeviceContext(shrunk).StretchBitmap(Rect{0, 0, size.x, size.y}, *picture);
    DeviceContext(shrunkTurned).StretchBitmap(Rect{0, 0, size.x, size.y}, *turned);
    // One side is turned and then shrunk, the other shrunk and then turned. They agree only if
    // weights and rounding are the same from either end, which uneven ratios such as 67 to 20 put
    // to the test.
    const auto turnedShrunk = TurnedCopy(shrunk);
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        ASSERT_EQ(shrunkTurned.PixelAt(x, y), turnedShrunk->PixelAt(x, y))
            << size.x << " x " << size.y << " at " << x << "," << y;
      }
    }
  }
}

// Composing an area draws into the same pixels at the area's offset, shows nothing until
// the composition is done, and then presents the whole area once.
TEST(GraphicsTest, AComposedAreaDrawsInPlaceAndPresentsOnceWhenDone) {
  QImage framebuffer(20, 10, QImage::Format_RGB32);
  framebuffer.fill(Qt::black);
  std::vector<Rect> presented;
  auto dc = MakeImageDeviceContext(framebuffer, [&](const Rect& r) { presented.push_back(r); });
  {
    // The block limits the life of the composed area: presenting happens when it is destroyed at
    // the closing brace, so the checks inside must still find nothing presented.
    const std::unique_ptr<DeviceContext> area = dc->ComposeArea(Rect{12, 4, 30, 8});
    EXPECT_EQ(area->Width(), 8) << "limited to the pixels there are";
    EXPECT_EQ(area->Height(), 4);
    // Larger than the area on purpose: clipping must stop at the area's edge, not just at the
    // framebuffer's, so pixels left of 12 and below row 7 stay black.
    area->FillRect(Rect{0, 0, 100, 100}, SolidBrush(Rgb(1, 2, 3)));
    // Coordinates count from the area's corner, so (1, 2) is (13, 6) in the framebuffer.
    area->SetPixel(1, 2, Rgb(200, 0, 0));
    EXPECT_EQ(area->PixelAt(1, 2), Rgb(200, 0, 0));
    EXPECT_TRUE(presented.empty()) << "nothing shows while composing";
  }
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0], (Rect{12, 4, 20, 8}));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 12 && y >= 4 && y < 8;
      const QRgb expected = x == 13 && y == 6 ? qRgb(200, 0, 0)
                            : inside          ? qRgb(1, 2, 3)
                                              : qRgb(0, 0, 0);
      ASSERT_EQ(framebuffer.pixel(x, y), expected) << x << "," << y;
    }
  }
  // The temporary area is destroyed at the end of this statement, and being empty it adds no
  // presentation.
  EXPECT_EQ(dc->ComposeArea(Rect{25, 0, 30, 5})->Width(), 0) << "an area outside draws nothing";
  EXPECT_EQ(presented.size(), 1u);
}

// Text needs a GUI application object for its fonts; one lives for the whole run.
class GuiEnvironment : public testing::Environment {
 public:
  // Runs once before the first test, after main has started, so the application object is not
  // created during static initialisation.
  void SetUp() override { app = std::make_unique<QGuiApplication>(argc, argv); }
  // Destroys the application while the program is still running normally, not among the static
  // objects at exit.
  void TearDown() override { app.reset(); }

 private:
  // QGuiApplication keeps references to argc and argv, so they are members that outlive it.
  // Members are destroyed in reverse order, which keeps app last in this list.
  int argc = 1;
  // Thirteen characters and the terminating zero; an array because argv needs writable text.
  char name[14] = "graphics_test";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app;
};

// Registers the environment during static initialisation, before the tests run. GoogleTest takes
// ownership and deletes the object, so nothing here may delete it; the variable exists only for
// its initialiser.
[[maybe_unused]] testing::Environment* const guiEnvironment =
    testing::AddGlobalTestEnvironment(new GuiEnvironment);

TEST(GraphicsTest, TextIsMeasuredAndDrawnInTheSelectedFont) {
  Bitmap bitmap(200, 40);
  DeviceContext dc(bitmap);
  dc.FillRect(Rect{0, 0, 200, 40}, WhiteBrush());
  dc.SelectFont(Font{"Arial", 10});
  const std::int32_t narrow = dc.TextWidth("iii");
  // The same number of letters must come out wider, which shows that the glyphs are measured and
  // not just counted.
  const std::int32_t wide = dc.TextWidth("WWW");
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, narrow);
  dc.SelectFont(Font{"Arial", 20});
  EXPECT_GT(dc.TextWidth("WWW"), wide);
  EXPECT_GT(dc.TextHeight(), 20);
  dc.SetTextColour(Red);
  dc.DrawText(5, 5, "WWW");
  int reddish = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Colour c = bitmap.PixelAt(x, y);
      if (c != White) {
        // Text starts at the given x and may pass its measured width by no more than two pixels,
        // which leaves room for smoothed edges.
        EXPECT_GE(x, 5);
        EXPECT_LT(x, 5 + dc.TextWidth("WWW") + 2);
        // Smoothed edges mix red with white. Full red has 186 - 22 = 164 more red than green, so
        // 40 counts pixels covered by roughly a quarter or more.
        if (RedOf(c) > GreenOf(c) + 40) ++reddish;
      }
    }
  }
  EXPECT_GT(reddish, 20);
}

}  // namespace
}  // namespace kelto
