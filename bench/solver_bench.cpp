// What the solver costs, game by game: one iteration solves a fixed set of numbered deals
// of the game (a few easy ones and the ones among the first thousands that took it
// longest to decide), each within ten seconds of processor time and 256 MiB. Counters
// give the deals decided and the positions visited per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "solver/solver.h"

namespace kelto {
namespace {

struct Set {
  int game;
  std::int32_t variation;
  std::vector<std::uint32_t> deals;
};

// By game id; Solitaire's "Deal Singles" is variation 1. The last deals of each set are
// the hard ones.
const Set& SetOf(int index) {
  static const std::vector<Set> sets = {
      {0, 0, {1, 2, 3, 41, 9}},
      {0, 1, {1, 2, 3, 9, 4}},
      {1, 0, {1, 2, 3, 8, 19}},
      {2, 0, {1, 2, 3, 6981, 9440}},
      {3, 0, {1, 2, 3, 5162, 8639}},
      {4, 0, {1, 2, 3, 11, 15}},
      {5, 0, {1, 2}},
      {6, 0, {1, 2, 4, 3, 12}},
  };
  return sets[static_cast<std::size_t>(index)];
}

void BM_SolveDeals(benchmark::State& state) {
  const Set& set = SetOf(static_cast<int>(state.range(0)));
  const GameRules& rules = GameRowOf(set.game).rules(set.variation);
  std::vector<Position> starts;
  for (const std::uint32_t deal : set.deals) starts.push_back(rules.Dealt(deal));
  solver::Limits limits;
  limits.milliseconds = 10000;
  std::uint64_t decided = 0;
  std::uint64_t positions = 0;
  for (auto _ : state) {
    for (const Position& start : starts) {
      const solver::Solution s = solver::Solve(set.game, set.variation, start, limits);
      decided += s.verdict != solver::Verdict::Undecided;
      positions += s.figures.positions;
      benchmark::DoNotOptimize(s.moves.data());
    }
  }
  state.SetLabel(std::string(CatalogueName(set.game)) + (set.variation != 0 ? " singles" : ""));
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["decided"] = static_cast<double>(decided) / iterations;
  state.counters["deals"] = static_cast<double>(set.deals.size());
  state.counters["positions"] = static_cast<double>(positions) / iterations;
}
BENCHMARK(BM_SolveDeals)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kelto
