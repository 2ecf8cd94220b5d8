#include "table/card_images.h"

#include <array>

#include "faces/card_renderer.h"

namespace kelto {
namespace {

constexpr int FacesPerSize = 52;

// Made on first use and kept for the rest of the run, so that every size already shown
// draws at once when the window returns to it.
struct CardCaches {
  std::array<std::unique_ptr<Bitmap>, CardSizeCount> backs;
  std::array<std::unique_ptr<Bitmap>, CardSizeCount> masks;
  std::array<std::unique_ptr<Bitmap>, CardSizeCount * FacesPerSize> faces;
};

CardCaches& Caches() {
  static CardCaches caches;
  return caches;
}

std::size_t CurrentSlot() {
  return static_cast<std::size_t>(SizeIndexForWidth(CardWidth()) - 1);
}

const Bitmap& Filled(std::unique_ptr<Bitmap>& slot, std::unique_ptr<Bitmap> (*make)(int)) {
  if (!slot) slot = make(static_cast<int>(CurrentSlot()) + 1);
  return *slot;
}

}  // namespace

const Bitmap& CachedBack() {
  return Filled(Caches().backs[CurrentSlot()], BackFor);
}

const Bitmap& CachedMask() {
  return Filled(Caches().masks[CurrentSlot()], MaskFor);
}

const Bitmap& CachedFace(Card card) {
  // Only the 52 cards of a pack have faces; anything else shows its back.
  if (IsNoCard(card) || RankOf(card) > King) return CachedBack();
  const std::size_t size = CurrentSlot();
  auto& slot =
      Caches()
          .faces[size * FacesPerSize + static_cast<std::size_t>(RankOf(card) * 4 + SuitOf(card))];
  if (!slot) slot = FaceFor(static_cast<int>(size) + 1, FaceKeyOf(card));
  return *slot;
}

int CachedPictureCount() {
  int count = 0;
  const CardCaches& caches = Caches();
  for (const auto& bitmap : caches.backs) count += bitmap ? 1 : 0;
  for (const auto& bitmap : caches.masks) count += bitmap ? 1 : 0;
  for (const auto& bitmap : caches.faces) count += bitmap ? 1 : 0;
  return count;
}

std::unique_ptr<Bitmap> NewCardMask() {
  return MaskFor(SizeIndexForWidth(CardWidth()));
}

void DrawCardImage(DeviceContext& dc, Card card, std::int32_t x, std::int32_t y) {
  if (IsNoCard(card)) return;
  Bitmap* scratch = ScratchBitmap();
  if (scratch == nullptr) return;
  const Bitmap& mask = CachedMask();
  const Bitmap& picture = IsFaceUp(card) ? CachedFace(card) : CachedBack();
  const std::int32_t w = CardWidth();
  const std::int32_t h = CardHeight();
  DeviceContext work(*scratch);
  work.Copy(0, 0, w, h, dc, x, y);
  DrawRoundedCard(work, OutlinePen(), FaceBrush(), h, w);
  work.CopyBitmap(0, 0, mask, RasterOp::And);
  work.CopyBitmap(0, 0, picture, RasterOp::Or);
  dc.Copy(x, y, w, h, work, 0, 0);
}

}  // namespace kelto
