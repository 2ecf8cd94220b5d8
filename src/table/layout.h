// Card size choice and layout arithmetic: span helpers, CardMetrics and the CardSizer.
#pragma once

#include <cstdint>

#include "table/table_game.h"
#include "table/table_item.h"

namespace kelto {

class CardRenderer;
class Pile;

// The length of count items of size with gap between neighbours; 0 for no items.
std::int16_t SpanLength(std::int16_t count, std::int16_t size, std::int16_t gap);
// The offset of item i (from 0) in such a row.
std::int16_t SpanOffset(std::int16_t i, std::int16_t size, std::int16_t gap);

// Anchors pile at (x, y) with bounds for its cards there and answers the position, as a
// Relayout does; a fan that would reach past the table's bottom margin lies closer.
// Nothing is repainted: the table paints after laying out.
std::int32_t PlacePileAt(Pile& pile, std::int32_t x, std::int32_t y, std::int32_t tableWidth,
                         std::int32_t tableHeight);
// The same with fanBottom as the lowest y the fan may reach, for a pile with other piles
// below it; its bounds are those of the fan as it then lies.
std::int32_t PlacePileAt(Pile& pile, std::int32_t x, std::int32_t y, std::int32_t tableWidth,
                         std::int32_t tableHeight, std::int32_t fanBottom);

// A block of card places in columns and rows with the game's gap between neighbours, at
// the current card size: its top-left corner, and where a column and a row lie. Columns
// and rows count from 1.
struct CardGrid {
  const TableGame& game;
  std::int32_t left = TableMargin;
  std::int32_t top = TableMargin;

  std::int32_t ColumnX(int column) const;
  std::int32_t RowY(int row) const;

  // columns wide and centred across the table; the first row at the table's margin.
  static CardGrid CentredAcross(const TableGame& game, int columns, std::int32_t tableWidth);
  // columns wide and rows high, centred both ways.
  static CardGrid Centred(const TableGame& game, int columns, int rows, std::int32_t tableWidth,
                          std::int32_t tableHeight);
};

// The card size as the piles see it, and the choice of a size that lets a grid fit.
class CardMetrics {
 public:
  explicit CardMetrics(CardRenderer& renderer) : renderer_(renderer) {}
  virtual ~CardMetrics() = default;

  // The width of the largest card size with which columns cards fit across width and
  // rows cards fit down height, gap between cards and margin at both edges.
  virtual std::uint16_t FitCardWidth(std::uint16_t columns, std::uint16_t rows, std::uint16_t gap,
                                     std::int32_t width, std::int32_t height,
                                     std::int32_t margin) const;
  virtual std::uint16_t CardWidth() const;
  virtual std::uint16_t CardHeight() const;
  virtual void SelectCardWidth(std::uint16_t width);
  // Whether FitCardWidth may answer the enlarged sizes beyond the renderer's own (for a
  // table drawn in the device pixels of a screen that scales); off at first.
  void AllowEnlargedSizes(bool on) { enlarged_ = on; }

 private:
  CardRenderer& renderer_;
  bool enlarged_ = false;
};

// The module's card metrics; made (with the largest card size selected) on first use.
CardMetrics& TheCardMetrics();
// The smallest table on which game's grid fits with the smallest cards, with the margin at
// every edge: on a smaller one some piles would lie out of reach. A function of the game
// alone, also where its gap follows the table's width.
Point SmallestTableFor(const TableGame& game);
// Starts the table module: selects the largest card size and loads the card sound.
void StartTableModule();

// The first item of every game's table: chooses the card size for the game's grid
// whenever the table is laid out. Never enabled, draws nothing.
class CardSizer : public TableItem {
 public:
  CardSizer() : TableItem(0, 0) {}
  std::int32_t Relayout(std::int32_t tableWidth, std::int32_t tableHeight) override;
};

}  // namespace kelto
