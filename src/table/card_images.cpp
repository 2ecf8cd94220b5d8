#include "table/card_images.h"

#include <algorithm>
#include <array>

#include "faces/card_renderer.h"
#include "framework/utilities.h"

namespace kelto {
namespace {

constexpr int FacesPerSize = 52;

// The pictures of the card size the table shows, each made when first drawn. A new size
// replaces them all: a window that changes size keeps nothing of the sizes it left, and
// the few pictures a table shows at once are quickly made again.
struct CardCaches {
  // The card width the size index was found for: every card drawn asks for the caches,
  // and finding the index of a width walks the sizes one by one.
  std::uint16_t width = 0;
  int sizeIndex = 0;
  std::unique_ptr<Bitmap> back;
  std::unique_ptr<Bitmap> mask;
  std::array<std::unique_ptr<Bitmap>, FacesPerSize> faces;
  // Worked out from the mask when first asked: -1 until then.
  std::int32_t cornerRows = -1;
};

CardCaches& Caches() {
  static CardCaches caches;
  const std::uint16_t width = CardWidth();
  if (caches.width == width) return caches;
  const int size = EnlargedSizeIndexForWidth(width);
  if (caches.sizeIndex != size) {
    caches = CardCaches{};
    caches.sizeIndex = size;
  }
  caches.width = width;
  return caches;
}

// A size beyond the largest the renderer draws (for a table of many device pixels).
bool IsEnlarged(int sizeIndex) {
  return sizeIndex > TheCardRenderer().SizeCount();
}

// The card's figure at the current size, black, with white corners: as the renderer's
// mask is at its own sizes.
std::unique_ptr<Bitmap> MaskOfCurrentSize() {
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  auto mask = std::make_unique<Bitmap>(w, h);
  DeviceContext dc(*mask);
  dc.FillRect(Rect{0, 0, w, h}, WhiteBrush());
  DrawRoundedCard(dc, BlackPen(), BlackBrush(), h, w);
  return mask;
}

// A picture of the largest size drawn, enlarged smoothly to the current size: black
// outside the card's figure as every picture is (the table ORs it over a cleared figure),
// with the outline drawn again as crisply as at every size drawn.
std::unique_ptr<Bitmap> Enlarged(const Bitmap& largest) {
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  auto picture = std::make_unique<Bitmap>(w, h);
  DeviceContext dc(*picture);
  dc.StretchBitmap(Rect{0, 0, w, h}, largest);
  Bitmap figure(w, h);
  {
    DeviceContext inside(figure);
    DrawRoundedCard(inside, SolidPen(Rgb(255, 255, 255)), WhiteBrush(), h, w);
  }
  dc.CopyBitmap(0, 0, figure, RasterOp::And);
  DrawRoundedCard(dc, OutlinePen(), HollowBrush(), h, w);
  return picture;
}

const Bitmap& Filled(std::unique_ptr<Bitmap>& slot, int sizeIndex,
                     std::unique_ptr<Bitmap> (*make)(int)) {
  if (!slot) slot = make(sizeIndex);
  return *slot;
}

std::unique_ptr<Bitmap> BackOfSize(int sizeIndex) {
  if (!IsEnlarged(sizeIndex)) return BackFor(sizeIndex);
  // A back's corners are rounded as the current size's: drawn with the largest size
  // current, which the enlarged size then is again.
  const int largestSize = TheCardRenderer().SizeCount();
  SelectCardSize(largestSize);
  const std::unique_ptr<Bitmap> largest = BackFor(largestSize);
  SelectCardSize(sizeIndex);
  return Enlarged(*largest);
}

std::unique_ptr<Bitmap> MaskOfSize(int sizeIndex) {
  return IsEnlarged(sizeIndex) ? MaskOfCurrentSize() : MaskFor(sizeIndex);
}

std::unique_ptr<Bitmap> FaceOfSize(int sizeIndex, int faceKey) {
  if (!IsEnlarged(sizeIndex)) return FaceFor(sizeIndex, faceKey);
  // Drawing a face makes its size current: the enlarged size is made current again.
  const std::unique_ptr<Bitmap> largest = FaceFor(TheCardRenderer().SizeCount(), faceKey);
  SelectCardSize(sizeIndex);
  return Enlarged(*largest);
}

}  // namespace

const Bitmap& CachedBack() {
  CardCaches& caches = Caches();
  return Filled(caches.back, caches.sizeIndex, BackOfSize);
}

const Bitmap& CachedMask() {
  CardCaches& caches = Caches();
  return Filled(caches.mask, caches.sizeIndex, MaskOfSize);
}

std::int32_t CardCornerRows() {
  // No card size chosen yet: no mask to read (and no card is drawn).
  if (CardWidth() == 65535) return 0;
  CardCaches& caches = Caches();
  if (caches.cornerRows >= 0) return caches.cornerRows;
  const Bitmap& mask = CachedMask();
  // A row the mask clears all through (black across its width) is card from edge to edge.
  const auto wholeRow = [&mask](std::int32_t y) {
    for (std::int32_t x = 0; x < mask.Width(); ++x) {
      if (mask.PixelAt(x, y) != 0) return false;
    }
    return true;
  };
  const std::int32_t h = mask.Height();
  std::int32_t top = 0;
  while (top < h && !wholeRow(top)) ++top;
  std::int32_t bottom = 0;
  while (bottom < h && !wholeRow(h - 1 - bottom)) ++bottom;
  caches.cornerRows = std::max(top, bottom);
  return caches.cornerRows;
}

const Bitmap& CachedFace(Card card) {
  // Only the 52 cards of a pack have faces; anything else shows its back.
  if (IsNoCard(card) || RankOf(card) > King) return CachedBack();
  CardCaches& caches = Caches();
  auto& slot = caches.faces[static_cast<std::size_t>(RankOf(card) * 4 + SuitOf(card))];
  if (!slot) slot = FaceOfSize(caches.sizeIndex, FaceKeyOf(card));
  return *slot;
}

int CachedPictureCount() {
  const CardCaches& caches = Caches();
  int count = (caches.back ? 1 : 0) + (caches.mask ? 1 : 0);
  for (const auto& bitmap : caches.faces) count += bitmap ? 1 : 0;
  return count;
}

std::unique_ptr<Bitmap> NewCardMask() {
  return MaskOfSize(EnlargedSizeIndexForWidth(CardWidth()));
}

void DrawCardImage(DeviceContext& dc, Card card, std::int32_t x, std::int32_t y) {
  DrawCardTop(dc, card, x, y, CardHeight());
}

void DrawCardTop(DeviceContext& dc, Card card, std::int32_t x, std::int32_t y, std::int32_t rows) {
  if (IsNoCard(card) || rows <= 0) return;
  // No card size chosen yet: nothing to draw with.
  if (CardWidth() == 65535) return;
  // Wholly outside what dc draws on (as in a band of a larger paint).
  if (x >= dc.Width() || y >= dc.Height() || x + CardWidth() <= 0 || y + rows <= 0) return;
  const Bitmap& mask = CachedMask();
  const Bitmap& picture = IsFaceUp(card) ? CachedFace(card) : CachedBack();
  // The silhouette cleared with the mask, then the picture laid in: the table shows at
  // the corners. Composed in place, out of sight, and shown in one step. (A rounded white
  // card drawn first would be cleared again by the mask, pixel for pixel, since both are
  // the same figure: it is left out.)
  const std::unique_ptr<DeviceContext> place =
      dc.ComposeArea(RectFromExtent(x, y, CardWidth(), MinInt(rows, CardHeight())));
  const std::int32_t dx = x - MaxInt(x, 0);
  const std::int32_t dy = y - MaxInt(y, 0);
  place->CopyMasked(dx, dy, mask, picture);
}

}  // namespace kelto
