/*
 * Copies the table's piles and the cards on the move into plain values, and compares the window's
 * pixels with a fresh painting of the table. ReadTable walks the items once and gives a snapshot.
 * PaintDifference paints a second bitmap of the window's size and compares the two row by row.
 * Both read TheDragState, since cards on the move are held there.
 */
#include "table_view.h"

#include <QImage>
#include <cstring>
#include <map>

#include "engine/game.h"
#include "platform/graphics.h"
#include "platform/graphics_qt.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/pile.h"
#include "table/table_window.h"

namespace kelto::drive {

TableView ReadTable(const TableWindow& table) {
  TableView view;
  const DragState& drag = TheDragState();
  view.moving = drag.source != nullptr;
  view.dragging = drag.dragging;
  std::map<std::string, int> seen;
  const TableItemList& items = table.Items();
  for (int i = 0; i < items.Count(); ++i) {
    const TableItem& item = items.At(i);
    // Names count every item, as the script's item references do.
    const int number = ++seen[item.Name()];
    const auto* pile = dynamic_cast<const Pile*>(&item);
    if (pile == nullptr) continue;
    PileView& out = view.piles.emplace_back();
    out.index = i;
    out.name = item.Name();
    // With items Deck, Tableau, Tableau in that order, the last gets index 2 and ref Tableau#2.
    out.ref = item.Name() + "#" + std::to_string(number);
    out.capacity = pile->Stack() != nullptr ? pile->Stack()->Capacity() : 0;
    out.shown = pile->IsShown();
    out.pack = dynamic_cast<const PackPile*>(pile) != nullptr;
    for (int c = 1; c <= pile->Count(); ++c) out.cards.push_back(pile->CardAt(c));
    if (pile == drag.source) view.source = i;
  }
  view.run = drag.run != nullptr;
  // A run takes precedence over the single card, which counts only while a source is set.
  if (drag.run) {
    for (int c = 1; c <= drag.run->Count(); ++c) view.carried.push_back(drag.run->CardAt(c));
  } else if (view.moving && !IsNoCard(drag.card)) {
    view.carried.push_back(drag.card);
  }
  return view;
}

std::optional<Point> PaintDifference(TableWindow& table) {
  const std::unique_ptr<Bitmap> shown = WindowPixels(table.Handle());
  if (!shown || shown->Width() <= 0 || shown->Height() <= 0) return std::nullopt;
  const std::int32_t width = shown->Width();
  const std::int32_t height = shown->Height();
  Bitmap fresh(width, height);
  {
    DeviceContext dc(fresh);
    table.PaintItems(dc, Rect{0, 0, width, height});
    // The dragged image lies over the table, as the drag draws it: the table under its
    // silhouette cleared, then the cards.
    const DragState& drag = TheDragState();
    if (drag.dragging && drag.mask && drag.image) {
      // And must come before Or: where the mask is black it clears the table's pixels to zero, so
      // that Or then puts in the card's own colours.
      dc.CopyBitmap(drag.shownAt.left, drag.shownAt.top, *drag.mask, RasterOp::And);
      dc.CopyBitmap(drag.shownAt.left, drag.shownAt.top, *drag.image, RasterOp::Or);
    }
  }
  const QImage& a = Rgb32ImageOf(*shown);
  const QImage& b = Rgb32ImageOf(fresh);
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  for (std::int32_t y = 0; y < height; ++y) {
    const uchar* rowA = a.constScanLine(y);
    const uchar* rowB = b.constScanLine(y);
    // Equal rows are passed over whole; a row differing only in unused bytes goes through the loop
    // below without a find.
    if (std::memcmp(rowA, rowB, rowBytes) == 0) continue;
    for (std::int32_t x = 0; x < width; ++x) {
      // Only the colour counts; the unused byte of a pixel may differ.
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return Point{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace kelto::drive
