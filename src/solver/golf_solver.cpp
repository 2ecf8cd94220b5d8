// Golf's search. Columns only shrink, the stock only shrinks, and suits play no part, so
// a position is the height of each column, the cards left in the stock and the rank on
// the foundation: 31 bits, each reached at most once. No move is pruned.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/catalogue.h"
#include "engine/game_rules.h"
#include "solver/games.h"

namespace kelto::solver {

namespace {

constexpr int Columns = 7;
constexpr int StockPile = 1;
constexpr int FoundationPile = 2;
constexpr int FirstColumnPile = 3;
constexpr int Piles = 10;
// The foundation's rank when it holds no card: nothing plays on it.
constexpr std::uint8_t NoRank = 15;

class Golf {
 public:
  static constexpr std::size_t KeyWords = 1;

  struct State {
    std::array<std::uint8_t, Columns> height{};
    std::uint8_t stock = 0;
    std::uint8_t top = NoRank;

    friend bool operator==(const State&, const State&) = default;
  };
  // A column 0..6, or the stock (7).
  using Step = std::uint8_t;
  static constexpr Step StockStep = Columns;

  // Reads the cards of the position; false for one that is not Golf's.
  bool Read(const Position& p, State& s) {
    if (p.PileCount() != Piles || p.Count(StockPile) > 63) return false;
    for (int c = 0; c < Columns; ++c) {
      const int pile = FirstColumnPile + c;
      if (p.Count(pile) > 7) return false;
      s.height[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(p.Count(pile));
      for (int i = 1; i <= p.Count(pile); ++i) {
        // A face-down column card never plays; it can only be left where it lies.
        if (IsFaceDown(p.At(pile, i))) return false;
        ranks_[static_cast<std::size_t>(c)][static_cast<std::size_t>(i - 1)] =
            static_cast<std::uint8_t>(RankOf(p.At(pile, i)));
      }
    }
    s.stock = static_cast<std::uint8_t>(p.Count(StockPile));
    for (int i = 1; i <= p.Count(StockPile); ++i) {
      stock_[static_cast<std::size_t>(i - 1)] =
          static_cast<std::uint8_t>(RankOf(p.At(StockPile, i)));
    }
    s.top = p.IsEmpty(FoundationPile) ? NoRank
                                      : static_cast<std::uint8_t>(RankOf(p.Top(FoundationPile)));
    return true;
  }

  std::uint8_t TopRank(const State& s, int c) const {
    const auto column = static_cast<std::size_t>(c);
    return ranks_[column][static_cast<std::size_t>(s.height[column] - 1)];
  }
  static bool Plays(std::uint8_t top, std::uint8_t rank) {
    if (top == NoRank || top == King) return false;
    return rank == top + 1 || (top != Ace && rank + 1 == top);
  }

  void Steps(const State& s, std::vector<Step>& out) const {
    // Column cards before the stock, the tallest columns first: the stock is the last
    // resort, and tall columns are the ones that keep cards buried.
    std::array<Step, Columns> playable{};
    int n = 0;
    for (int c = 0; c < Columns; ++c) {
      if (s.height[static_cast<std::size_t>(c)] > 0 && Plays(s.top, TopRank(s, c))) {
        playable[static_cast<std::size_t>(n++)] = static_cast<Step>(c);
      }
    }
    for (int k = 1; k < n; ++k) {
      for (int j = k; j > 0 && s.height[playable[j]] > s.height[playable[j - 1]]; --j) {
        std::swap(playable[j], playable[j - 1]);
      }
    }
    for (int k = 0; k < n; ++k) out.push_back(playable[static_cast<std::size_t>(k)]);
    if (s.stock > 0) out.push_back(StockStep);
  }

  void Play(State& s, Step step) const {
    if (step == StockStep) {
      s.top = stock_[--s.stock];
    } else {
      s.top = TopRank(s, step);
      --s.height[step];
    }
  }

  // With every column cleared, the stock's cards all go on the foundation, whatever
  // their ranks.
  bool Won(const State& s) const {
    for (const std::uint8_t h : s.height) {
      if (h != 0) return false;
    }
    return true;
  }

  Key<1> KeyOf(const State& s) const {
    std::uint64_t k = 1;
    for (const std::uint8_t h : s.height) k = (k << 3) | h;
    k = (k << 6) | s.stock;
    k = (k << 4) | s.top;
    return Key<1>{{k}};
  }

 private:
  std::array<std::array<std::uint8_t, 8>, Columns> ranks_{};
  std::array<std::uint8_t, 64> stock_{};
};

}  // namespace

namespace {

Move ClickOf(const Golf::State& s, Golf::Step step) {
  if (step == Golf::StockStep) return Move::Click(StockPile, s.stock);
  return Move::Click(FirstColumnPile + step, s.height[step]);
}

}  // namespace

Outcome SearchGolf(const Position& position, Budget& budget) {
  Golf game;
  Golf::State root;
  Outcome outcome;
  if (!game.Read(position, root)) {
    outcome.unsupported = true;
    return outcome;
  }
  PositionTable<Golf::KeyWords> seen(budget);
  std::vector<Golf::Step> path;
  outcome.won = SearchDepthFirst(game, root, budget, seen, path);
  if (!outcome.won) return outcome;
  // Clicks on the top card of a column, or on the stock; then the rest of the stock.
  Golf::State s = root;
  for (const Golf::Step step : path) {
    outcome.moves.push_back(ClickOf(s, step));
    game.Play(s, step);
  }
  while (s.stock > 0) {
    outcome.moves.push_back(ClickOf(s, Golf::StockStep));
    game.Play(s, Golf::StockStep);
  }
  return outcome;
}

std::vector<ModelStep> GolfModelSteps(const Position& position, bool) {
  Golf game;
  Golf::State s;
  std::vector<ModelStep> out;
  if (!game.Read(position, s)) return out;
  std::vector<Golf::Step> steps;
  game.Steps(s, steps);
  const GameRules& rules = GameRowOf(GolfGameId).rules(0);
  for (const Golf::Step step : steps) {
    ModelStep m;
    m.moves.push_back(ClickOf(s, step));
    Position after = position;
    Golf::State mine = s;
    game.Play(mine, step);
    Golf reread;
    Golf::State theirs;
    m.agrees = rules.Apply(after, m.moves.back()) && reread.Read(after, theirs) && theirs == mine;
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace kelto::solver
