// How a pile paints itself: its cards, or the outline and marker of an empty pile.
#include "faces/card_renderer.h"
#include "table/card_images.h"
#include "table/layout.h"
#include "table/pile.h"

namespace kelto {

// Cards are painted from the bottom up so that each overlaps the one before. The outline and
// marker appear when there is no real card, which includes a pile whose last card is being
// carried.
void Pile::Draw(DeviceContext& dc, std::int32_t x, std::int32_t y) {
  if (!IsEmpty()) {
    const int count = Count();
    for (int i = 1; i <= count; ++i) DrawCard(dc, i, x, y);
    return;
  }
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = TheCardMetrics().CardHeight();
  if (outlined_) {
    // The previous pen and brush are kept and selected again afterwards, so later painting on this
    // context is unaffected.
    const Pen pen = dc.SelectPen(BlackPen());
    const Brush brush = dc.SelectBrush(HollowBrush());
    dc.RoundRect(Rect{x + 2, y + 2, x + w - 2, y + h - 2}, CornerRadius(), CornerRadius());
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
  }
  if (hasEmptyMarker_ && markerLit_) {
    const Rect square = MarkerSquare();
    const Pen pen = dc.SelectPen(SolidPen(Rgb(0, 255, 0), w / 12));
    const Brush brush = dc.SelectBrush(HollowBrush());
    dc.Ellipse(Rect{x + square.left, y + square.top, x + square.right, y + square.bottom});
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
  }
}

void Pile::DrawCard(DeviceContext& dc, int i, std::int32_t x, std::int32_t y) {
  const Card card = CardAt(i);
  // A card hidden exactly by another is skipped; in a pile with zero steps just the topmost real
  // card is painted.
  if (IsNoCard(card) || IsCoveredExactly(i)) return;
  DrawCardImage(dc, card, x + CardOffsetX(i), y + CardOffsetY(i));
}

}  // namespace kelto
