// What asking the rules costs, game by game, on the position a deal leaves: listing the
// legal moves, and a playout of random legal moves, each made on a copy of the position
// as a search would. The argument is the game's id.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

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

// The position deal 1 of each game leaves, made once on a table of the program's own.
const Position& Dealt(int gameId) {
  static std::vector<Position> dealt = [] {
    EnsurePlatform();
    SetVirtualClock(true);
    SetSoundOn(false);
    StartTableModule();
    static Host host;
    static TableWindow table;
    CreateHandle(host, "Bench", WS_OVERLAPPEDWINDOW, 0, 0, 1064, 848, WindowHandle{}, MenuHandle{});
    table.Create(host.Handle(), 1024, 768);
    table.OnSize(SIZE_RESTORED, 1024, 768);
    std::vector<Position> positions;
    for (int id = 0; id < GameCount(); ++id) {
      NewGame(table, id, 0);
      CurrentGame()->DealByNumber(1);
      DiscardMessages();
      positions.push_back(CurrentGame()->Capture());
    }
    ReleaseCurrentGame();
    return positions;
  }();
  return dealt[static_cast<std::size_t>(gameId)];
}

const GameRules& RulesOfGame(int gameId) {
  return GameRowOf(gameId).rules(0);
}

void BM_LegalMoves(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  const Position& position = Dealt(id);
  const GameRules& rules = RulesOfGame(id);
  for (auto _ : state) benchmark::DoNotOptimize(rules.LegalMoves(position));
  state.SetLabel(std::string(CatalogueName(id)));
}
BENCHMARK(BM_LegalMoves)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// Up to 100 random legal moves from the deal, each on a fresh copy of the position.
void BM_RandomPlayout(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  const GameRules& rules = RulesOfGame(id);
  std::mt19937 random(1);
  std::int64_t moves = 0;
  for (auto _ : state) {
    Position position = Dealt(id);
    for (int step = 0; step < 100; ++step) {
      const std::vector<Move> legal = rules.LegalMoves(position);
      if (legal.empty()) break;
      Position next = position;
      rules.Apply(next, legal[random() % legal.size()]);
      position = std::move(next);
      ++moves;
    }
    benchmark::DoNotOptimize(position);
  }
  state.SetItemsProcessed(moves);
  state.SetLabel(std::string(CatalogueName(id)));
}
BENCHMARK(BM_RandomPlayout)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto
