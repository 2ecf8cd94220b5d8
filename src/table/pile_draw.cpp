// How a pile paints itself: its cards, or the outline and marker of an empty pile.
#include "faces/card_renderer.h"
#include "table/card_images.h"
#include "table/layout.h"
#include "table/pile.h"

#include <algorithm>

namespace kelto {

void Pile::Draw(DeviceContext& dc, std::int32_t x, std::int32_t y) {
  if (!IsEmpty()) {
    const int count = Count();
    // A card that the next one drawn lies over lower down in the same column shows only
    // above it (and where its rounded corners leave it): the rows below are not drawn
    // only to be drawn over.
    const std::int32_t corners = CardCornerRows();
    int next = 1;
    for (int i = 1; i <= count; ++i) {
      const Card card = CardAt(i);
      if (IsNoCard(card) || IsCoveredExactly(i)) continue;
      next = std::max(next, i + 1);
      while (next <= count && (IsNoCard(CardAt(next)) || IsCoveredExactly(next))) ++next;
      const std::int32_t left = CardOffsetX(i);
      const std::int32_t top = CardOffsetY(i);
      std::int32_t rows = TheCardMetrics().CardHeight();
      if (next <= count && CardOffsetX(next) == left) {
        const std::int32_t step = CardOffsetY(next) - top;
        if (step >= corners) rows = std::min(rows, step + corners);
      }
      DrawCardTop(dc, card, x + left, y + top, rows);
    }
    return;
  }
  const std::int32_t w = TheCardMetrics().CardWidth();
  const std::int32_t h = TheCardMetrics().CardHeight();
  if (outlined_) {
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

}  // namespace kelto
