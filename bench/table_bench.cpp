// How fast the table moves a drag image and paints itself: a full table at 1920 x 1080
// with the 52 cards of a pack dealt out in eight fanned columns.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "faces/card_renderer.h"
#include "framework/window.h"
#include "platform/clock.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/pile.h"
#include "table/table_game.h"
#include "table/table_window.h"

namespace kelto {
namespace {

constexpr std::int16_t TableWidth = 1920;
constexpr std::int16_t TableHeight = 1080;

// The grid of the Klondike family.
class BenchGame : public TableGame {
 public:
  std::uint16_t LayoutRows() const override { return 4; }
  std::uint16_t LayoutColumns() const override { return 8; }
  std::uint16_t CardGap() const override { return 5; }
};

class Host : public Window {};

// A table of eight columns holding all 52 cards, the upper ones face up.
struct BenchTable {
  BenchTable() {
    EnsurePlatform();
    SetSoundOn(false);
    StartTableModule();
    CreateHandle(host, "Bench", WS_OVERLAPPEDWINDOW, 0, 0, TableWidth + 40, TableHeight + 80,
                 WindowHandle{}, MenuHandle{});
    ShowNativeWindow(host.Handle(), SW_SHOWNORMAL);
    table.Create(host.Handle(), TableWidth, TableHeight);
    table.SetGame(&game);
    table.AddItem(sizer);
    table.OnSize(SIZE_MAXIMIZED, TableWidth, TableHeight);
    int card = 0;
    for (int column = 0; column < 8; ++column) {
      auto pile = std::make_unique<CardPile>(52);
      pile->Enable();
      pile->SetStepY(IndexDepth());
      const int count = column < 4 ? 7 : 6;
      for (int k = 0; k < count; ++k, ++card) {
        const Card c = MakeCard(card % 13, card / 13);
        pile->Stack()->Push(k >= count - 3 ? FaceUp(c) : c);
      }
      pile->MoveTo(5 + game.GridX(static_cast<std::int16_t>(column)), 5 + game.GridY(1));
      table.AddItem(*pile);
      piles.push_back(std::move(pile));
    }
    table.InvalidateArea(Rect{0, 0, TableWidth, TableHeight});
  }
  ~BenchTable() {
    CancelDrag();
    table.RemoveAllItems();
  }

  Host host;
  BenchGame game;
  TableWindow table;
  CardSizer sizer;
  std::vector<std::unique_ptr<CardPile>> piles;
};

BenchTable& Table() {
  static BenchTable table;
  return table;
}

// One step of the image following the mouse, to a place overlapping the last one.
void BM_DragImageStep(benchmark::State& state) {
  BenchTable& bench = Table();
  CardPile& pile = *bench.piles[2];
  const Rect top = pile.CardRect(pile.Count());
  SendWindowMessage(bench.table.Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                    PointParam(top.left + 10, top.top + 10));
  if (!IsDragging()) {
    state.SkipWithError("no drag started");
    return;
  }
  std::int32_t x = 600;
  std::int32_t step = 7;
  for (auto _ : state) {
    x += step;
    if (x > 1200 || x < 600) step = -step;
    MoveDragImage(x, 400 + x / 8);
  }
  CancelDrag();
}
BENCHMARK(BM_DragImageStep)->Unit(benchmark::kMicrosecond);

// A whole-table repaint as the window does it: composed off screen, then one transfer.
void BM_FullTablePaint(benchmark::State& state) {
  BenchTable& bench = Table();
  const Rect all{0, 0, TableWidth, TableHeight};
  for (auto _ : state) bench.table.InvalidateArea(all);
}
BENCHMARK(BM_FullTablePaint)->Unit(benchmark::kMillisecond);

// Only the composition into a memory bitmap: background and the 52 cards.
void BM_PaintItems(benchmark::State& state) {
  BenchTable& bench = Table();
  Bitmap memory(TableWidth, TableHeight);
  DeviceContext dc(memory);
  const Rect all{0, 0, TableWidth, TableHeight};
  for (auto _ : state) bench.table.PaintItems(dc, all);
}
BENCHMARK(BM_PaintItems)->Unit(benchmark::kMillisecond);

// The table window resized in turn to 1280 x 1024 and 1024 x 768, as a player drags the
// frame: a framebuffer of the new size, the cards laid out and painted again (a round is
// both resizes). Last, as it leaves the table at 1920 x 1080 only when it ends.
void BM_ResizeTable(benchmark::State& state) {
  BenchTable& bench = Table();
  for (auto _ : state) {
    MoveNativeWindow(bench.table.Handle(), 0, 0, 1280, 1024, true);
    MoveNativeWindow(bench.table.Handle(), 0, 0, 1024, 768, true);
  }
  MoveNativeWindow(bench.table.Handle(), 0, 0, TableWidth, TableHeight, true);
}
BENCHMARK(BM_ResizeTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelto
