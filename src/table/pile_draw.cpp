// How a pile paints itself: its cards, or the outline and marker of an empty pile.
#include "faces/card_renderer.h"
#include "table/card_images.h"
#include "table/layout.h"
#include "table/pile.h"

#include <algorithm>
#include <vector>

namespace kelto {

namespace {

std::uint64_t currentPass = 0;
std::uint64_t lastPass = 0;

}  // namespace

PilePaintPass::PilePaintPass() {
  currentPass = ++lastPass;
}

PilePaintPass::~PilePaintPass() {
  currentPass = 0;
}

std::uint64_t PilePaintPass::Current() {
  return currentPass;
}

void Pile::Draw(DeviceContext& dc, std::int32_t x, std::int32_t y) {
  if (!IsEmpty()) {
    const int count = Count();
    // Each card's place is asked of the pile once a paint: the fan's step follows the
    // pile's count and room, and asking it again for every pair of cards compared, or in
    // every band of a large table, would cost more than the cards' drawing.
    std::vector<Point>& places = places_;
    std::vector<char>& shown = shown_;
    const std::uint64_t pass = PilePaintPass::Current();
    if (pass == 0 || pass != placesPass_ || places.size() != static_cast<std::size_t>(count) + 2) {
      placesPass_ = pass;
      places.resize(static_cast<std::size_t>(count) + 2);
      shown.assign(static_cast<std::size_t>(count) + 2, 0);
      for (int i = 1; i <= count; ++i) {
        places[i] = Point{CardOffsetX(i), CardOffsetY(i)};
        // A card drawn: there, and not covered exactly by a later card.
        if (IsNoCard(CardAt(i))) continue;
        shown[i] = 1;
        for (int j = 1; j < i; ++j) {
          if (shown[j] && places[j] == places[i]) shown[j] = 0;
        }
      }
    }
    // A card that the next one drawn lies over lower down in the same column shows only
    // above it (and where its rounded corners leave it): the rows below are not drawn
    // only to be drawn over.
    const std::int32_t corners = CardCornerRows();
    const std::int32_t height = TheCardMetrics().CardHeight();
    int next = 1;
    for (int i = 1; i <= count; ++i) {
      if (!shown[i]) continue;
      next = std::max(next, i + 1);
      while (next <= count && !shown[next]) ++next;
      const std::int32_t left = places[i].x;
      const std::int32_t top = places[i].y;
      std::int32_t rows = height;
      if (next <= count && places[next].x == left) {
        const std::int32_t step = places[next].y - top;
        if (step >= corners) rows = std::min(rows, step + corners);
      }
      DrawCardTop(dc, CardAt(i), x + left, y + top, rows);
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
