// What a position as data costs: taking a snapshot of a Spider table with all 104 cards
// dealt onto its ten columns, comparing it as every input of the player does, and putting
// one back as Undo does (without the glide, with the repaint of the whole table), at
// 1920 x 1080.
#include <benchmark/benchmark.h>

#include "engine/catalogue.h"
#include "engine/game.h"
#include "framework/window.h"
#include "games/spider.h"
#include "platform/clock.h"
#include "platform/window_system.h"
#include "table/drag.h"
#include "table/layout.h"
#include "table/table_window.h"

namespace kelto {
namespace {

constexpr std::int16_t TableWidth = 1920;
constexpr std::int16_t TableHeight = 1080;

class Host : public Window {};

// Spider dealt, then every row of the hand dealt, so that the columns hold all 104 cards.
struct BenchSpider {
  BenchSpider() {
    EnsurePlatform();
    SetVirtualClock(true);
    SetSoundOn(false);
    StartTableModule();
    CreateHandle(host, "Bench", WS_OVERLAPPEDWINDOW, 0, 0, TableWidth + 40, TableHeight + 80,
                 WindowHandle{}, MenuHandle{});
    ShowNativeWindow(host.Handle(), SW_SHOWNORMAL);
    table.Create(host.Handle(), TableWidth, TableHeight);
    table.OnSize(SIZE_MAXIMIZED, TableWidth, TableHeight);
    NewGame(table, SpiderId, 0);
    game = dynamic_cast<SpiderGame*>(CurrentGame());
    while (game != nullptr && !game->Hand().IsEmpty()) game->Hand().OnTopCardClick();
    DiscardMessages();
  }
  ~BenchSpider() { ReleaseCurrentGame(); }

  Host host;
  TableWindow table;
  SpiderGame* game = nullptr;
};

BenchSpider& Spider() {
  static BenchSpider spider;
  return spider;
}

void BM_SnapshotCapture(benchmark::State& state) {
  SpiderGame& game = *Spider().game;
  for (auto _ : state) benchmark::DoNotOptimize(game.Capture());
}
BENCHMARK(BM_SnapshotCapture)->Unit(benchmark::kMicrosecond);

// What each press, release and click adds when it changed nothing: a snapshot compared
// with the position kept.
void BM_SettleUnchanged(benchmark::State& state) {
  SpiderGame& game = *Spider().game;
  game.SettleHistory();
  for (auto _ : state) game.SettleHistory();
}
BENCHMARK(BM_SettleUnchanged)->Unit(benchmark::kMicrosecond);

// Two positions a move apart put back in turn, each checked, written into the piles and
// painted as a whole table.
void BM_SnapshotRestore(benchmark::State& state) {
  SpiderGame& game = *Spider().game;
  const Position before = game.Capture();
  // The top card of one column on the next: the pack pile and the empty hand come first.
  Position after = before;
  after.MoveCards(2, after.Count(2), 3);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (!game.Restore(flip ? after : before, false)) state.SkipWithError("did not fit");
  }
  game.Restore(before, false);
}
BENCHMARK(BM_SnapshotRestore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelto
