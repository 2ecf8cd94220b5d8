#include "faces/card_renderer.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "framework/utilities.h"

namespace kelto {
namespace {

constexpr int BlackGlyphsId = 8301;
constexpr int RedGlyphsId = 8321;
constexpr int SuitsId = 8355;
constexpr int CourtsId = 8378;
constexpr int AceOfSpadesId = 8300;
constexpr int RankCount = 13;
constexpr int TenRank = 9;

// The small cards' ten: a plain "1" and a narrow "0", following the thirteen glyphs of
// each colour.
constexpr int NarrowOneOffset = RankCount;
constexpr int NarrowZeroOffset = RankCount + 1;
// From a corner index this wide the two digits of the regular ten keep apart, each stroke
// near full ink; in a narrower one they turn grey and run together.
constexpr std::int32_t RegularTenFromIndexWidth = 10;
// The fewest columns that show "1", paper, and a "0" of stroke, counter, stroke.
constexpr std::int32_t NarrowTenLeastWidth = 5;

constexpr Colour BackRed = Rgb(255, 0, 0);
constexpr Colour BackPink = Rgb(255, 128, 128);
constexpr Colour CourtFrameBlue = Rgb(0, 0, 255);

// A glyph or suit symbol and its copy turned through 180 degrees
// (made with it, so that drawing never rotates anything).
struct ArtPicture {
  bool loaded = false;
  std::unique_ptr<Bitmap> upright;
  std::unique_ptr<Bitmap> turned;
};

// The rank glyphs and suit symbols, each loaded when a face first needs it: the program
// shows its first window without decoding any, and the cards on a table at first need only
// a few. A picture that is missing stays none and is not drawn.
std::map<int, ArtPicture>& Art() {
  static std::map<int, ArtPicture> art;
  return art;
}

const ArtPicture& ArtFor(int id) {
  ArtPicture& picture = Art()[id];
  if (!picture.loaded) {
    picture.loaded = true;
    picture.upright = LoadResourceBitmap(id);
    picture.turned = RotatedBitmap(picture.upright.get());
  }
  return picture;
}

// The shared state of the current card size.
struct CurrentSize {
  CardMeasures measures;
  std::unique_ptr<Bitmap> scratch;
  // A face of this size before anything is drawn on it: white within its outline. Every
  // face starts as a copy of it.
  std::unique_ptr<Bitmap> blankFace;
  // Glyphs and suit symbols already stretched to a size of this card, by source picture
  // and target size. A pack shows every suit symbol dozens of times at the same few sizes,
  // and stretching is what drawing a face costs. None of these is handed out; they are
  // dropped when the size changes.
  std::map<std::tuple<const Bitmap*, std::int32_t, std::int32_t>, std::unique_ptr<Bitmap>>
      stretched;
  CurrentSize() {
    measures.width = 65535;
    measures.height = 65535;
  }
};

CurrentSize& Current() {
  static CurrentSize current;
  return current;
}

// Stretches source to width x height at (x, y), as StretchBitmap does, through the
// current size's store of stretched pictures: the pixels are the same, since a picture
// stretched apart and copied in equals one stretched in place.
//
// A turned picture shrunk is its upright one shrunk, then turned: averaging weighs each
// source pixel by how much of a target pixel it covers, which turning both keeps, so the
// pixels are those of shrinking the turned picture, for half the work.
const Bitmap* Kept(const Bitmap* source, const Bitmap* uprightOfTurned, std::int32_t height,
                   std::int32_t width) {
  std::unique_ptr<Bitmap>& kept = Current().stretched[{source, width, height}];
  if (!kept && uprightOfTurned != nullptr && width <= uprightOfTurned->Width() &&
      height <= uprightOfTurned->Height()) {
    kept = RotatedBitmap(Kept(uprightOfTurned, nullptr, height, width));
  } else if (!kept) {
    kept = std::make_unique<Bitmap>(width, height);
    DeviceContext keptDc(*kept);
    StretchBitmap(keptDc, 0, 0, source, height, width);
  }
  return kept.get();
}

void StretchKept(DeviceContext& dc, std::int32_t x, std::int32_t y, const ArtPicture& art,
                 bool turned, std::int32_t height, std::int32_t width) {
  const Bitmap* source = turned ? art.turned.get() : art.upright.get();
  if (source == nullptr || width <= 0 || height <= 0) return;
  BlitBitmap(dc, Kept(source, turned ? art.upright.get() : nullptr, height, width), x, y,
             RasterOp::Copy);
}

// Sizes run from 1 to SizeCount; a smaller index would give a card too narrow to draw.
int LimitSizeIndex(int sizeIndex) {
  return std::clamp(sizeIndex, 1, CardSizeCount);
}

std::uint16_t StandardWidth(int sizeIndex) {
  return static_cast<std::uint16_t>(2 * sizeIndex + 53);
}

std::uint16_t StandardHeight(int sizeIndex) {
  return MakeOdd(static_cast<std::uint16_t>(StandardWidth(sizeIndex) * 883 / 629));
}

std::int16_t S16(std::int32_t v) {
  return static_cast<std::int16_t>(v);
}

// Where the pips of Two to Ten go, for one card size.
struct PipPlaces {
  std::int32_t left, right, centre;
  std::int32_t top, bottom, upper, lower, upperMiddle, lowerMiddle, middle, third, lowerThird;
};

PipPlaces PlacePips(const CardMeasures& m) {
  const std::int32_t w = m.width;
  const std::int32_t h = m.height;
  const std::int32_t frameLeft = m.pictureFrame.left;
  const std::int32_t frameTop = m.pictureFrame.top;
  const std::int32_t pw = m.pipWidth;
  const std::int32_t ph = m.pipHeight;
  PipPlaces p{};
  p.left = frameLeft + 1;
  p.right = w - pw - (frameLeft + 1);
  p.centre = (w >> 1) - (pw >> 1);
  const std::int32_t q = (h - 2 * frameTop) / 4;
  p.top = frameTop;
  p.bottom = h - frameTop - ph;
  p.upper = CentreIn(ph, frameTop + q, frameTop + 2 * q - 1);
  p.lower = h - p.upper - ph;
  p.upperMiddle = CentreIn(ph, frameTop, p.upper + ph - 1);
  p.lowerMiddle = h - p.upperMiddle - ph;
  p.middle = (h >> 1) - (ph >> 1);
  p.third = h / 3 - ph / 2;
  p.lowerThird = h - p.third - ph;
  return p;
}

// Draws the pips of ranks Ace to Ten (0..9), the lower ones turned, in the order of the
// layout table.
void DrawPips(DeviceContext& dc, const CardMeasures& m, int rank, const ArtPicture& suit,
              bool aceOfSpades) {
  if (rank > 9) return;
  auto put = [&](std::int32_t x, std::int32_t y, bool isTurned) {
    StretchKept(dc, x, y, suit, isTurned, m.pipHeight, m.pipWidth);
  };
  const PipPlaces p = PlacePips(m);
  constexpr bool U = false;
  constexpr bool T = true;
  if (rank == 1 || rank == 2) {
    put(p.centre, p.top, U);
    put(p.centre, p.bottom, T);
  }
  if (rank >= 3) {
    put(p.left, p.top, U);
    put(p.right, p.top, U);
    put(p.left, p.bottom, T);
    put(p.right, p.bottom, T);
  }
  if (rank >= 5 && rank <= 7) {
    put(p.left, p.middle, U);
    put(p.right, p.middle, U);
  }
  if (rank == 6 || rank == 7) put(p.centre, p.third, U);
  if (rank == 7) put(p.centre, p.lowerThird, T);
  if (rank == 8 || rank == 9) {
    put(p.left, p.upper, U);
    put(p.right, p.upper, U);
    put(p.left, p.lower, T);
    put(p.right, p.lower, T);
  }
  if (rank == 9) {
    put(p.centre, p.upperMiddle, U);
    put(p.centre, p.lowerMiddle, T);
  }
  if ((rank == 0 && !aceOfSpades) || rank == 2 || rank == 4 || rank == 8) {
    put(p.centre, p.middle, U);
  }
}

// The corner indices of a ten on a card whose corner is too narrow for the regular glyph:
// its two pieces are each stretched over whole pixel columns with a column of paper
// between them, so neither digit smears into the other. A corner narrower than five
// columns gives the ten five, reaching into the space before the pips (three columns at
// the smallest size, none of them taken by anything else on a ten).
void DrawNarrowTen(DeviceContext& dc, const CardMeasures& m, bool red) {
  const int base = red ? RedGlyphsId : BlackGlyphsId;
  const ArtPicture& one = ArtFor(base + NarrowOneOffset);
  const ArtPicture& zero = ArtFor(base + NarrowZeroOffset);
  const std::int32_t width = std::max<std::int32_t>(m.indexWidth, NarrowTenLeastWidth);
  const std::int32_t oneWidth = std::max<std::int32_t>(1, (width - 1) / 3);
  const std::int32_t zeroWidth = width - 1 - oneWidth;
  const std::int32_t height = m.indexHeight;
  StretchKept(dc, m.cornerX, m.cornerY, one, false, height, oneWidth);
  StretchKept(dc, m.cornerX + oneWidth + 1, m.cornerY, zero, false, height, zeroWidth);
  // Turned, the "0" comes first; the index keeps the same margin from the far edges.
  const std::int32_t farX = m.width - m.cornerX - width;
  const std::int32_t farY = m.height - m.cornerY - height;
  StretchKept(dc, farX, farY, zero, true, height, zeroWidth);
  StretchKept(dc, farX + zeroWidth + 1, farY, one, true, height, oneWidth);
}

}  // namespace

CardMeasures MeasureCard(int sizeIndex) {
  const int i = std::clamp(sizeIndex, 1, EnlargedSizeCount);
  CardMeasures m;
  const std::int32_t w = StandardWidth(i);
  const std::int32_t h = StandardHeight(i);
  m.width = static_cast<std::uint16_t>(w);
  m.height = static_cast<std::uint16_t>(h);
  m.cornerRadius = S16(w / 9);
  const std::int32_t fw = MakeOdd(static_cast<std::uint16_t>(w * 439 / 629));
  const std::int32_t fh = MakeOdd(static_cast<std::uint16_t>(h * 713 / 883));
  m.frameWidth = S16(fw);
  m.frameHeight = S16(fh);
  const std::int32_t left = CentreIn(fw, 0, w - 1);
  const std::int32_t top = CentreIn(fh, 0, h - 1);
  m.pictureFrame = Rect{left, top, left + fw, top + fh};
  m.cornerX = S16(std::max(2, w * 17 / 629));
  m.cornerY = S16(std::max(2, h * 27 / 883));
  m.indexWidth = S16(left - m.cornerX - std::max(1, w * 23 / 629));
  m.indexHeight = S16(h * 95 / 883);
  m.indexDepth = S16(m.cornerY + m.indexHeight + std::max(2, h * 15 / 883));
  m.pipWidth = S16(MakeOdd(static_cast<std::uint16_t>(w * 132 / 629)));
  m.pipHeight = S16(MakeOdd(static_cast<std::uint16_t>(h * 158 / 883)));
  m.suitWidth = m.indexWidth;
  m.suitHeight = S16(m.indexWidth * 12 / 10);
  return m;
}

// --- The renderer ---------------------------------------------------------------------

StandardCardRenderer::StandardCardRenderer() {
  // A new renderer starts from the resources again. Stretched copies are kept by source
  // picture: the old pictures go, so must they.
  Current().stretched.clear();
  Art().clear();
}

std::uint16_t StandardCardRenderer::CardWidthAt(int sizeIndex) const {
  return StandardWidth(sizeIndex);
}

std::uint16_t StandardCardRenderer::CardHeightAt(int sizeIndex) const {
  return StandardHeight(sizeIndex);
}

std::unique_ptr<Bitmap> StandardCardRenderer::MakeFace(int sizeIndex, int faceKey) {
  SelectCardSize(LimitSizeIndex(std::min(sizeIndex, SizeCount())));
  const CardMeasures& m = Current().measures;
  const std::int32_t w = m.width;
  const std::int32_t h = m.height;
  std::unique_ptr<Bitmap>& blank = Current().blankFace;
  if (!blank) {
    blank = std::make_unique<Bitmap>(w, h);
    DeviceContext blankDc(*blank);
    // The corners outside the rounding stay black: the table ORs the face over a
    // background whose card silhouette it has cleared, so black there leaves the table.
    DrawRoundedCard(blankDc, OutlinePen(), FaceBrush(), h, w);
  }
  auto face = blank->Clone();
  DeviceContext dc(*face);

  const int rank = faceKey % 16 - 1;
  const int suit = faceKey / 16 - 1;
  // Not a card of the pack (no joker is ever dealt): a blank face.
  if (faceKey <= 0 || suit < 0 || suit > 3 || rank < 0 || rank >= RankCount) return face;

  const bool red = suit == 1 || suit == 2;
  const ArtPicture& suits = ArtFor(SuitsId + suit);

  const std::int32_t farX = w - m.cornerX - m.indexWidth;
  if (rank == TenRank && m.indexWidth < RegularTenFromIndexWidth) {
    DrawNarrowTen(dc, m, red);
  } else {
    const ArtPicture& glyphs = ArtFor((red ? RedGlyphsId : BlackGlyphsId) + rank);
    StretchKept(dc, m.cornerX, m.cornerY, glyphs, false, m.indexHeight, m.indexWidth);
    StretchKept(dc, farX, h - m.cornerY - m.indexHeight, glyphs, true, m.indexHeight, m.indexWidth);
  }
  StretchKept(dc, m.cornerX, m.indexDepth, suits, false, m.suitHeight, m.indexWidth);
  StretchKept(dc, farX, h - m.indexDepth - m.suitHeight, suits, true, m.suitHeight, m.indexWidth);

  const bool aceOfSpades = rank == 0 && suit == 3;
  DrawPips(dc, m, rank, suits, aceOfSpades);
  // The large pictures (the decorated ace and the court portraits) each show on a single
  // card, drawn once a card size: they are decoded for that face and not kept.
  if (aceOfSpades) {
    const std::unique_ptr<Bitmap> picture = LoadResourceBitmap(AceOfSpadesId);
    StretchBitmap(dc, (w >> 1) - (m.frameWidth >> 1), (h >> 1) - (m.frameHeight >> 1),
                  picture.get(), m.frameHeight, m.frameWidth);
  }
  if (rank >= 10) {
    const std::int32_t pw = m.frameWidth - 2;
    const std::int32_t ph = m.frameHeight - 2;
    const std::int32_t x = (w >> 1) - (pw >> 1);
    const std::int32_t y = (h >> 1) - (ph >> 1);
    const std::unique_ptr<Bitmap> portrait = LoadResourceBitmap(CourtsId + (rank - 10) * 4 + suit);
    StretchBitmap(dc, x, y, portrait.get(), ph, pw);
    const Pen oldPen = dc.SelectPen(SolidPen(CourtFrameBlue));
    const Brush oldBrush = dc.SelectBrush(HollowBrush());
    dc.Rectangle(Rect{x - 1, y - 1, x + pw + 1, y + ph + 1});
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
  }
  return face;
}

std::unique_ptr<Bitmap> StandardCardRenderer::MakeBack(int sizeIndex) {
  const int i = LimitSizeIndex(std::min(sizeIndex, SizeCount()));
  const std::int32_t w = CardWidthAt(i);
  const std::int32_t h = CardHeightAt(i);
  auto back = std::make_unique<Bitmap>(w, h);
  DeviceContext dc(*back);
  DrawRoundedCard(dc, OutlinePen(), FaceBrush(), h, w);
  const std::int32_t margin = w / 15;
  const std::int32_t bw = w - 2 * margin;
  const std::int32_t bh = h - 2 * margin;
  Rect band = RectFromExtent((w >> 1) - (bw >> 1), (h >> 1) - (bh >> 1), bw, bh);
  dc.FillRect(band, SolidBrush(BackRed));
  band = Rect{band.left + 2, band.top + 2, band.right - 2, band.bottom - 2};
  dc.FillRect(band, WhiteBrush());
  band = Rect{band.left + 1, band.top + 1, band.right - 1, band.bottom - 1};
  const Pen oldPen = dc.SelectPen(SolidPen(BackRed));
  const Brush oldBrush = dc.SelectBrush(SolidBrush(BackPink));
  dc.Rectangle(band);
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
  return back;
}

std::unique_ptr<Bitmap> StandardCardRenderer::MakeMask(int sizeIndex) {
  const int i = LimitSizeIndex(std::min(sizeIndex, SizeCount()));
  auto mask = std::make_unique<Bitmap>(CardWidthAt(i), CardHeightAt(i));
  DeviceContext dc(*mask);
  dc.FillRect(Rect{0, 0, CardWidth(), CardHeight()}, WhiteBrush());
  DrawRoundedCard(dc, BlackPen(), BlackBrush(), CardHeight(), CardWidth());
  return mask;
}

void LoadCardArt() {
  TheCardRenderer();
  for (int r = 0; r <= NarrowZeroOffset; ++r) {
    ArtFor(BlackGlyphsId + r);
    ArtFor(RedGlyphsId + r);
  }
  for (int s = 0; s < 4; ++s) ArtFor(SuitsId + s);
}

CardRenderer& TheCardRenderer() {
  static StandardCardRenderer renderer;
  return renderer;
}

// --- The current size -----------------------------------------------------------------

std::uint16_t CardWidth() {
  return Current().measures.width;
}
std::uint16_t CardHeight() {
  return Current().measures.height;
}
std::int16_t CornerRadius() {
  return Current().measures.cornerRadius;
}
const Rect& PictureFrame() {
  return Current().measures.pictureFrame;
}
std::int16_t PictureLeft() {
  return S16(Current().measures.pictureFrame.left);
}
std::int16_t IndexDepth() {
  return Current().measures.indexDepth;
}
const CardMeasures& CurrentCardMeasures() {
  return Current().measures;
}
Bitmap* ScratchBitmap() {
  // Made when first asked for: the table composes its cards in place and never needs one.
  CurrentSize& current = Current();
  if (!current.scratch && current.measures.width != 65535) {
    current.scratch = std::make_unique<Bitmap>(current.measures.width, current.measures.height);
  }
  return current.scratch.get();
}

const Pen& OutlinePen() {
  static const Pen pen = SolidPen(Rgb(128, 128, 128));
  return pen;
}

const Brush& FaceBrush() {
  static const Brush brush = WhiteBrush();
  return brush;
}

std::unique_ptr<Bitmap> BackFor(int sizeIndex) {
  return TheCardRenderer().MakeBack(sizeIndex);
}
std::unique_ptr<Bitmap> MaskFor(int sizeIndex) {
  return TheCardRenderer().MakeMask(sizeIndex);
}
std::unique_ptr<Bitmap> FaceFor(int sizeIndex, int faceKey) {
  return TheCardRenderer().MakeFace(sizeIndex, faceKey);
}

int SizeIndexForWidth(std::uint16_t width) {
  const CardRenderer& renderer = TheCardRenderer();
  for (int i = renderer.SizeCount(); i >= 1; --i) {
    if (renderer.CardWidthAt(i) <= width) return i;
  }
  return 1;
}

void SelectCardSize(int sizeIndex) {
  const int i = std::clamp(sizeIndex, 1, EnlargedSizeCount);
  CurrentSize& current = Current();
  if (TheCardRenderer().CardWidthAt(i) == current.measures.width) return;
  current.measures = MeasureCard(i);
  current.stretched.clear();
  current.blankFace.reset();
  // The scratch bitmap of the new size is made when it is first asked for.
  current.scratch.reset();
}

int EnlargedSizeIndexForWidth(std::uint16_t width) {
  const int sizes = std::max(TheCardRenderer().SizeCount(), EnlargedSizeCount);
  for (int i = sizes; i > TheCardRenderer().SizeCount(); --i) {
    if (TheCardRenderer().CardWidthAt(i) <= width) return i;
  }
  return SizeIndexForWidth(width);
}

void SelectCardSizeForWidth(std::uint16_t width) {
  SelectCardSize(SizeIndexForWidth(width));
}

// --- Drawing helpers ------------------------------------------------------------------

void DrawRoundedCard(DeviceContext& dc, const Pen& pen, const Brush& brush, std::int32_t height,
                     std::int32_t width) {
  const Pen oldPen = dc.SelectPen(pen);
  const Brush oldBrush = dc.SelectBrush(brush);
  dc.RoundRect(Rect{0, 0, width, height}, CornerRadius(), CornerRadius());
  dc.SelectPen(oldPen);
  dc.SelectBrush(oldBrush);
}

void BlitBitmap(DeviceContext& dc, const Bitmap* bitmap, std::int32_t x, std::int32_t y,
                RasterOp rop) {
  if (bitmap != nullptr) dc.CopyBitmap(x, y, *bitmap, rop);
}

void StretchBitmap(DeviceContext& dc, std::int32_t x, std::int32_t y, const Bitmap* bitmap,
                   std::int32_t height, std::int32_t width) {
  if (bitmap != nullptr) dc.StretchBitmap(RectFromExtent(x, y, width, height), *bitmap);
}

std::uint16_t BitmapWidth(const Bitmap* bitmap) {
  return bitmap == nullptr ? 0 : static_cast<std::uint16_t>(bitmap->Width());
}

std::uint16_t BitmapHeight(const Bitmap* bitmap) {
  return bitmap == nullptr ? 0 : static_cast<std::uint16_t>(bitmap->Height());
}

std::unique_ptr<Bitmap> RotatedBitmap(const Bitmap* bitmap) {
  return bitmap == nullptr ? nullptr : TurnedCopy(*bitmap);
}

}  // namespace kelto
