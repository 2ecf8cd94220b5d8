#include "table/layout.h"

#include <algorithm>
#include <limits>

#include "faces/card_renderer.h"
#include "framework/utilities.h"
#include "table/pile.h"
#include "table/table_game.h"
#include "table/table_window.h"

namespace kelto {
namespace {

// The largest size index whose cards, count of them in a row with gap between, fit into
// available; 1 when none does.
int FitOne(const CardRenderer& renderer, int largest, std::uint16_t count, std::uint16_t gap,
           bool measureHeights, std::int32_t available) {
  int n = largest;
  while (n > 1) {
    const std::int64_t measure =
        measureHeights ? renderer.CardHeightAt(n) : renderer.CardWidthAt(n);
    const std::int64_t need =
        static_cast<std::int64_t>(count) * measure + static_cast<std::int64_t>(gap) * (count - 1);
    if (need <= available) break;
    --n;
  }
  return n;
}

}  // namespace

// Counts a gap after each item and takes the last one off: 7 * (71 + 10) - 10 = 557. Without the
// test, no items would give minus one gap. The result has to fit 16 bits.
std::int16_t SpanLength(std::int16_t count, std::int16_t size, std::int16_t gap) {
  if (count == 0) return 0;
  return static_cast<std::int16_t>(count * (size + gap) - gap);
}

// Each earlier item brings its gap along: item 2 of size 71 with gap 10 starts at 162.
std::int16_t SpanOffset(std::int16_t i, std::int16_t size, std::int16_t gap) {
  return static_cast<std::int16_t>(i * (size + gap));
}

std::int32_t PlacePileAt(Pile& pile, std::int32_t x, std::int32_t y, std::int32_t tableWidth,
                         std::int32_t tableHeight) {
  return PlacePileAt(pile, x, y, tableWidth, tableHeight, tableHeight - TableMargin);
}

// The anchor and the fan limit are set before the layout call. The qualified name calls
// TableItem's version directly, so an override of Relayout in a derived class is not run from
// here.
std::int32_t PlacePileAt(Pile& pile, std::int32_t x, std::int32_t y, std::int32_t tableWidth,
                         std::int32_t tableHeight, std::int32_t fanBottom) {
  pile.MoveTo(x, y);
  pile.SetFanBottom(fanBottom);
  return pile.TableItem::Relayout(tableWidth, tableHeight);
}

// Column 1 is offset 0, so it lies at left itself.
std::int32_t CardGrid::ColumnX(int column) const {
  return left + game.GridX(static_cast<std::int16_t>(column - 1));
}

std::int32_t CardGrid::RowY(int row) const {
  return top + game.GridY(static_cast<std::int16_t>(row - 1));
}

// The grid keeps a reference to game, which must outlive it.
CardGrid CardGrid::CentredAcross(const TableGame& game, int columns, std::int32_t tableWidth) {
  return CardGrid{game, CentreIn(game.GridWidth(static_cast<std::int16_t>(columns)), 0, tableWidth),
                  TableMargin};
}

CardGrid CardGrid::Centred(const TableGame& game, int columns, int rows, std::int32_t tableWidth,
                           std::int32_t tableHeight) {
  return CardGrid{game, CentreIn(game.GridWidth(static_cast<std::int16_t>(columns)), 0, tableWidth),
                  CentreIn(game.GridHeight(static_cast<std::int16_t>(rows)), 0, tableHeight)};
}

std::uint16_t CardMetrics::FitCardWidth(std::uint16_t columns, std::uint16_t rows,
                                        std::uint16_t gap, std::int32_t width, std::int32_t height,
                                        std::int32_t margin) const {
  const int largest =
      enlarged_ ? std::max(renderer_.SizeCount(), EnlargedSizeCount) : renderer_.SizeCount();
  const int across = FitOne(renderer_, largest, columns, gap, false, width - 2 * margin);
  const int down = FitOne(renderer_, largest, rows, gap, true, height - 2 * margin);
  return MinWord(renderer_.CardWidthAt(across), renderer_.CardWidthAt(down));
}

std::uint16_t CardMetrics::CardWidth() const {
  return kelto::CardWidth();
}
std::uint16_t CardMetrics::CardHeight() const {
  return kelto::CardHeight();
}
void CardMetrics::SelectCardWidth(std::uint16_t width) {
  if (width > renderer_.CardWidthAt(renderer_.SizeCount())) {
    SelectCardSize(EnlargedSizeIndexForWidth(width));
  } else {
    SelectCardSizeForWidth(width);
  }
}

// The comma expression makes the selection part of a static's initialiser, so it runs once and
// later calls leave the size chosen since then alone.
CardMetrics& TheCardMetrics() {
  static CardMetrics metrics(TheCardRenderer());
  // A size is current before the first game is laid out: the largest.
  [[maybe_unused]] static const bool started =
      (SelectCardSize(TheCardRenderer().SizeCount()), true);
  return metrics;
}

Point SmallestTableFor(const TableGame& game) {
  const CardRenderer& renderer = TheCardRenderer();
  const auto span = [](std::int32_t count, std::int32_t size, std::int32_t gap) {
    return count * size + gap * (count - 1) + 2 * TableMargin;
  };
  // Found from the game alone, never from the table's width now: where the gap follows
  // the width, the columns need the smallest width on which they fit with the gap they
  // have there. Counted up from the gap of no width, each width asks at most for that
  // smallest one, and the first that asks for no more is it.
  const std::int32_t columns = game.LayoutColumns();
  std::int32_t width = span(columns, renderer.CardWidthAt(1), game.CardGapAt(0));
  for (int guard = 0; guard < 1000; ++guard) {
    const std::int32_t needed = span(columns, renderer.CardWidthAt(1), game.CardGapAt(width));
    if (needed <= width) break;
    width = needed;
  }
  // The rows fit with the widest gap of any table, so that the smallest height holds on a
  // frame wider than the smallest as well.
  const std::int32_t widest = std::numeric_limits<std::int16_t>::max();
  return Point{width, span(game.LayoutRows(), renderer.CardHeightAt(1), game.CardGapAt(widest))};
}

// Called for its effect alone, the size selection on first use.
void StartTableModule() {
  TheCardMetrics();
}

std::int32_t CardSizer::Relayout(std::int32_t tableWidth, std::int32_t tableHeight) {
  const TableGame* game = Table() != nullptr ? Table()->Game() : nullptr;
  const std::uint16_t columns = game != nullptr ? game->LayoutColumns() : DefaultLayoutColumns;
  const std::uint16_t rows = game != nullptr ? game->LayoutRows() : DefaultLayoutRows;
  const std::uint16_t gap = game != nullptr ? game->CardGap() : DefaultCardGap;
  CardMetrics& metrics = TheCardMetrics();
  // A table in the device pixels of a screen that scales may want cards larger than the
  // largest drawn: they are enlarged from it rather than left small.
  metrics.AllowEnlargedSizes(Table() != nullptr && Table()->EnlargesCards());
  const std::uint16_t width =
      metrics.FitCardWidth(columns, rows, gap, tableWidth, tableHeight, TableMargin);
  if (width != metrics.CardWidth()) metrics.SelectCardWidth(width);
  return PackPosition(0, 0);
}

std::int16_t TableGame::GridWidth(std::int16_t n) const {
  return SpanLength(n, static_cast<std::int16_t>(TheCardMetrics().CardWidth()),
                    static_cast<std::int16_t>(CardGap()));
}

std::int16_t TableGame::GridX(std::int16_t i) const {
  return SpanOffset(i, static_cast<std::int16_t>(TheCardMetrics().CardWidth()),
                    static_cast<std::int16_t>(CardGap()));
}

std::int16_t TableGame::GridHeight(std::int16_t n) const {
  return SpanLength(n, static_cast<std::int16_t>(TheCardMetrics().CardHeight()),
                    static_cast<std::int16_t>(CardGap()));
}

std::int16_t TableGame::GridY(std::int16_t i) const {
  return SpanOffset(i, static_cast<std::int16_t>(TheCardMetrics().CardHeight()),
                    static_cast<std::int16_t>(CardGap()));
}

}  // namespace kelto
