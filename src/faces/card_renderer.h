// The card face renderer: faces, backs and card masks drawn at run time at any of 80 card
// sizes from a few resource pictures, and the current card size that table, piles and
// games read to lay out and fan their cards.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "platform/graphics.h"

namespace kelto {

inline constexpr int CardSizeCount = 80;
// Sizes beyond the renderer's own, for a table of many device pixels (on a screen that
// scales): every measure of a size follows from its width, so size i above 80 is measured
// as any other (2i + 53 wide); its pictures are those of size 80, enlarged once
// (table/card_images). Selecting a size and measuring it take indices up to this.
inline constexpr int EnlargedSizeCount = 400;

// Every measure of a card face at one size, scaled from a 629 x 883 reference card by
// integer arithmetic.
struct CardMeasures {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::int16_t cornerRadius = 0;  // width and height of the ellipse rounding the corners
  Rect pictureFrame;              // the centre picture area
  std::int16_t frameWidth = 0;
  std::int16_t frameHeight = 0;
  std::int16_t cornerX = 0;  // corner margins of the index
  std::int16_t cornerY = 0;
  std::int16_t indexWidth = 0;  // rank glyph in the corner
  std::int16_t indexHeight = 0;
  std::int16_t indexDepth = 0;  // top edge to the top of the corner suit symbol
  std::int16_t suitWidth = 0;   // corner suit symbol
  std::int16_t suitHeight = 0;
  std::int16_t pipWidth = 0;
  std::int16_t pipHeight = 0;
  friend bool operator==(const CardMeasures&, const CardMeasures&) = default;
};

// The measures of size index i (1..EnlargedSizeCount; other values are limited to that
// range).
CardMeasures MeasureCard(int sizeIndex);

// Draws card faces, backs and masks; one of its kinds is the renderer of the program.
class CardRenderer {
 public:
  virtual ~CardRenderer() = default;
  // A new bitmap holding the card back at size index i (at most SizeCount); the current
  // size is not changed.
  virtual std::unique_ptr<Bitmap> MakeBack(int sizeIndex) = 0;
  // Selects size i (at most SizeCount) as current and answers a new bitmap of the face.
  virtual std::unique_ptr<Bitmap> MakeFace(int sizeIndex, int faceKey) = 0;
  // A new bitmap of size i holding the silhouette of the current size: black card, white
  // corners, ready to be combined with AND.
  virtual std::unique_ptr<Bitmap> MakeMask(int sizeIndex) = 0;
  virtual int SizeCount() const = 0;
  virtual std::uint16_t CardWidthAt(int sizeIndex) const = 0;
  virtual std::uint16_t CardHeightAt(int sizeIndex) const = 0;
};

// The renderer that draws the standard pack from the resource pictures.
class StandardCardRenderer final : public CardRenderer {
 public:
  StandardCardRenderer();
  std::unique_ptr<Bitmap> MakeBack(int sizeIndex) override;
  std::unique_ptr<Bitmap> MakeFace(int sizeIndex, int faceKey) override;
  std::unique_ptr<Bitmap> MakeMask(int sizeIndex) override;
  int SizeCount() const override { return CardSizeCount; }
  std::uint16_t CardWidthAt(int sizeIndex) const override;
  std::uint16_t CardHeightAt(int sizeIndex) const override;
};

// The one renderer, made on first use. It loads each glyph and suit symbol when a face
// first needs it and keeps it; the court portraits and the decorated ace are decoded for
// the one face each shows and let go.
CardRenderer& TheCardRenderer();
// Loads now every glyph and suit symbol faces keep (for measuring drawing alone).
void LoadCardArt();

// The current card size. Width and height are 65535 until a size is first selected.
std::uint16_t CardWidth();
std::uint16_t CardHeight();
std::int16_t CornerRadius();
const Rect& PictureFrame();
// Width of the strip left of the picture that holds the corner index.
std::int16_t PictureLeft();
// Top edge of a card to the top of its corner suit symbol.
std::int16_t IndexDepth();
const CardMeasures& CurrentCardMeasures();
// The card-sized work bitmap for composing one card over what lies under it, made when
// first asked for at the current size; none until a size is first selected.
Bitmap* ScratchBitmap();
// Grey, one pixel wide.
const Pen& OutlinePen();
// The stock white brush.
const Brush& FaceBrush();

// The renderer's MakeBack, MakeMask and MakeFace: how the table's caches ask for bitmaps.
std::unique_ptr<Bitmap> BackFor(int sizeIndex);
std::unique_ptr<Bitmap> MaskFor(int sizeIndex);
std::unique_ptr<Bitmap> FaceFor(int sizeIndex, int faceKey);

// The largest size index whose card is at most width pixels wide; 1 when none is.
int SizeIndexForWidth(std::uint16_t width);
// The same among the enlarged sizes too (up to EnlargedSizeCount).
int EnlargedSizeIndexForWidth(std::uint16_t width);
// Makes size i (up to EnlargedSizeCount) current, recomputing every measure and the
// scratch bitmap, unless its width is already the current width.
void SelectCardSize(int sizeIndex);
void SelectCardSizeForWidth(std::uint16_t width);

// A rounded rectangle from (0, 0) to (width, height) with the current corner ellipse,
// drawn with pen and brush; the context's own pen and brush are put back afterwards.
void DrawRoundedCard(DeviceContext& dc, const Pen& pen, const Brush& brush, std::int32_t height,
                     std::int32_t width);
// The whole bitmap, unscaled, at (x, y) with rop. Nothing for no bitmap.
void BlitBitmap(DeviceContext& dc, const Bitmap* bitmap, std::int32_t x, std::int32_t y,
                RasterOp rop);
// The whole bitmap stretched with averaging into width x height at (x, y). Nothing for no
// bitmap.
void StretchBitmap(DeviceContext& dc, std::int32_t x, std::int32_t y, const Bitmap* bitmap,
                   std::int32_t height, std::int32_t width);
// 0 for no bitmap.
std::uint16_t BitmapWidth(const Bitmap* bitmap);
std::uint16_t BitmapHeight(const Bitmap* bitmap);
// A new bitmap of the same size and format holding bitmap turned through 180 degrees;
// none for no bitmap.
std::unique_ptr<Bitmap> RotatedBitmap(const Bitmap* bitmap);

}  // namespace kelto
