// Every game's table on screens of many pixels: a whole repaint, and a resize into
// another card size and back, at 1920 x 1080 and 3840 x 2160 (the argument: game id, then
// the table's width). The deal is the game's first, dealt on the virtual clock.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/catalogue.h"
#include "engine/game.h"
#include "framework/window.h"
#include "platform/clock.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto {
namespace {

class Host : public Window {};

// A table window of width x height with game id dealt on it.
struct GameTable {
  GameTable(int id, std::int16_t width, std::int16_t height) : width(width), height(height) {
    EnsurePlatform();
    SetVirtualClock(true, 1000);
    SetSoundOn(false);
    StartTableModule();
    CreateHandle(host, "Bench", WS_OVERLAPPEDWINDOW, 0, 0, width + 40, height + 80, WindowHandle{},
                 MenuHandle{});
    ShowNativeWindow(host.Handle(), SW_SHOWNORMAL);
    table.Create(host.Handle(), width, height);
    NewGame(table, id, 0);
    table.OnSize(SIZE_RESTORED, width, height);
  }
  ~GameTable() {
    ReleaseCurrentGame();
    table.RemoveAllItems();
    DestroyNativeWindow(host.Handle());
  }

  std::int16_t width;
  std::int16_t height;
  Host host;
  TableWindow table;
};

std::int16_t HeightFor(std::int64_t width) {
  return static_cast<std::int16_t>(width * 9 / 16);
}

void BM_GameFullPaint(benchmark::State& state) {
  const auto width = static_cast<std::int16_t>(state.range(1));
  GameTable bench(static_cast<int>(state.range(0)), width, HeightFor(width));
  const Rect all{0, 0, bench.width, bench.height};
  for (auto _ : state) bench.table.InvalidateArea(all);
}

// Resized to four fifths across and three quarters down and back: two new card sizes a
// round, each laid out and painted whole.
void BM_GameResize(benchmark::State& state) {
  const auto width = static_cast<std::int16_t>(state.range(1));
  GameTable bench(static_cast<int>(state.range(0)), width, HeightFor(width));
  for (auto _ : state) {
    MoveNativeWindow(bench.table.Handle(), 0, 0, bench.width * 4 / 5, bench.height * 3 / 4, true);
    MoveNativeWindow(bench.table.Handle(), 0, 0, bench.width, bench.height, true);
  }
}

void EveryGame(benchmark::internal::Benchmark* b) {
  for (int id = 0; id < GameCount(); ++id) {
    for (const int width : {1920, 3840}) b->Args({id, width});
  }
}

BENCHMARK(BM_GameFullPaint)->Apply(EveryGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameResize)->Apply(EveryGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelto
